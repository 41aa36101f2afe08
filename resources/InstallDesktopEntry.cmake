# Run by `cmake --install`: writes the desktop entry with the full paths of the installed program
# and icon, which only the install step knows (its --prefix may differ from the configured one).
#
# In: BINDEX_DESKTOP_SOURCE, BINDEX_DESKTOP_DIR, BINDEX_EXEC, BINDEX_ICON (the last three
# relative to the prefix).

set(prefix "${CMAKE_INSTALL_PREFIX}")
set(target "$ENV{DESTDIR}${prefix}/${BINDEX_DESKTOP_DIR}/bindex.desktop")

# Exec takes a quoted argument in which \ " ` $ are escaped, and the entry's own string escaping
# doubles a backslash once more; % starts a field code unless doubled.
set(exec "${prefix}/${BINDEX_EXEC}")
string(REPLACE "\\" "\\\\\\\\" exec "${exec}")
string(REPLACE "\"" "\\\\\"" exec "${exec}")
string(REPLACE "`" "\\\\`" exec "${exec}")
string(REPLACE "$" "\\\\$" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
set(icon "${prefix}/${BINDEX_ICON}")
string(REPLACE "\\" "\\\\" icon "${icon}")

file(STRINGS "${BINDEX_DESKTOP_SOURCE}" lines)
set(entry "")
foreach(line IN LISTS lines)
    if(line MATCHES "^Exec=")
        set(line "Exec=\"${exec}\"")
    elseif(line MATCHES "^Icon=")
        set(line "Icon=${icon}")
    endif()
    string(APPEND entry "${line}\n")
endforeach()

message(STATUS "Installing: ${target}")
file(WRITE "${target}" "${entry}")
