#!/usr/bin/env bash
# Builds the Debian package and checks it without installing it: unpacked into a temporary
# directory, its file list, control fields, lintian's verdict, the stripped and hardened program,
# desktop entry and AppStream metadata are checked; the unpacked program answers --version and,
# started on a virtual X display, prints nothing and has the window class its desktop entry names;
# and a second build of the same commit from another folder gives the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."

deb=$(bash scripts/package.sh | tail -n 1)
id=$(sed -n 's/^set(BINDEX_APP_ID \(.*\))$/\1/p' CMakeLists.txt)
[[ -n "$id" ]] || { echo "bindex package: no application ID in CMakeLists.txt" >&2; exit 1; }
root=$(mktemp -d)
xvfb=""
bindex=""
cleanup() {
    [[ -n "$bindex" ]] && kill "$bindex" 2>/dev/null
    [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null
    rm -rf "$root"
    true
}
trap cleanup EXIT
fail() {
    echo "bindex package: $*" >&2
    exit 1
}

dpkg-deb -x "$deb" "$root/unpacked"
files=$(cd "$root/unpacked" && find . -type f | sort)
expected=$(
    {
        echo ./usr/bin/bindex
        echo ./usr/share/applications/$id.desktop
        echo ./usr/share/doc/bindex/changelog.gz
        echo ./usr/share/doc/bindex/copyright
        echo ./usr/share/man/man1/bindex.1.gz
        for size in 16 22 24 32 48 64 128 256; do
            echo ./usr/share/icons/hicolor/${size}x${size}/apps/$id.png
        done
        echo ./usr/share/icons/hicolor/scalable/apps/$id.svg
        echo ./usr/share/metainfo/$id.metainfo.xml
    } | sort
)
[[ "$files" == "$expected" ]] || fail "unexpected file list:"$'\n'"$(diff <(echo "$expected") <(echo "$files"))"

[[ $(dpkg-deb -f "$deb" Package) == bindex ]] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
[[ "$depends" == *libqt6widgets6* ]] || fail "Depends lacks the Qt libraries: $depends"
# The windows are laid out for Arial's metrics, which Liberation Sans has.
[[ "$depends" == *"fonts-liberation2 | fonts-liberation"* ]] || fail "Depends lacks a font with Arial's metrics: $depends"
[[ $(dpkg-deb -f "$deb" Section) == utils ]] || fail "Section is not utils"
findings=$(lintian --fail-on error,warning "$deb" 2>&1) \
    || fail "lintian finds errors or warnings:"$'\n'"$(grep -v 'running with root privileges' <<<"$findings")"
version=$(dpkg-deb -f "$deb" Version)
program="$root/unpacked/usr/bin/bindex"
file "$program" | grep -q ", stripped" || fail "the program is not stripped"

# Hardened as the distribution builds its own programs: position independent, its relocations
# read-only once resolved at start, its stack guarded, its buffer functions checked.
header=$(readelf -h "$program")
dynamic=$(readelf -d "$program")
segments=$(readelf -lW "$program")
symbols=$(readelf --dyn-syms -W "$program")
grep -q 'Type: *DYN' <<<"$header" || fail "the program is not position independent"
grep -q 'FLAGS_1.*PIE' <<<"$dynamic" || fail "the program is not marked PIE"
grep -Eq 'BIND_NOW|FLAGS_1.*NOW' <<<"$dynamic" || fail "the program is not linked with -z now"
grep -q GNU_RELRO <<<"$segments" || fail "the program has no read-only relocations"
grep -q '__stack_chk_fail' <<<"$symbols" || fail "the program has no stack protector"
# The checked buffer functions show only where the compiler knew a buffer's size; the flag itself
# is read from every compile of the build.
compiles=$(grep -c '"command"' build-package/compile_commands.json)
fortified=$(grep '"command"' build-package/compile_commands.json | grep -c -- '-D_FORTIFY_SOURCE=2')
[[ "$compiles" -gt 0 && "$fortified" == "$compiles" ]] || fail "$((compiles - fortified)) of $compiles compiles lack _FORTIFY_SOURCE"

entry="$root/unpacked/usr/share/applications/$id.desktop"
desktop-file-validate "$entry" || fail "desktop entry does not validate"
for line in Exec=bindex TryExec=bindex Icon=$id StartupWMClass=Bindex; do
    grep -qx "$line" "$entry" || fail "desktop entry lacks $line"
done
appstreamcli validate --no-net "$root/unpacked/usr/share/metainfo/$id.metainfo.xml" >/dev/null \
    || fail "AppStream metadata does not validate"

answer=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --version)
[[ "$answer" == "Bindex $version" ]] || fail "--version says '$answer', the package is $version"

# A start on a display of our own, with a home of its own: nothing on stdout or stderr, and the
# window's class is the entry's StartupWMClass.
source scripts/xvfb.sh
start_xvfb
mkdir -m 700 "$root/runtime" "$root/home"
DISPLAY="$display" HOME="$root/home" XDG_CONFIG_HOME="$root/home/.config" XDG_RUNTIME_DIR="$root/runtime" \
    "$program" >"$root/out" 2>&1 &
bindex=$!
class=""
for _ in $(seq 100); do
    for window in $(DISPLAY="$display" xwininfo -root -children 2>/dev/null | awk '/^ +0x/ { print $1 }'); do
        class=$(DISPLAY="$display" xprop -id "$window" WM_CLASS 2>/dev/null | sed -n 's/^WM_CLASS(STRING) = //p')
        [[ -n "$class" ]] && break 2
    done
    sleep 0.1
done
[[ "$class" == '"bindex", "Bindex"' ]] || fail "window class is '$class', the entry says StartupWMClass=Bindex"
kill "$bindex"
wait "$bindex" 2>/dev/null || true
bindex=""
[[ ! -s "$root/out" ]] || fail "the start printed: $(cat "$root/out")"
# The README's other install: its own preset, into a prefix of one's own, with the desktop entry
# naming the installed program by its full path.
cmake --preset prefix >/dev/null
cmake --build --preset prefix -j "${BINDEX_JOBS:-$(nproc 2>/dev/null || echo 2)}" >/dev/null
cmake --install build-prefix --prefix "$root/prefix" >/dev/null
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/prefix/bin/bindex" --version)
[[ "$answer" == "Bindex $version" ]] || fail "the program installed into a prefix says '$answer'"
grep -qx "TryExec=$root/prefix/bin/bindex" "$root/prefix/share/applications/$id.desktop" \
    || fail "the desktop entry installed into a prefix does not name its program"
[[ -f "$root/prefix/share/man/man1/bindex.1.gz" ]] || fail "no manual page in the prefix"

# Built again from the same commit in another folder, a second later: the same bytes.
if [[ -n "$(git status --porcelain 2>/dev/null)" ]]; then
    echo "bindex package: not compared with a second build, the working tree differs from the last commit"
else
    git clone -q --no-hardlinks "$PWD" "$root/again"
    sleep 1
    (cd "$root/again" && bash scripts/package.sh >/dev/null)
    cmp -s "$deb" "$root/again/$deb" || fail "a second build of the same commit gives another package: $(cmp "$deb" "$root/again/$deb")"
fi
echo "bindex package: $(basename "$deb") checked"
