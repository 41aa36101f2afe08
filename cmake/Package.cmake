# The Debian package (`cpack -G DEB` in a build configured with
# -DBINDEX_SETTINGS_BESIDE_EXECUTABLE=OFF; scripts/package.sh does both). It holds what
# `cmake --install` puts under /usr: the stripped program, the desktop entry, the icons and the
# AppStream metadata. Depends is worked out from the shared libraries the program links.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bindex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR ${BINDEX_VENDOR})
set(CPACK_PACKAGE_CONTACT "Varnholt <donate@varnholt.net>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "key binding editor for America's Army")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Bindex edits the key bindings that the game America's Army keeps in its profile file user.ini.\n"
    "It shows an on-screen keyboard coloured by which keys carry a binding and composes a key's\n"
    "binding from lists of game actions, hand signals, squad commands, voice messages and chat text.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://varnholt.net/bindex)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# Installs with DESTDIR, so that the install step sees the prefix /usr and the desktop entry keeps
# plain names.
set(CPACK_SET_DESTDIR ON)
include(CPack)
