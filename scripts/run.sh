#!/usr/bin/env bash
# Installs what is missing, builds Bindex and starts it. Without a display (no DISPLAY and no
# WAYLAND_DISPLAY) it starts Bindex on a virtual X display and says how to look at it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "${BINDEX_JOBS:-$(nproc 2>/dev/null || echo 2)}"

# Qt wants a private runtime directory and says so on every start when there is none (as under
# su, sudo or ssh); give it one of its own for this run.
runtime_dir=""
xvfb=""
cleanup() {
    [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null
    [[ -n "$runtime_dir" ]] && rm -rf "$runtime_dir"
    true
}
trap cleanup EXIT
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
    runtime_dir=$(mktemp -d "${TMPDIR:-/tmp}/bindex-runtime.XXXXXX")
    chmod 700 "$runtime_dir"
    export XDG_RUNTIME_DIR="$runtime_dir"
fi

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    ./build/bindex
    exit
fi

# No display: start one of our own on the first free number.
source scripts/xvfb.sh
start_xvfb
export DISPLAY="$display"

./build/bindex &
bindex=$!
cat <<MSG
Bindex is running on the virtual display $DISPLAY (there is no screen here).
To look at it:   import -display $DISPLAY -window root bindex-screen.png   (then open the PNG)
A picture of the screen is also written to build/screen.png in a few seconds.
Press Ctrl+C to stop Bindex.
MSG
(sleep 5 && import -display "$DISPLAY" -window root build/screen.png 2>/dev/null) &
wait $bindex
