#!/usr/bin/env bash
# Makes Qt for Windows (mingw-w64, 64-bit) available to the Windows build and prints its folder:
#
#   - the archive BINDEX_WINDOWS_QT names (a .tar.xz holding qt/), unpacked into the cache once;
#   - else what the cache already holds;
#   - else Qt built from source into the cache: qtbase from Debian's source package of the very
#     version this machine's Qt has (its build tools serve the cross build), QtSvg from Debian's
#     source package where the archive serves it, else from the tarball BINDEX_QTSVG_SOURCE names.
#
# The cache is ${XDG_CACHE_HOME:-~/.cache}/bindex/qt-6.4.2-mingw64, outside any clone, so that
# every clone and every rebuild shares it. Building takes some 7 minutes on 15 cores, 20 on 2.
# Sources come through a private apt sources file (the machine's own Debian entries as deb-src);
# the machine's apt setup is never changed.
set -euo pipefail
cd "$(dirname "$0")/.."

version=6.4.2
cache="${XDG_CACHE_HOME:-$HOME/.cache}/bindex"
prefix="$cache/qt-$version-mingw64"
marker="$prefix/.bindex-source"
jobs=${BINDEX_JOBS:-$(nproc 2>/dev/null || echo 2)}
# The QtSvg tarballs whose contents are known: the public repository's tag v6.4.2 as an archive,
# and Qt's own release tarball (the same bytes Debian's source package carries).
known_qtsvg_sums=(
    59837c38d53789f5d3fb62a25018af2bef339e06def760a63d7f358dee026c28
)

say() { echo "bindex windows-qt: $*" >&2; }
fail() {
    say "$*"
    exit 1
}

complete() {
    [[ -f "$1/lib/cmake/Qt6/Qt6Config.cmake" && -f "$1/bin/Qt6Core.dll" && -f "$1/bin/Qt6Svg.dll" \
        && -f "$1/plugins/platforms/qwindows.dll" ]]
}

# Puts a finished tree in the cache's place in one step, so that a cut-off attempt never leaves a
# half tree behind that a later run would take for whole.
settle() {
    local tree=$1 source=$2
    complete "$tree" || fail "$tree is not a whole Qt for Windows"
    echo "$source" >"$tree/.bindex-source"
    rm -rf "$prefix.old"
    [[ -e "$prefix" ]] && mv "$prefix" "$prefix.old"
    mv "$tree" "$prefix"
    rm -rf "$prefix.old"
}

from_archive() {
    local archive=$1
    [[ -f "$archive" ]] || fail "BINDEX_WINDOWS_QT names no file: $archive"
    local sum
    sum=$(sha256sum "$archive" | cut -d' ' -f1)
    if [[ -f "$marker" && "$(cat "$marker")" == "archive $sum" ]] && complete "$prefix"; then
        return
    fi
    say "unpacking $archive into $prefix"
    mkdir -p "$cache"
    work=""
    work=$(mktemp -d "$cache/unpack.XXXXXX")
    tar -xJf "$archive" -C "$work"
    [[ -d "$work/qt" ]] || { rm -rf "$work"; fail "$archive holds no qt/ folder"; }
    settle "$work/qt" "archive $sum"
    rm -rf "$work"
}

# apt-get with a sources list of its own: the deb-src twins of the machine's Debian entries.
private_apt() {
    apt-get -q -o Dir::Etc::sourcelist=/dev/null -o Dir::Etc::sourceparts="$apt/sources.list.d" \
        -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -o Debug::NoLocking=1 "$@"
}

make_sources() {
    mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
    local out="$apt/sources.list.d/debian.sources" file
    : >"$out"
    # deb822 files: every stanza that serves binary packages, served again as sources.
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f "$file" ]] || continue
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /(^|\n)Types:[^\n]*deb([ \t]|\n|$)/ && !/(^|\n)Enabled:[ \t]*no/ {
                 sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$file" >>"$out"
    done
    # One-line files.
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f "$file" ]] || continue
        sed -n 's/^[ \t]*deb[ \t]\+/deb-src /p' "$file" >>"$apt/sources.list.d/debian.list"
    done
    [[ -s "$out" || -s "$apt/sources.list.d/debian.list" ]] || fail "this machine has no apt sources to take Qt's source from"
}

# The source package of `package` at `version` into the current folder; false when the archive
# does not serve its files.
fetch_source() {
    private_apt source --download-only "$1=$2" >"$apt/fetch-$1.log" 2>&1
}

sha_ok() {
    local file=$1 sum
    sum=$(sha256sum "$file" | cut -d' ' -f1)
    shift
    for expected in "$@"; do
        [[ "$sum" == "$expected" ]] && return 0
    done
    return 1
}

