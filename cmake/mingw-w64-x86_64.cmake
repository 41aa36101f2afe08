# Cross toolchain: a Linux build machine, Windows x86_64 programs, Debian's mingw-w64 compilers
# with the posix thread model (std::thread and friends, which Qt's build for Windows uses).
#
# Qt for Windows is looked for in BINDEX_WINDOWS_QT_PREFIX (a cache variable or the environment);
# without one, in the folder scripts/windows.sh fills: ${XDG_CACHE_HOME:-~/.cache}/bindex/qt-6.4.2-mingw64.
# Qt's build tools (moc, rcc, uic) are the build machine's own Qt of the same version.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(NOT BINDEX_WINDOWS_QT_PREFIX)
    if(DEFINED ENV{BINDEX_WINDOWS_QT_PREFIX})
        set(BINDEX_WINDOWS_QT_PREFIX "$ENV{BINDEX_WINDOWS_QT_PREFIX}")
    elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
        set(BINDEX_WINDOWS_QT_PREFIX "$ENV{XDG_CACHE_HOME}/bindex/qt-6.4.2-mingw64")
    else()
        set(BINDEX_WINDOWS_QT_PREFIX "$ENV{HOME}/.cache/bindex/qt-6.4.2-mingw64")
    endif()
endif()
set(BINDEX_WINDOWS_QT_PREFIX "${BINDEX_WINDOWS_QT_PREFIX}" CACHE PATH "Qt for Windows (mingw-w64)")
# try_compile projects see the toolchain file again, without the cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BINDEX_WINDOWS_QT_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "${BINDEX_WINDOWS_QT_PREFIX}")
set(CMAKE_PREFIX_PATH "${BINDEX_WINDOWS_QT_PREFIX}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The build machine's Qt, in its multiarch folder (x86_64-linux-gnu, aarch64-linux-gnu, ...).
if(NOT QT_HOST_PATH_CMAKE_DIR)
    file(GLOB bindex_host_qt /usr/lib/*/cmake/Qt6/Qt6Config.cmake)
    list(GET bindex_host_qt 0 bindex_host_qt)
    get_filename_component(bindex_host_qt "${bindex_host_qt}" DIRECTORY)
    get_filename_component(QT_HOST_PATH_CMAKE_DIR "${bindex_host_qt}" DIRECTORY)
endif()
set(QT_HOST_PATH /usr CACHE PATH "")
set(QT_HOST_PATH_CMAKE_DIR "${QT_HOST_PATH_CMAKE_DIR}" CACHE PATH "")
