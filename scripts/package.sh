#!/usr/bin/env bash
# Builds the Debian package build-package/bindex_<version>_<arch>.deb: a release build that keeps
# its settings in the player's configuration directory, packed by CPack. Install it with
#     sudo apt-get install ./build-package/bindex_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset package >/dev/null
cmake --build --preset package -j "${BINDEX_JOBS:-$(nproc 2>/dev/null || echo 2)}"
rm -f build-package/bindex_*.deb
cpack --preset package >/dev/null
ls build-package/bindex_*.deb
