#!/usr/bin/env bash
# What programs take of the controller: code and external RAM from the linker's .mem file, for
# the whole library (the build finds only the library's function.h) and for the parts the
# program uses (its own function.h in library_parts/ first, as the designer's build finds it).
# Measures the 4-block program, the program of bit blocks only, every example, and searches
# the largest mix of bit inputs, ANDs, bit outputs and integer additions that still links.
# Usage: capacity.sh VEXA-MAKE-EXAMPLES RUNTIME EXAMPLES
set -uo pipefail
maker=$1
runtime=$2
examples=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# compile FOLDER NAME whole|parts: prints "CODE B, XDATA B", or fails when it does not link.
compile() {
    local folder=$1 name=$2 search=$1
    [ "$3" == parts ] && search="$folder/library_parts:$folder"
    rm -f "$folder/$name.ihx" "$folder/$name.mem"
    CPATH="$search" SDCC_INCLUDE="$runtime" sdcc --model-large --xram-size 2000 \
        --code-size 32000 --use-stdout -o "$folder/" "$folder/$name.c" >"$folder/$3.txt" 2>&1
    [ -f "$folder/$name.ihx" ] && ! grep -q "Insufficient" "$folder/$3.txt" || return 1
    awk '/ROM\/EPROM\/FLASH/ { code = $4 } /EXTERNAL RAM/ { xram = $5 }
        END { print code " B, " xram " B" }' "$folder/$name.mem"
}

row() { # folder, name
    local blocks whole parts
    blocks=$(grep -c '^xdata struct ' "$1/$2.c")
    whole=$(compile "$1" "$2" whole) || whole="does not link"
    parts=$(compile "$1" "$2" parts) || parts="does not link"
    printf '| %s | %d | %s | %s |\n' "$2" "$blocks" "$whole" "$parts"
}

mix() { # blocks: writes the mix and prints its folder
    "$maker" --capacity "$1" "$work/mix" >/dev/null || exit 1
    echo "$work/mix/mix_$1"
}

# The largest multiple of four blocks that links with the given build, by doubling and halving.
largest() {
    local mode=$1 good=4 bad=8 middle
    while compile "$(mix $bad)" "mix_$bad" "$mode" >/dev/null; do
        good=$bad
        bad=$((bad * 2))
    done
    while [ $((bad - good)) -gt 4 ]; do
        middle=$(((good + bad) / 8 * 4))
        if compile "$(mix $middle)" "mix_$middle" "$mode" >/dev/null; then
            good=$middle
        else
            bad=$middle
        fi
    done
    echo "$good"
}

echo "| program | blocks | whole library: code, external RAM | parts it uses: code, external RAM |"
echo "|---|---|---|---|"
row "$(mix 4)" mix_4
row "$work/mix/bits_only" bits_only
for example in "$examples"/*/; do
    name=$(basename "$example")
    [ -f "$example/$name.c" ] || continue
    cp -r "$example" "$work/$name"
    row "$work/$name" "$name"
done
whole=$(largest whole)
parts=$(largest parts)
for blocks in "$whole" "$parts"; do
    row "$(mix "$blocks")" "mix_$blocks"
done
echo
echo "The largest mix that links: $whole blocks with the whole library, $parts with its parts."
