#!/usr/bin/env bash
# The native reference of BM_SimulateFreeCycle2000: the benchmark's page written as a project
# (vexa-make-examples --scan-mix), its C generated as the Compile command writes it, built with
# gcc -O2 against the controller library on this machine and run for CYCLES free cycles. A run of
# one cycle is taken off, so the start-up does not count; the best of RUNS runs is kept. Prints
# the nanoseconds per block per scan, to set beside the benchmark's ns_per_block.
# Usage: native_scan.sh VEXA-MAKE-EXAMPLES RUNTIME [BLOCKS [CYCLES [RUNS]]]
set -euo pipefail
maker=$1
runtime=$2
blocks=${3:-2000}
cycles=${4:-20000}
runs=${5:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$maker" --scan-mix "$blocks" "$work" >/dev/null
program=$work/scan_mix
# The parts folder first, then the program's own, as the designer's build searches them.
gcc -std=c99 -O2 -I"$program/library_parts" -I"$program" -I"$runtime" "$program/scan_mix.c" \
    -o "$program/scan_mix" -lm
# The compiled program holds the page's blocks without its pens.
compiled=$(grep -c '^xdata struct ' "$program/scan_mix.c")

best() { # free cycles -> the shortest of the runs in ns
    local shortest= start end k
    for ((k = 0; k < runs; k++)); do
        start=$(date +%s%N)
        VEXA_CYCLES=$1 "$program/scan_mix" >/dev/null
        end=$(date +%s%N)
        if [ -z "$shortest" ] || [ $((end - start)) -lt "$shortest" ]; then
            shortest=$((end - start))
        fi
    done
    echo "$shortest"
}

one=$(best 1)
all=$(best "$cycles")
awk -v all="$all" -v one="$one" -v cycles="$cycles" -v blocks="$compiled" 'BEGIN {
    printf "%d blocks, %d free cycles: %.2f ns per block per scan\n", blocks, cycles,
        (all - one) / (cycles - 1) / blocks
}'
