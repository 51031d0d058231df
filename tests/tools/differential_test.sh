#!/usr/bin/env bash
# Runs each program three ways and compares the Q and M areas and the four display lines after
# the same number of free cycles: the PC simulation (vexaplc-cli simulate), the generated C built
# with the host gcc against the controller library, and the same C built with sdcc and run in the
# s51 simulator. Both builds find the generated headers first, as the designer's build does: the
# program's own function.h, which compiles only the parts of the library it uses, and its
# display strings. The programs that run alike must leave the same bytes and no warning. The
# edge programs (*_edges) gather where the controller parts from the simulation: there every
# byte must be the simulation's, or the controller value that the simulation's warning named for
# the block feeding that output. The display lines must be the simulation's in every program;
# they are compared in UTF-8, as the simulation prints them.
set -uo pipefail
cli=$1
maker=$2
runtime=$3
examples=$4
check=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0

"$maker" --differential "$work/projects"
cp -r "$examples/tank" "$work/projects/"

# "Q: 00 01 .." lines of the two areas from an s51 dump of PI_Q and PI_M after `cycles` cycles,
# and from a dump of DPL_SHOW the display lines as the host program prints them: "LCD0|...|",
# bytes of the code page, a zero byte blank. A program without display blocks has no DPL_SHOW:
# its display shows blank lines.
s51_run() {
    local ihx=$1 map=$2 cycles=$3
    local write q m shown at=-1
    write=$(awk '$3 == "_IO_Write" {print $2}' "$map")
    q=$(awk '$3 == "_PI_Q" {print $2}' "$map")
    m=$(awk '$3 == "_PI_M" {print $2}' "$map")
    shown=$(awk '$3 == "_DPL_SHOW" {print $2}' "$map")
    if [ -n "$shown" ]; then
        at=$((16#$shown))
    fi
    {
        printf 'break 0x%s %d\nrun\n' "$write" "$cycles"
        printf 'dump xram 0x%X 0x%X\n' "$((16#$q))" "$((16#$q + 49))"
        printf 'dump xram 0x%X 0x%X\n' "$((16#$m))" "$((16#$m + 99))"
        if [ "$at" -ge 0 ]; then
            printf 'dump xram 0x%X 0x%X 1\n' "$at" "$((at + 63))"
        fi
        echo quit
    } | s51 -t 8052 -X 12M -b "$ihx" 2>/dev/null |
        LC_ALL=C awk -v q=$((16#$q)) -v m=$((16#$m)) -v shown="$at" '
            function hex(text,    value, i) {
                value = 0
                text = tolower(text)
                for (i = 1; i <= length(text); i++) {
                    value = value * 16 + index("0123456789abcdef", substr(text, i, 1)) - 1
                }
                return value
            }
            /^0x[0-9a-fA-F]+ / {
                address = hex(substr($1, 3))
                for (i = 2; i <= NF && $i ~ /^[0-9a-fA-F][0-9a-fA-F]$/; i++) {
                    byte[address + i - 2] = toupper($i)
                }
            }
            END {
                line = "Q:"; for (a = q; a < q + 50; a++) line = line " " byte[a]; print line
                line = "M:"; for (a = m; a < m + 100; a++) line = line " " byte[a]; print line
                for (l = 0; l < 4; l++) {
                    printf "LCD%d|", l
                    for (a = shown + 16 * l; a < shown + 16 * (l + 1); a++) {
                        printf "%c", shown < 0 || byte[a] == "00" ? 32 : hex(byte[a])
                    }
                    printf "|\n"
                }
            }'
}

# The display lines of a program's output, from the code page into UTF-8.
display_lines() {
    grep -a '^LCD' | iconv -f CP1251 -t UTF-8
}

for project in "$work"/projects/*/; do
    name=$(basename "$project")
    dir="$work/$name"
    cycles=25
    if [ -f "$project/cycles" ]; then
        cycles=$(cat "$project/cycles")
    fi
    mkdir -p "$dir"
    if ! simulated=$("$cli" simulate "$project/$name.prg" --ms $((cycles * 10)) --dump Q \
        --dump M --lcd 2>"$dir/warnings.txt"); then
        echo "FAIL $name: the simulation stopped"; echo "$simulated"; failures=$((failures + 1))
        continue
    fi
    pc=$(grep -E '^(Q|M):' <<<"$simulated")
    pc_display=$(grep '^LCD' <<<"$simulated")
    if [[ $name != *_edges && -s "$dir/warnings.txt" ]]; then
        echo "FAIL $name: the simulation warns"; cat "$dir/warnings.txt"
        failures=$((failures + 1))
    fi
    "$cli" generate "$project/$name.prg" -o "$dir/$name.c" >/dev/null
    gcc -std=c99 -O1 -w -I "$dir/library_parts" -I "$dir" -I "$runtime" -o "$dir/$name" \
        "$dir/$name.c" -lm
    VEXA_CYCLES=$cycles "$dir/$name" >"$dir/host_run.txt"
    host=$(grep -a -E '^(Q|M):' "$dir/host_run.txt")
    host_display=$(display_lines <"$dir/host_run.txt")
    # Ten milliseconds per free cycle, as on the host, so timers meet the same instants.
    CPATH="$dir/library_parts:$dir" SDCC_INCLUDE="$runtime" sdcc -DVX_CYCLE_CLOCK --model-large \
        --xram-size 2000 --code-size 32000 --use-stdout -o "$dir/" "$dir/$name.c" >"$dir/error.txt" 2>&1
    if [ ! -f "$dir/$name.ihx" ]; then
        echo "FAIL $name: sdcc"; cat "$dir/error.txt"; failures=$((failures + 1)); continue
    fi
    s51_run "$dir/$name.ihx" "$dir/$name.map" "$cycles" >"$dir/s51_run.txt"
    controller=$(grep -a -E '^(Q|M):' "$dir/s51_run.txt")
    controller_display=$(display_lines <"$dir/s51_run.txt")
    echo "$pc" >"$dir/pc.txt"
    for run in host controller; do
        shown=${run}_display
        if [ "${!shown}" == "$pc_display" ]; then
            passes=$((passes + 1))
        else
            echo "FAIL $name: the display on the $run differs from the PC simulation"
            diff <(echo "$pc_display") <(echo "${!shown}")
            failures=$((failures + 1))
        fi
        echo "${!run}" >"$dir/$run.txt"
        if [ "${!run}" == "$pc" ] && [ ! -s "$dir/warnings.txt" ]; then
            passes=$((passes + 1))
        elif "$check" "$project/$name.prg" "$dir/warnings.txt" "$dir/pc.txt" "$dir/$run.txt" \
            >"$dir/check.txt"; then
            echo "$name ($run): $(tail -1 "$dir/check.txt")"
            passes=$((passes + 1))
        else
            echo "FAIL $name: $run differs from the PC simulation"
            cat "$dir/check.txt"
            failures=$((failures + 1))
        fi
    done
done
echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
