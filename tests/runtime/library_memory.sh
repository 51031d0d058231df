#!/usr/bin/env bash
# Measures the controller library's external memory with SDCC, for the estimate that check and
# Compile make (codegen/memory_estimate.cpp): a program that selects no block type, then for
# each block type the program selecting it alone and the program selecting all but it. A type's
# routine takes "all" less "all but it"; what it takes alone beyond that is the helpers it calls.
# Usage: library_memory.sh RUNTIME_DIR
set -euo pipefail
runtime=$(cd "$1" && pwd)
ids=$(sed -n 's/^#define VX_USE_\([A-Za-z_]*\)$/\1/p' "$runtime/vx_select.h" | sort -u | grep -vx TpTimer)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The EXTERNAL RAM of a program that selects the given types and calls none: SDCC keeps every
# routine it compiles, so calling them changes nothing.
measure() {
    rm -rf "$work/parts" "$work/out"
    mkdir -p "$work/parts" "$work/out"
    {
        echo "#define VX_SELECTED"
        for id in "$@"; do echo "#define VX_USE_$id"; done
        echo "#include <vx_library.h>"
    } >"$work/parts/function.h"
    cat >"$work/p.c" <<'C'
#include <function.h>
#include <io.h>
void Int_OnStart(void) {}
void FreeCycle(void) {}
void Int_T100ms(void) {}
void Int_T1s(void) {}
void main(void) { initialize_system(); Int_OnStart(); while (1) { FreeCycle(); } }
C
    (cd "$work" && CPATH="$work/parts" SDCC_INCLUDE="$runtime" sdcc --model-large --xram-size 2000 \
        --code-size 32000 --use-stdout -o out/ p.c >sdcc.txt)
    awk '/EXTERNAL RAM/ { print $5 }' "$work/out/p.mem"
}

base=$(measure)
all=$(measure $ids)
echo "base $base, all $all"
printf "%-12s %6s %8s %8s\n" type alone routine helpers
for id in $ids; do
    alone=$(( $(measure "$id") - base ))
    routine=$(( all - $(measure $(grep -vx "$id" <<<"$ids")) ))
    printf "%-12s %6d %8d %8d\n" "$id" "$alone" "$routine" $(( alone - routine ))
done