from_source() {
    command -v dpkg-source >/dev/null || fail "dpkg-source is missing (package dpkg-dev)"
    local host_version
    host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null) \
        || fail "the machine's own Qt (qt6-base-dev) is missing"
    [[ "$host_version" == "$version"+* ]] || fail "the machine's Qt is $host_version, the build needs $version"
    # A rebuild of the same source (+b1) is the same source.
    local base_version=${host_version%%+b[0-9]*}
    local svg_version
    svg_version=$(dpkg-query -W -f='${Version}' qt6-svg-dev 2>/dev/null || true)
    svg_version=${svg_version%%+b[0-9]*}

    mkdir -p "$cache"
    work=""
    work=$(mktemp -d "$cache/build.XXXXXX")
    apt="$work/apt"
    trap 'rm -rf "$work"' EXIT
    make_sources
    say "fetching the sources of qtbase $base_version and QtSvg"
    private_apt update >"$apt/update.log" 2>&1 || fail "apt could not read the source lists (see nothing changed on this machine): $(tail -n 3 "$apt/update.log")"
    (cd "$work" && fetch_source qt6-base "$base_version") || fail "the archive does not serve qt6-base $base_version: $(tail -n 3 "$apt/fetch-qt6-base.log")"
    (cd "$work" && dpkg-source -x qt6-base_*.dsc qtbase >/dev/null)

    local svg_tarball=""
    if [[ -n "$svg_version" ]] && (cd "$work" && fetch_source qt6-svg "$svg_version"); then
        (cd "$work" && dpkg-source -x qt6-svg_*.dsc qtsvg >/dev/null)
    else
        # The archive may serve the description of the source package but not its tarball; the
        # description still says which tarball it is.
        local sums=("${known_qtsvg_sums[@]}") dsc
        for dsc in "$work"/qt6-svg_*.dsc; do
            [[ -f "$dsc" ]] || continue
            while read -r sum _ name; do
                [[ "$name" == *.orig.tar.* ]] && sums+=("$sum")
            done < <(sed -n '/^Checksums-Sha256:/,/^[^ ]/p' "$dsc" | sed -n 's/^ //p')
        done
        svg_tarball=${BINDEX_QTSVG_SOURCE:-}
        [[ -n "$svg_tarball" ]] || fail "the archive does not serve QtSvg's source ($(tail -n 1 "$apt/fetch-qt6-svg.log" 2>/dev/null)); set BINDEX_QTSVG_SOURCE to a tarball of QtSvg $version (qtsvg-everywhere-src-$version.tar.xz from Qt)"
        [[ -f "$svg_tarball" ]] || fail "BINDEX_QTSVG_SOURCE names no file: $svg_tarball"
        sha_ok "$svg_tarball" "${sums[@]}" || fail "$svg_tarball is not a QtSvg $version source this build knows (sha256 $(sha256sum "$svg_tarball" | cut -d' ' -f1))"
        mkdir -p "$work/qtsvg"
        tar -xf "$svg_tarball" -C "$work/qtsvg" --strip-components=1
    fi

    local tree="$work/qt"
    local toolchain="$PWD/cmake/mingw-w64-x86_64.cmake"
    local host_cmake
    host_cmake=$(dirname "$(dirname "$(ls /usr/lib/*/cmake/Qt6/Qt6Config.cmake | head -n 1)")")
    say "building qtbase for Windows (some minutes)"
    # A small Qt: what the program and its tests use. Two features go only to dodge build errors
    # of this version: with opengl off, dynamicgl must be off too; directwrite3 needs direct2d.
    # tabletevent needs src/3rdparty/wintab, which Debian's tarball leaves out.
    local off=(pkg_config sql network dbus opengl dynamicgl printsupport concurrent xml tabletevent direct2d
        directwrite3 vulkan icu glib zstd system_zlib system_png system_jpeg system_freetype system_harfbuzz
        system_pcre2 system_doubleconversion)
    local features=()
    for feature in "${off[@]}"; do
        features+=("-DFEATURE_$feature=OFF")
    done
    cmake -S "$work/qtbase" -B "$work/build-qtbase" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DBINDEX_WINDOWS_QT_PREFIX="$tree" -DCMAKE_INSTALL_PREFIX="$tree" -DCMAKE_BUILD_TYPE=Release \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" -DBUILD_SHARED_LIBS=ON \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_freetype=ON -DFEATURE_harfbuzz=ON "${features[@]}" >"$work/configure-qtbase.log" 2>&1 \
        || fail "qtbase would not configure: $(tail -n 20 "$work/configure-qtbase.log")"
    cmake --build "$work/build-qtbase" -j "$jobs" >"$work/build-qtbase.log" 2>&1 \
        || fail "qtbase would not build: $(tail -n 20 "$work/build-qtbase.log")"
    cmake --install "$work/build-qtbase" >/dev/null
    say "building QtSvg"
    cmake -S "$work/qtsvg" -B "$work/build-qtsvg" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$tree/lib/cmake/Qt6/qt.toolchain.cmake" -DQT_CHAINLOAD_TOOLCHAIN_FILE="$toolchain" \
        -DBINDEX_WINDOWS_QT_PREFIX="$tree" -DCMAKE_INSTALL_PREFIX="$tree" -DCMAKE_BUILD_TYPE=Release \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" >"$work/configure-qtsvg.log" 2>&1 \
        || fail "QtSvg would not configure: $(tail -n 20 "$work/configure-qtsvg.log")"
    cmake --build "$work/build-qtsvg" -j "$jobs" >"$work/build-qtsvg.log" 2>&1 \
        || fail "QtSvg would not build: $(tail -n 20 "$work/build-qtsvg.log")"
    cmake --install "$work/build-qtsvg" >/dev/null
    settle "$tree" "source qtbase $base_version"
}

if [[ -n "${BINDEX_WINDOWS_QT:-}" ]]; then
    from_archive "$BINDEX_WINDOWS_QT"
elif ! [[ -f "$marker" ]] || ! complete "$prefix"; then
    from_source
fi
echo "$prefix"
