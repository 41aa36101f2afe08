# The packages CPack makes. On Linux, the Debian package (`cpack -G DEB` in a build configured
# with -DBINDEX_SETTINGS_BESIDE_EXECUTABLE=OFF; scripts/package.sh does both): what
# `cmake --install` puts under /usr, the stripped program, the desktop entry, the icons and the
# AppStream metadata, Depends worked out from the shared libraries the program links. For Windows
# (preset windows-package, scripts/windows.sh), a zip of the program's folder and an installer
# made with NSIS: into the 64-bit program folder, with a Start menu entry and an uninstaller.

set(CPACK_PACKAGE_NAME bindex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR ${BINDEX_VENDOR})
set(CPACK_PACKAGE_CONTACT "${BINDEX_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "key binding editor for America's Army")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(WIN32)
    set(CPACK_GENERATOR ZIP NSIS)
    set(CPACK_SYSTEM_NAME win64)
    set(CPACK_PACKAGE_INSTALL_DIRECTORY Bindex)
    set(CPACK_PACKAGE_EXECUTABLES bindex Bindex)
    set(CPACK_NSIS_PACKAGE_NAME Bindex)
    set(CPACK_NSIS_DISPLAY_NAME "Bindex ${PROJECT_VERSION}")
    set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
    set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
    set(CPACK_NSIS_INSTALLED_ICON_NAME bindex.exe)
    set(CPACK_NSIS_MUI_ICON ${PROJECT_BINARY_DIR}/resources/bindex.ico)
    set(CPACK_NSIS_MUI_UNIICON ${PROJECT_BINARY_DIR}/resources/bindex.ico)
    set(CPACK_NSIS_URL_INFO_ABOUT https://varnholt.net/bindex)
    set(CPACK_NSIS_CONTACT "${CPACK_PACKAGE_CONTACT}")
    # A second install offers to remove the first.
    set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
    include(CPack)
    return()
endif()

set(CPACK_GENERATOR DEB)
# Lines of at most 80 columns, as Debian's tools show them.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Bindex edits the key bindings that the game America's Army keeps in its\n"
    "profile file user.ini. It shows an on-screen keyboard coloured by which keys\n"
    "carry a binding and composes a key's binding from lists of game actions, hand\n"
    "signals, squad commands, voice messages and chat text.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://varnholt.net/bindex)
# A utility for a game, not a game.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows are laid out for Arial's metrics; Liberation Sans has the same widths. The
# libraries' dependencies are added to this by CPack.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2 | fonts-liberation")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# Installs with DESTDIR, so that the install step sees the prefix /usr and the desktop entry keeps
# plain names.
set(CPACK_SET_DESTDIR ON)
include(CPack)
