#!/usr/bin/env bash
# Renders every window with the sample fixtures (the window tests save them under
# build-test/screenshots/) and copies the pictures into docs/screenshots/, which the README shows.
# Only when every test passes.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset test >/dev/null
cmake --build --preset test -j "${BINDEX_JOBS:-$(nproc 2>/dev/null || echo 2)}"
ctest --preset test -j "${BINDEX_JOBS:-$(nproc 2>/dev/null || echo 2)}"
mkdir -p docs/screenshots
cp build-test/screenshots/*.png docs/screenshots/
ls docs/screenshots/
