#!/usr/bin/env bash
# Renders every window with the sample fixtures (the window tests save them under
# build-test/screenshots/) and copies the pictures into docs/screenshots/, which the README shows.
# Only when every test passes. The pictures of the Windows build (frmMain-windows.png and
# frmSelectAction-windows.png) are taken along from build-windows/screenshots/ when
# scripts/windows.sh has drawn them.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset test >/dev/null
cmake --build --preset test -j "${BINDEX_JOBS:-$(nproc 2>/dev/null || echo 2)}"
ctest --preset test -j "${BINDEX_JOBS:-$(nproc 2>/dev/null || echo 2)}"
mkdir -p docs/screenshots
cp build-test/screenshots/*.png docs/screenshots/
# The pictures in Windows' look come from the Windows stage (scripts/windows.sh), when it has run.
if compgen -G 'build-windows/screenshots/*-windows.png' >/dev/null; then
    cp build-windows/screenshots/*-windows.png docs/screenshots/
fi
ls docs/screenshots/
