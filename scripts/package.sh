#!/usr/bin/env bash
# Builds the Debian package build-package/bindex_<version>_<arch>.deb: a release build that keeps
# its settings in the player's configuration directory, packed by CPack. Install it with
#     sudo apt-get install ./build-package/bindex_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DBINDEX_TESTS=OFF \
    -DBINDEX_SETTINGS_BESIDE_EXECUTABLE=OFF >/dev/null
cmake --build build-package -j6
rm -f build-package/bindex_*.deb
(cd build-package && cpack -G DEB >/dev/null)
ls build-package/bindex_*.deb
