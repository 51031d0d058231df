#!/usr/bin/env bash
# Builds the library with one block type selected at a time, as a program that uses only that
# type gets it, and with none (a program without blocks): each part must bring every helper it
# calls, and nothing else may need a part left out. The host compiler checks this with warnings
# as errors; the identifiers are those the library selects when no selection is given.
set -euo pipefail
cc=$1
runtime=$2
work=$3

rm -rf "$work"
mkdir -p "$work"
mapfile -t identifiers < <(sed -n 's/^#define VX_USE_\([A-Za-z0-9_]*\)$/\1/p' "$runtime/vx_select.h")
# A timer inserted without a control identifier is selected by its class name.
identifiers+=(TpTimer)
[ "${#identifiers[@]}" -gt 40 ] || { echo "no identifiers found in vx_select.h"; exit 1; }

# The bit blocks are written out where they are called: a call as the generated program makes it.
declare -A calls=([TbIN]="fTbIN(&block, 0, 0, 0)" [TbOUT]="fTbOUT(&block, 1, 0, 0, 0)"
    [TbAND]="fTbAND(&block, 2)" [TbOR]="fTbOR(&block, 2)")

failures=0
for id in "" "${identifiers[@]}"; do
    source="$work/${id:-none}.c"
    {
        echo "#define VX_SELECTED"
        [ -z "$id" ] || echo "#define VX_USE_$id"
        echo "#include <vx_library.h>"
        echo "#include <io.h>"
        if [ -n "$id" ]; then
            echo "xdata struct s$id block;"
            echo "void FreeCycle(void) { ${calls[$id]:-(void)f$id}; }"
        else
            echo "void FreeCycle(void) {}"
        fi
        echo "void Int_T100ms(void) {}"
        echo "void Int_T1s(void) {}"
        echo "void main(void) { initialize_system(); }"
    } >"$source"
    if ! "$cc" -std=c99 -Wall -Wextra -Werror -I"$runtime" -c "$source" -o "${source%.c}.o" \
        2>"$work/errors.txt"; then
        echo "FAIL ${id:-no block}:"
        cat "$work/errors.txt"
        failures=$((failures + 1))
    fi
done
echo "$((${#identifiers[@]} + 1)) selections, $failures failed"
[ "$failures" -eq 0 ]
