#!/usr/bin/env bash
# Builds the Debian package build-package/bindex_<version>_<arch>.deb: a release build that keeps
# its settings in the player's configuration directory, packed by CPack. Install it with
#     sudo apt-get install ./build-package/bindex_*.deb
#
# It is built with the distribution's flags, every hardening feature on (dpkg-buildflags), and
# reproducibly: file times are SOURCE_DATE_EPOCH, by default the time of the last commit, and the
# build folder's path never reaches the program, so two builds of one commit give the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $cppflags"
ldflags=$(dpkg-buildflags --get LDFLAGS)
if [[ -z "${SOURCE_DATE_EPOCH:-}" ]]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || date +%s)
fi
export SOURCE_DATE_EPOCH
cmake --preset package -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build --preset package -j "${BINDEX_JOBS:-$(nproc 2>/dev/null || echo 2)}"
rm -f build-package/bindex_*.deb
cpack --preset package >/dev/null
ls build-package/bindex_*.deb
