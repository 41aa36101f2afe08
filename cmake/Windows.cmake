# What a build for Windows adds. Included after Qt is found and before any target is made.
#
# Built on Windows itself nothing here runs a second system. Cross-built on a Linux machine
# (cmake/mingw-w64-x86_64.cmake), the build's Windows programs (the icon tool, every test) run
# under the compatibility layer through a runner generated into the build tree, which CMake
# puts in front of each of them (CMAKE_CROSSCOMPILING_EMULATOR).

if(NOT WIN32)
    return()
endif()

# The compiler's own runtime libraries, which every program of the build needs beside Qt's (a
# MinGW compiler's; one of Microsoft's needs none of these).
set(bindex_runtime_dlls)
if(MINGW)
    get_filename_component(compiler_bin "${CMAKE_CXX_COMPILER}" DIRECTORY)
    set(runtime_dirs "${compiler_bin}")
    foreach(root IN LISTS CMAKE_FIND_ROOT_PATH)
        list(APPEND runtime_dirs "${root}/bin" "${root}/lib")
    endforeach()
    foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll} OUTPUT_VARIABLE path
                        OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${path}")
            # Where the compiler does not know its libraries: beside it (Qt's MinGW), or with the
            # system's (Debian's cross compilers keep libwinpthread there).
            find_file(bindex_path_${dll} ${dll} PATHS ${runtime_dirs} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
            set(path "${bindex_path_${dll}}")
        endif()
        if(NOT EXISTS "${path}")
            message(FATAL_ERROR "The compiler's library ${dll} was not found")
        endif()
        list(APPEND bindex_runtime_dlls "${path}")
    endforeach()
endif()

get_target_property(bindex_qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT bindex_qt_core_dll)
    get_target_property(bindex_qt_core_dll Qt6::Core IMPORTED_LOCATION)
endif()
get_filename_component(BINDEX_WINDOWS_QT_BIN "${bindex_qt_core_dll}" DIRECTORY)
get_filename_component(BINDEX_WINDOWS_QT_ROOT "${BINDEX_WINDOWS_QT_BIN}" DIRECTORY)

if(CMAKE_CROSSCOMPILING AND CMAKE_HOST_UNIX)
    find_program(BINDEX_WINE wine NO_CMAKE_FIND_ROOT_PATH)
    if(NOT BINDEX_WINE)
        message(WARNING "wine was not found: the Windows programs of this build cannot run here, "
                        "so the icon resource is left out and the tests cannot run")
    else()
        set(BINDEX_WINE_PREFIX "${PROJECT_BINARY_DIR}/wine-prefix")
        set(dll_dirs "${BINDEX_WINDOWS_QT_BIN}")
        foreach(dll IN LISTS bindex_runtime_dlls)
            get_filename_component(dir "${dll}" DIRECTORY)
            list(APPEND dll_dirs "${dir}")
        endforeach()
        list(REMOVE_DUPLICATES dll_dirs)
        set(BINDEX_WINE_DLL_PATH "")
        foreach(dir IN LISTS dll_dirs)
            string(REPLACE "/" "\\" dir "Z:${dir}")
            string(APPEND BINDEX_WINE_DLL_PATH "${dir};")
        endforeach()
        # A folder of the machine's TrueType fonts for Qt's offscreen platform.
        set(BINDEX_WINE_FONT_DIR "${PROJECT_BINARY_DIR}/wine-fonts")
        file(MAKE_DIRECTORY "${BINDEX_WINE_FONT_DIR}")
        file(GLOB fonts /usr/share/fonts/truetype/liberation2/*.ttf /usr/share/fonts/truetype/liberation/*.ttf
             /usr/share/fonts/truetype/dejavu/*.ttf)
        foreach(font IN LISTS fonts)
            get_filename_component(name "${font}" NAME)
            if(NOT EXISTS "${BINDEX_WINE_FONT_DIR}/${name}")
                file(CREATE_LINK "${font}" "${BINDEX_WINE_FONT_DIR}/${name}" SYMBOLIC)
            endif()
        endforeach()
        configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${PROJECT_BINARY_DIR}/wine-run.sh @ONLY
                       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                        WORLD_READ WORLD_EXECUTE)
        set(CMAKE_CROSSCOMPILING_EMULATOR "${PROJECT_BINARY_DIR}/wine-run.sh")
    endif()
endif()

# The program's icon and version in the resource that Explorer, the installer and the task bar
# read. The icon file is drawn from the SVG by the icon tool at build time.
function(bindex_windows_resources target)
    set(icon "${PROJECT_BINARY_DIR}/resources/bindex.ico")
    set(BINDEX_ICON_LINE "")
    if(TARGET bindex_icon_file)
        set(BINDEX_ICON_LINE "1 ICON \"${icon}\"")
    endif()
    string(REPLACE "." "," BINDEX_VERSION_COMMAS "${PROJECT_VERSION}.0")
    configure_file(${PROJECT_SOURCE_DIR}/resources/bindex.rc.in ${PROJECT_BINARY_DIR}/resources/bindex.rc @ONLY)
    target_sources(${target} PRIVATE ${PROJECT_BINARY_DIR}/resources/bindex.rc)
    if(TARGET bindex_icon_file)
        add_dependencies(${target} bindex_icon_file)
        set_source_files_properties(${PROJECT_BINARY_DIR}/resources/bindex.rc PROPERTIES OBJECT_DEPENDS "${icon}")
    endif()
endfunction()

# What an installed Windows program needs beside itself, as Qt's deployment tool would lay it out
# (which a cross build does not have): Qt's libraries and the compiler's runtime next to
# bindex.exe, the plugins in folders of their kind, where Qt looks for them first.
set(BINDEX_WINDOWS_QT_DLLS Qt6Core Qt6Gui Qt6Widgets Qt6Svg)
set(BINDEX_WINDOWS_QT_PLUGINS
    platforms/qwindows
    # The look of Windows' own controls.
    styles/qwindowsvistastyle
    # The program's pictures and icon are SVG.
    imageformats/qsvg
    iconengines/qsvgicon)
foreach(dll IN LISTS BINDEX_WINDOWS_QT_DLLS)
    install(FILES "${BINDEX_WINDOWS_QT_BIN}/${dll}.dll" DESTINATION .)
endforeach()
install(FILES ${bindex_runtime_dlls} DESTINATION .)
set(bindex_deployed_dlls)
foreach(dll IN LISTS BINDEX_WINDOWS_QT_DLLS)
    list(APPEND bindex_deployed_dlls "${dll}.dll")
endforeach()
foreach(dll IN LISTS bindex_runtime_dlls)
    get_filename_component(name "${dll}" NAME)
    list(APPEND bindex_deployed_dlls "${name}")
endforeach()
foreach(plugin IN LISTS BINDEX_WINDOWS_QT_PLUGINS)
    get_filename_component(kind "${plugin}" DIRECTORY)
    install(FILES "${BINDEX_WINDOWS_QT_ROOT}/plugins/${plugin}.dll" DESTINATION ${kind})
    list(APPEND bindex_deployed_dlls "${plugin}.dll")
endforeach()
# The libraries come with their debugging symbols, three quarters of their size; the installed
# copies go without, as the program itself does.
if(CMAKE_STRIP)
    install(CODE "
        foreach(dll ${bindex_deployed_dlls})
            execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${dll}\"
                            RESULT_VARIABLE stripped)
            if(NOT stripped EQUAL 0)
                message(FATAL_ERROR \"cannot strip \${dll}\")
            endif()
        endforeach()
    ")
endif()
