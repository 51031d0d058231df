#!/usr/bin/env bash
# A program of bit blocks only, built as the designer builds it (vexaplc-cli build with the real
# sdcc), links no routine of the float library: its map names none of them. The example with a
# PID loop, built the same way, shows that the map does name them when reals are used.
set -uo pipefail
cli=$1
maker=$2
examples=$3
work=$4

rm -rf "$work"
mkdir -p "$work"
# sdcc's float helpers (___fsadd, ___fsmul, ___fs2slong, ___slong2fs, ...) and float functions.
reals='(___fs[a-z0-9]+|___[su](char|int|long)2fs|_sinf|_cosf|_floorf|_fabsf|_sqrtf)\b'
failures=0

build() { # folder, name
    if ! "$cli" build "$1/$2.prg" >"$1/build.txt" 2>&1 || [ ! -s "$1/$2.map" ]; then
        echo "FAIL $2 does not build:"
        cat "$1/build.txt"
        return 1
    fi
}

"$maker" --capacity 4 "$work" || exit 1
if build "$work/bits_only" bits_only; then
    found=$(grep -oE "$reals" "$work/bits_only/bits_only.map" | sort -u | tr '\n' ' ')
    if [ -n "$found" ]; then
        echo "FAIL the program of bit blocks links real routines: $found"
        failures=$((failures + 1))
    fi
else
    failures=$((failures + 1))
fi

mkdir -p "$work/pid_loop"
cp "$examples/pid_loop/"*.prg "$examples/pid_loop/"*.pou "$examples/pid_loop/"*.pdb "$work/pid_loop/"
if build "$work/pid_loop" pid_loop; then
    found=$(grep -oE "$reals" "$work/pid_loop/pid_loop.map" | sort -u | tr '\n' ' ')
    if [ -z "$found" ]; then
        echo "FAIL the map of the PID loop names no real routine: the names looked for are wrong"
        failures=$((failures + 1))
    else
        echo "pid_loop links $found"
    fi
else
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "bits_only links no real routine"
[ "$failures" -eq 0 ]
