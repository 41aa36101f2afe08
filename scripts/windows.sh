#!/usr/bin/env bash
# Builds Bindex for Windows on this Linux machine, runs every test as a Windows program, and makes
# and checks the Windows packages:
#
#   1. Qt for Windows (scripts/windows-qt.sh): the archive BINDEX_WINDOWS_QT names, else the cache,
#      else built from source into the cache;
#   2. the program and its tests cross-built into build-windows/ (preset windows) and run by
#      CTest under the compatibility layer (wine, a prefix of the build's own): offscreen, and the
#      tests that need real windows on Windows' own platform on a private X display;
#   3. the zip and the installer built into build-windows-package/ (preset windows-package) and
#      checked (scripts/check-windows-package.sh).
#
# BINDEX_JOBS limits the jobs of the build and of CTest; BINDEX_DISPLAY is the first display
# number to try for the private X display.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/setup.sh --windows
jobs=${BINDEX_JOBS:-$(nproc 2>/dev/null || echo 2)}

qt=$(bash scripts/windows-qt.sh)
export BINDEX_WINDOWS_QT_PREFIX="$qt"
echo "bindex windows: Qt for Windows in $qt"

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
# The Windows branches meet the same naming and size rules as the rest.
bash scripts/tidy.sh build-windows windows

xvfb=""
cleanup() {
    [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null
    # The layer's server and services of the build's prefix end with the run.
    WINEPREFIX="$PWD/build-windows/wine-prefix" wineserver -k 2>/dev/null || true
    true
}
trap cleanup EXIT
source scripts/xvfb.sh
start_xvfb
export BINDEX_WINE_DISPLAY="$display"
ctest --preset windows -j "$jobs"

bash scripts/check-windows-package.sh
