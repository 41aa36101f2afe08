#!/usr/bin/env bash
# Builds the Windows packages (preset windows-package: a zip of the program's folder and an
# installer) and checks them without Windows. This machine's compatibility layer runs only 64-bit
# programs and NSIS makes a 32-bit installer, so the installer is looked into rather than run:
#   - the installer holds exactly the zip's files, and its uninstaller;
#   - it installs into the 64-bit program folder and makes a Start menu entry for bindex.exe;
#   - every library that the program and its plugins load is in the zip or is Windows' own;
#   - the unzipped program, with no library but the zip's, answers --version and, started on an X
#     display of the layer, shows its window without a word on its error output.
# Runs after scripts/windows.sh has made Qt for Windows available (BINDEX_WINDOWS_QT_PREFIX).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${BINDEX_JOBS:-$(nproc 2>/dev/null || echo 2)}
build=build-windows-package
cmake --preset windows-package >/dev/null
cmake --build --preset windows-package -j "$jobs"
rm -f "$build"/bindex-*-win64.zip "$build"/bindex-*-win64.exe
cpack --preset windows >/dev/null
zip=$(ls "$build"/bindex-*-win64.zip)
installer=$(ls "$build"/bindex-*-win64.exe)
version=$(sed -n 's/^project(Bindex VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)

root=$(mktemp -d)
xvfb=""
bindex=""
export WINEPREFIX="$PWD/$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    [[ -n "$bindex" ]] && kill "$bindex" 2>/dev/null
    [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null
    wineserver -k 2>/dev/null || true
    rm -rf "$root"
    true
}
trap cleanup EXIT
fail() {
    echo "bindex windows package: $*" >&2
    exit 1
}

unzip -q "$zip" -d "$root/zip"
folder="$root/zip/$(basename "$zip" .zip)"
[[ -f "$folder/bindex.exe" ]] || fail "the zip has no $(basename "$zip" .zip)/bindex.exe"
zipped=$(cd "$folder" && find . -type f | sed 's|^\./||' | sort)
expected=$(printf '%s\n' bindex.exe LICENSE.txt Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6Svg.dll \
    libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll platforms/qwindows.dll \
    styles/qwindowsvistastyle.dll imageformats/qsvg.dll iconengines/qsvgicon.dll | sort)
[[ "$zipped" == "$expected" ]] || fail "unexpected files in the zip:"$'\n'"$(diff <(echo "$expected") <(echo "$zipped"))"

# 7-Zip reads NSIS installers: the files it would install, beside the installer's own plug-ins.
listed=$(7z l -slt "$installer" | sed -n 's/^Path = //p' | tail -n +2 | tr '\\' '/' | grep -v '^\$PLUGINSDIR/' | sort)
[[ "$listed" == "$(printf '%s\n' "$expected" Uninstall.exe | sort)" ]] \
    || fail "the installer's files differ from the zip's:"$'\n'"$(diff <(printf '%s\n' "$expected" Uninstall.exe | sort) <(echo "$listed"))"
script=$(ls "$build"/_CPack_Packages/win64/NSIS/project.nsi)
grep -q 'InstallDir "\$PROGRAMFILES64\\Bindex"' "$script" || fail "the installer does not install into \$PROGRAMFILES64\\Bindex"
grep -q 'CreateShortCut "\$SMPROGRAMS\\\$STARTMENU_FOLDER\\Bindex.lnk" "\$INSTDIR\\.\\bindex.exe"' "$script" \
    || fail "the installer makes no Start menu entry for bindex.exe"

# Every library is the zip's or the system's (the layer's system folder stands for Windows' own).
[[ -d "$WINEPREFIX/drive_c/windows/system32" ]] || fail "no prefix at $WINEPREFIX"
mapfile -t binaries < <(cd "$folder" && find . -name '*.exe' -o -name '*.dll' | sed 's|^\./||')
for binary in "${binaries[@]}"; do
    while read -r dll; do
        # API sets name parts of Windows' own libraries, which its loader resolves.
        [[ "${dll,,}" == api-ms-win-* || "${dll,,}" == ext-ms-win-* ]] && continue
        if [[ -z "$(find "$folder" "$WINEPREFIX/drive_c/windows/system32" -maxdepth 1 -iname "$dll" -print -quit)" ]]; then
            fail "$binary needs $dll, which neither the zip nor Windows has"
        fi
    done < <(x86_64-w64-mingw32-objdump -p "$folder/$binary" | sed -n 's/^\tDLL Name: //p')
done

# The layer's desktop belongs to the display of the first program it runs: one display for all.
display=${BINDEX_WINE_DISPLAY:-}
if [[ -z "$display" ]]; then
    source scripts/xvfb.sh
    start_xvfb
fi
export DISPLAY="$display"

# No library path: only the zip's libraries and the system's are found.
answer=$(cd "$folder" && env -u WINEPATH wine ./bindex.exe --version 2>/dev/null | tr -d '\r')
[[ "$answer" == "Bindex $version" ]] || fail "--version says '$answer', the package is $version"

# Started on the display: the splash window, then the main window, come up, and nothing is said.
mkdir -p "$root/config" "$root/data"
(cd "$folder" && env -u WINEPATH -u QT_QPA_PLATFORM BINDEX_CONFIG_DIR="$root/config" \
    BINDEX_DATA_DIR="$root/data" wine ./bindex.exe >"$root/out" 2>&1) &
bindex=$!
shown=""
for _ in $(seq 300); do
    windows=$(xwininfo -root -tree 2>/dev/null || true)
    if grep -qF "\"Bindex v$version\"" <<<"$windows"; then
        shown=1
        break
    fi
    sleep 0.1
done
[[ -n "$shown" ]] || fail "no window 'Bindex v$version' came up: $(cat "$root/out")"
# The layer's own notice that it cannot read the label of the folder it maps as drive Z: is noise.
said=$(grep -v 'FS volume label and serial are not available' "$root/out" || true)
[[ -z "$said" ]] || fail "the start printed: $said"
echo "bindex windows package: $(basename "$zip") and $(basename "$installer") checked"
