#!/usr/bin/env bash
# Installs what building, running and testing Bindex needs on Debian 12 (or a relative), skipping
# everything that is already there. Run as root, or as a user who may use sudo.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config clang-format clang-tidy iwyu
    qt6-base-dev qt6-svg-dev libgl-dev
    libbenchmark-dev
    xvfb xauth x11-utils imagemagick
    fonts-liberation fonts-liberation2 fonts-dejavu-core
    dpkg-dev file desktop-file-utils appstream lintian
)
if [[ "${BINDEX_WITH_CLANG:-}" == 1 ]]; then
    packages+=(clang libclang-rt-dev)
fi
# The Windows build (scripts/windows.sh): the cross compilers, the compatibility layer that runs
# its programs here, the installer maker and the archive lister that checks the installer, and
# what building Qt for Windows from Debian's sources takes.
if [[ "${1:-}" == --windows ]]; then
    packages+=(g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 nsis p7zip-full unzip
        qt6-base-dev-tools xz-utils)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    echo "bindex: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
    exit 1
fi

echo "bindex: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
