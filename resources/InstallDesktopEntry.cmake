# Run by `cmake --install`: writes the desktop entry. Into /usr (the package) it keeps the plain
# names of the program and the icon, which the desktop finds through PATH and the icon theme; into
# any other prefix it names the installed program and icon by their full paths, which only the
# install step knows (its --prefix may differ from the configured one).
#
# In: BINDEX_DESKTOP_SOURCE (the entry with plain names), BINDEX_DESKTOP_DIR, BINDEX_EXEC,
# BINDEX_ICON (the last three relative to the prefix).

set(prefix "${CMAKE_INSTALL_PREFIX}")
get_filename_component(name "${BINDEX_DESKTOP_SOURCE}" NAME)
set(target "$ENV{DESTDIR}${prefix}/${BINDEX_DESKTOP_DIR}/${name}")

if(prefix STREQUAL "/usr")
    message(STATUS "Installing: ${target}")
    file(READ "${BINDEX_DESKTOP_SOURCE}" entry)
    file(WRITE "${target}" "${entry}")
    return()
endif()

# Exec takes a quoted argument in which \ " ` $ are escaped, and the entry's own string escaping
# doubles a backslash once more; % starts a field code unless doubled. TryExec and Icon are plain
# strings: only the backslash is escaped.
set(program "${prefix}/${BINDEX_EXEC}")
set(exec "${program}")
string(REPLACE "\\" "\\\\\\\\" exec "${exec}")
string(REPLACE "\"" "\\\\\"" exec "${exec}")
string(REPLACE "`" "\\\\`" exec "${exec}")
string(REPLACE "$" "\\\\$" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
string(REPLACE "\\" "\\\\" tryexec "${program}")
set(icon "${prefix}/${BINDEX_ICON}")
string(REPLACE "\\" "\\\\" icon "${icon}")

file(STRINGS "${BINDEX_DESKTOP_SOURCE}" lines)
set(entry "")
foreach(line IN LISTS lines)
    if(line MATCHES "^Exec=")
        set(line "Exec=\"${exec}\"")
    elseif(line MATCHES "^TryExec=")
        set(line "TryExec=${tryexec}")
    elseif(line MATCHES "^Icon=")
        set(line "Icon=${icon}")
    endif()
    string(APPEND entry "${line}\n")
endforeach()

message(STATUS "Installing: ${target}")
file(WRITE "${target}" "${entry}")
