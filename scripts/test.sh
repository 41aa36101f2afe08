#!/usr/bin/env bash
# Installs what is missing, builds Bindex with its tests and runs every test, first in a normal
# build and then once more built with AddressSanitizer and UndefinedBehaviorSanitizer.
# `--quick` skips the sanitizer run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBINDEX_WERROR=ON >/dev/null
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure -j "$jobs"
bash scripts/check-package.sh

if [[ "${1:-}" == --quick ]]; then
    exit 0
fi

echo "bindex: the whole suite again, under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBINDEX_WERROR=ON -DBINDEX_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
