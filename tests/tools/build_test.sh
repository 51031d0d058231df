#!/usr/bin/env bash
# vexaplc-cli build with the real sdcc and packihx: every example becomes a .hex, also in a
# folder whose name holds a space, with the hardware warnings of check on stderr, its program,
# display strings and library parts as golden and the code and memory it takes in figures; a
# program the compiler rejects shows its messages and the error line; one the linker cannot place
# says so in words, and check had estimated what it needs.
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
grouped() { sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<<"$1"; } # 18455 -> 18,455
mem_size() { awk -v row="$2" 'index($0, row) == 4 { print $(NF - 1) }' "$1"; } # .mem file, row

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
    code_bytes=$(mem_size "$folder/$name.mem" "ROM/EPROM/FLASH")
    memory_bytes=$(mem_size "$folder/$name.mem" "EXTERNAL RAM")
    summary="Code: $(grouped "$code_bytes") of 32,000 bytes ($((code_bytes * 100 / 32000)) %), memory: $(grouped "$memory_bytes") of 2,000 bytes ($((memory_bytes * 100 / 2000)) %)"
    grep -qxF -- "$summary" <<<"$output"
    check "build $name tells its code and memory: $summary" $?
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

# 300 blocks need more external memory than the controller has: check and build warn before
# compiling, the linker refuses, and the memo says what the program needs after its message. The
# estimate is calibrated on the library: when it parts from the linker's figure, measure the
# library's parts (codegen/memory_estimate.cpp) again.
source "$(dirname "$0")/big_program.sh"
big_program "$examples" "$work/big" 300
output=$("$cli" build "$work/big/big.prg" 2>"$work/stderr"); code=$?
need=$(mem_size "$work/big/big.mem" "EXTERNAL RAM")
[ $code -ne 0 ] && [ "$(tail -n 2 <<<"$output")" == "The program does not fit: it needs $(grouped "$need") bytes of memory and the controller has 2,000.
ERROR: IHX and HEX file not create." ] && grep -q "Insufficient EXTERNAL RAM memory" <<<"$output"
check "a program too big for the memory is told in words" $?
estimate=$(sed -n "s/^warning: the program needs about \([0-9,]*\) bytes of the controller's 2,000 bytes of memory$/\1/p" "$work/stderr" | tr -d ,)
[ -n "$estimate" ] && [ $((estimate - need)) -ge -50 ] && [ $((estimate - need)) -le 50 ]
check "check's estimate (about ${estimate:-none} bytes) is the linker's $need within 50 bytes" $?

echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
