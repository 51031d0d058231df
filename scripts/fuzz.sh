#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (every library under AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each on its seed corpus for SECONDS (default 20). A crash,
# hang, leak, sanitizer report or broken round trip fails; the input is kept in
# build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
jobs=$(nproc)

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVEXA_FUZZ=ON -DVEXA_BUILD_TESTS=OFF -DVEXA_BUILD_BENCH=OFF
cmake --build build-fuzz -j "$jobs" --target vexa_fuzz

mkdir -p build-fuzz/artifacts
for seeds in fuzz/*/; do
    what=$(basename "$seeds")
    # New inputs go to the build folder; the seeds in the source tree stay as they are.
    corpus=build-fuzz/corpus/$what
    mkdir -p "$corpus"
    log=build-fuzz/fuzz_$what.log
    if ! "build-fuzz/bin/fuzz_$what" "$corpus" "$seeds" -max_total_time="$seconds" -timeout=5 \
        -rss_limit_mb=2048 -artifact_prefix=build-fuzz/artifacts/ -print_final_stats=1 \
        >"$log" 2>&1; then
        tail -n 80 "$log"
        echo "fuzz_$what failed; the whole log is $log"
        exit 1
    fi
    echo "fuzz_$what: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" |
        grep -o '[0-9]*$') runs in ${seconds} s, clean"
done
