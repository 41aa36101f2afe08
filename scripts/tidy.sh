#!/usr/bin/env bash
# The static checks of core/, platform/ and ui/ over one build's compile commands:
#   - clang-tidy with the repository's .clang-tidy: names follow CONTRIBUTING's rule and no function
#     grows past its limit;
#   - include-what-you-use, for what clang-tidy 14 cannot tell: a file that includes a header of
#     our own that it does not use fails. Qt's own headers are left to the compiler: their umbrella
#     headers give too many false alarms.
#
#     bash scripts/tidy.sh build-test            the Linux build (scripts/test.sh runs this)
#     bash scripts/tidy.sh build-windows windows  the Windows build's branches, clang-tidy only
#
# BINDEX_JOBS limits the jobs. Fails, naming every finding, when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:?usage: tidy.sh <build directory> [windows]}
jobs=${BINDEX_JOBS:-$(nproc 2>/dev/null || echo 2)}
sources='^'"$PWD"'/(core|platform|ui)/.*\.cpp$'
extra=()
if [[ "${2:-}" == windows ]]; then
    # The cross compiler's own headers, which clang does not find by itself for that target.
    cxx=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")/include/c++
    extra=(-extra-arg=--target=x86_64-w64-mingw32 -extra-arg=-isystem"$cxx"
        -extra-arg=-isystem"$cxx"/x86_64-w64-mingw32 -extra-arg=-isystem"$cxx"/backward)
fi

status=0
findings=$(run-clang-tidy -quiet -p "$build" -j "$jobs" "${extra[@]}" "$sources" 2>&1 \
    | sed 's/\x1b\[[0-9;]*m//g' | grep -E '^/.*: (error|warning): ' | sort -u || true)
if [[ -n "$findings" ]]; then
    echo "bindex tidy: clang-tidy finds, in $build:" >&2
    echo "$findings" >&2
    status=1
fi

if [[ "${2:-}" != windows ]]; then
    unused=$(iwyu_tool -j "$jobs" -p "$build" core platform ui -- -Xiwyu --no_comments 2>/dev/null \
        | awk '/should remove these lines:/ { file = $1; keep = 1; next }
               /^$/ { keep = 0 }
               keep && /^- #include "(core|platform|ui)\// { print file ": " substr($0, 3) }' || true)
    if [[ -n "$unused" ]]; then
        echo "bindex tidy: includes of our own that nothing uses:" >&2
        echo "$unused" >&2
        status=1
    fi
fi
[[ $status -eq 0 ]] && echo "bindex tidy: $build clean"
exit $status
