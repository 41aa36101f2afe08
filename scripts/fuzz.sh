#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (default 60 seconds
# each; `bash scripts/fuzz.sh 300` for longer), starting from the seed corpus in fuzz/corpus/.
# New inputs found go to fuzz-out/<target>/, crashes to fuzz-out/<target>-crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

BINDEX_WITH_CLANG=1 bash scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${BINDEX_JOBS:-$(nproc 2>/dev/null || echo 2)}"

status=0
for target in build-fuzz/fuzz/fuzz_*; do
    [[ -f "$target" && -x "$target" ]] || continue
    name=$(basename "$target")
    mkdir -p "fuzz-out/$name" "fuzz/corpus/$name"
    echo "bindex: fuzzing $name for $seconds s"
    if ! "$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="fuzz-out/$name-" \
        "fuzz-out/$name" "fuzz/corpus/$name" 2>"fuzz-out/$name.log"; then
        echo "bindex: $name found a fault; see fuzz-out/$name.log" >&2
        status=1
    fi
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "fuzz-out/$name.log" || true
done
exit $status
