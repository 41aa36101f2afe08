#!/usr/bin/env bash
# Installs what is missing, checks that every source is formatted and tidy (scripts/tidy.sh),
# builds Bindex with its tests and runs every test, first in a normal build and then once more built
# with AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer, and last as Windows programs
# under the compatibility layer, with the Windows packages (scripts/windows.sh). `--quick` skips the
# sanitizer and the Windows runs. The build flags and the sanitizers' options live in
# CMakePresets.json (presets test, asan and windows).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=${BINDEX_JOBS:-$(nproc 2>/dev/null || echo 2)}

# The format check takes a second, so it comes first; its verdict waits for the end, so that an
# unformatted file does not keep the tests from saying what they find.
formatted=1
bash scripts/format.sh --check || formatted=0

cmake --preset test >/dev/null
cmake --build --preset test -j "$jobs"
ctest --preset test -j "$jobs"
# Names, function sizes and unused includes (scripts/tidy.sh); like the format, its verdict waits.
tidy=1
bash scripts/tidy.sh build-test || tidy=0
# The Debian package, built and checked without installing it.
bash scripts/check-package.sh

if [[ "${1:-}" != --quick ]]; then
    echo "bindex: the whole suite again, under AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer"
    cmake --preset asan >/dev/null
    cmake --build --preset asan -j "$jobs"
    ctest --preset asan -j "$jobs"

    echo "bindex: the whole suite again, as Windows programs"
    bash scripts/windows.sh
fi

if [[ $formatted -eq 0 || $tidy -eq 0 ]]; then
    echo "bindex: every test passed, but some sources are not formatted or not tidy (see above)" >&2
    exit 1
fi
