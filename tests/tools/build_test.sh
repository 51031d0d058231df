#!/usr/bin/env bash
# vexaplc-cli build with the real sdcc and packihx: every example becomes a .hex, also in a
# folder whose name holds a space, with the hardware warnings of check on stderr and its program,
# display strings and library parts as golden; a program the compiler rejects shows its messages
# and the error line.
set -uo pipefail
cli=$1
examples=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0

check() { # name, condition result
    if [ "$2" -eq 0 ]; then passes=$((passes + 1)); else echo "FAIL $1"; failures=$((failures + 1)); fi
}

for example in "$examples"/*/; do
    name=$(basename "$example")
    folder="$work/with space/$name"
    mkdir -p "$folder"
    cp "$example"/*.prg "$example"/*.pou "$example"/*.pdb "$folder/"
    output=$("$cli" build "$folder/$name.prg" 2>"$work/stderr"); code=$?
    # The hardware warnings are check's, on stderr, and the success line counts them.
    warnings=$(grep -c '^warning: ' "$work/stderr")
    case $warnings in
    0) counted="" ;;
    1) counted=" with 1 warning" ;;
    *) counted=" with $warnings warnings" ;;
    esac
    [ $code -eq 0 ] && [ -s "$folder/$name.hex" ] && grep -q -- "--File was compiled succesfully$counted!   $folder/$name.c" <<<"$output"
    check "build $name" $?
    [ "$(cat "$work/stderr")" == "$("$cli" check "$folder/$name.prg" 2>&1 >/dev/null)" ]
    check "build $name warns as check does" $?
    cmp -s "$folder/$name.c" "$example/$name.c"
    check "$name.c is the golden text" $?
    cmp -s "$folder/display_strings.h" "$example/display_strings.h"
    check "$name's display_strings.h is the golden text" $?
    cmp -s "$folder/library_parts/function.h" "$example/library_parts/function.h"
    check "$name's library_parts/function.h is the golden text" $?
done

broken="$work/broken"
mkdir -p "$broken"
cp "$examples/tank/"*.prg "$examples/tank/"*.pou "$examples/tank/"*.pdb "$broken/"
sed -i "s/object TANK_bNOT1: TbNOT/object TANK_bNOT1: TbNOT\r\n    DControlID = 'TNoSuchRoutine'/" "$broken/TANK.pou"
output=$("$cli" build "$broken/tank.prg"); code=$?
[ $code -ne 0 ] && [ ! -e "$broken/tank.hex" ] && [ "$(tail -n 1 <<<"$output")" == "ERROR: IHX and HEX file not create." ] && grep -q "tank.c:[0-9]*: error" <<<"$output"
check "a compile error shows the messages" $?

echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
