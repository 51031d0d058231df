#!/usr/bin/env bash
# How long the controller takes for one scan: every example, 160 bit blocks and the mix of 160
# blocks, each built with the library parts it uses and run in s51 at 12 MHz (one machine cycle
# of 12 clocks is 1 us). A scan is one pass of the generated main loop, which calls FreeCycle()
# once a pass whatever the program holds: the time from its 2nd call to its 12th is ten scans,
# with the start-up left out. Prints a markdown table; fails when a program does not build or
# s51 gives no time for it.
# Usage: scan_time.sh VEXA-MAKE-EXAMPLES RUNTIME EXAMPLES
set -uo pipefail
maker=$1
runtime=$2
examples=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { # name, what went wrong, file to show
    echo "FAIL $1: $2" >&2
    [ -f "$3" ] && tail -n 20 "$3" >&2
    failures=$((failures + 1))
}

# The parts folder first, then the program's own, as the designer's build searches them.
compile() { # folder, name
    CPATH="$1/library_parts:$1" SDCC_INCLUDE="$runtime" sdcc --model-large --xram-size 2000 \
        --code-size 32000 --use-stdout -o "$1/" "$1/$2.c" >"$1/sdcc.txt" 2>&1 &&
        [ -f "$1/$2.ihx" ] && ! grep -q "Insufficient" "$1/sdcc.txt"
}

# Stops at the 2nd call of FreeCycle and, the breakpoint set anew, ten calls later; prints the
# clocks and the clocks in interrupts of those ten scans ("-" for the latter when s51 does not
# report them). A program that never gets there is cut off by the timeout.
measure() { # folder, name, code address of FreeCycle in hex
    printf 'break 0x%s 2\nrun\nstate\ndelete 1\nbreak 0x%s 10\nrun\nstate\nquit\n' "$3" "$3" |
        timeout 30 s51 -t 8052 -X 12M -b "$1/$2.ihx" >"$1/s51.txt" 2>&1
    [ "$(grep -c '^Stop at .*Breakpoint' "$1/s51.txt")" -eq 2 ] || return 1
    awk 'function clocks() { sub(/.*\(/, ""); sub(/ clks.*/, ""); return $0 + 0 }
         /^Total time since last reset=/ { total[++t] = clocks() }
         /^Time in isr/ { isr[++i] = clocks() }
         END {
             if (t != 2 || total[2] <= total[1]) exit 1
             print total[2] - total[1], (i == 2 ? isr[2] - isr[1] : "-")
         }' "$1/s51.txt"
}

# Whether every page of the program runs in the free cycle: pages of a timed event run in few
# scans, so the scan says nothing of what their blocks cost.
all_in_free_cycle() { # C file
    tr -d '\r' <"$1" | awk '/^void FC_[A-Za-z0-9_]*\(void\)/ { ++pages }
        /^void FreeCycle\(void\)/ { inside = 1 }
        inside && /^}/ { inside = 0 }
        inside && /FC_[A-Za-z0-9_]*\(\);/ { ++called }
        END { exit !(pages == called) }'
}

row() { # folder, name
    local blocks at clocks isr
    blocks=$(grep -c '^xdata struct ' "$1/$2.c")
    if ! compile "$1" "$2"; then
        fail "$2" "does not build" "$1/sdcc.txt"
        printf '| %s | %d | does not build | | |\n' "$2" "$blocks"
        return
    fi
    at=$(awk '$3 == "_FreeCycle" { print $2 }' "$1/$2.map")
    if [ -z "$at" ]; then
        fail "$2" "its map names no _FreeCycle to stop at" ""
        printf '| %s | %d | no _FreeCycle | | |\n' "$2" "$blocks"
        return
    fi
    if ! read -r clocks isr < <(measure "$1" "$2" "$at"); then
        fail "$2" "s51 gives no time for ten scans within 30 s" "$1/s51.txt"
        printf '| %s | %d | no time from s51 | | |\n' "$2" "$blocks"
        return
    fi
    local every=no
    all_in_free_cycle "$1/$2.c" && every=yes
    awk -v name="$2" -v blocks="$blocks" -v clocks="$clocks" -v isr="$isr" -v every=$every 'BEGIN {
        cycles = clocks / 12 / 10
        per_block = (every == "no") ? "- (pages in timed events)" : \
            (blocks > 0 ? sprintf("%.0f", cycles / blocks) : "-")
        share = (isr == "-") ? "not reported" : sprintf("%.1f %%", 100 * isr / clocks)
        printf "| %s | %d | %.3f | %s | %s |\n", name, blocks, cycles / 1000, per_block, share
    }'
}

"$maker" --capacity 160 "$work/capacity" >/dev/null || {
    echo "FAIL $maker --capacity 160 wrote no programs" >&2
    exit 1
}
echo "| program | blocks | scan at 12 MHz (ms) | machine cycles per block | time in interrupts |"
echo "|---|---|---|---|---|"
for example in "$examples"/*/; do
    name=$(basename "$example")
    [ -f "$example/$name.c" ] || continue
    cp -r "$example" "$work/$name"
    row "$work/$name" "$name"
done
row "$work/capacity/bits_160" bits_160
row "$work/capacity/mix_160" mix_160
[ "$failures" -eq 0 ]
