#!/usr/bin/env bash
# The command-line tool's contract: outputs and exit codes of check and simulate.
set -uo pipefail
cli=$1
examples=$2
source "$(dirname "$0")/contract_support.sh"

# An invalid address refuses with the block's message, function and name.
cp -r "$examples/traffic_light" "$work/bad"
sed -i "s/StrAddress = 'Q0.0'/StrAddress = 'Q50.0'/" "$work/bad/MAIN.pou"
out=$("$cli" check "$work/bad/traffic_light.prg"); code=$?
expect "check refuses" 1 \
    "Discrete variable has an invalid interface. Example: I0.0 or Q3.5 or M20.7 etc. (function MAIN, block MAIN_bOUT2)" \
    $code "$out"
out=$("$cli" build "$work/bad/traffic_light.prg"); code=$?
expect "build refuses as check does" 1 \
    "Discrete variable has an invalid interface. Example: I0.0 or Q3.5 or M20.7 etc. (function MAIN, block MAIN_bOUT2)" \
    $code "$out"
out=$("$cli" simulate "$work/bad/traffic_light.prg"); code=$?
expect "simulate refuses" 1 \
    "Discrete variable has an invalid interface. Example: I0.0 or Q3.5 or M20.7 etc." $code "$out"

# Where the controller's 32 bits part from the simulation, each block is named once on stderr and
# the run still succeeds.
out=$("$cli" simulate "$examples/limits/limits.prg" --ms 500 2>&1 >/dev/null); code=$?
expect "simulate warns where the controller differs" 0 \
    "warning: MAIN/MAIN_iMULL1 at t=10: simulation 4294967296, controller 0
warning: MAIN/MAIN_iADD1 at t=10: simulation 2147483648.0, controller -2147483648
warning: MAIN/MAIN_INT_TO_FLT1 at t=10: simulation 4294967296.0, controller 0.0
warning: MAIN/MAIN_INT_TO_FLT2 at t=10: simulation 2147483648.0, controller -2147483648.0" \
    $code "$out"

# A fault during a scan stops the run with both messages.
write_overflow_project "$work/fault" 3e9
out=$("$cli" simulate "$work/fault/fault.prg" --ms 100); code=$?
expect "fault" 2 $'Simulation error and will be stop!\nInteger overflow' $code "$out"
out=$("$cli" check "$work/fault/fault.prg"); code=$?
expect "check of the fault project" 0 "OK" $code "$out"

# Unreadable input.
cp -r "$examples/tank" "$work/garbage"
printf 'object TatDiagram\r\n  object X: TNoSuchBlock\r\n' > "$work/garbage/TANK.pou"
out=$("$cli" simulate "$work/garbage/tank.prg" 2>/dev/null); code=$?
expect "damaged function file" 3 "" $code "$out"
out=$("$cli" check "$work/missing.prg" 2>/dev/null); code=$?
expect "missing project" 3 "" $code "$out"

# Damage is never OK: each unreadable file is named on stderr and the exit code is 3.
printf 'object TatDiagram\r\n  FCName = 5\r\nend\r\n' > "$work/garbage/TANK.pou"
out=$("$cli" check "$work/garbage/tank.prg" 2>"$work/stderr"); code=$?
expect "damaged function named" 3 "" $code "$out"
expect "damaged function message" 0 "File format fault.
\"$work/garbage/TANK.pou\": Line 2: FCName must be a string" 0 "$(cat "$work/stderr")"
sed -e "0,/AnchorIndex = 0/s//AnchorIndex = 999/" "$examples/tank/TANK.pou" > "$work/garbage/TANK.pou"
line=$(grep -n "AnchorIndex = 999" "$work/garbage/TANK.pou" | cut -d: -f1)
anchor=$(sed -n "$((line - 1))s/ *Anchor = \([^\r]*\)\r*$/\1/p" "$work/garbage/TANK.pou")
out=$("$cli" check "$work/garbage/tank.prg" 2>"$work/stderr"); code=$?
expect "link to no pin" 3 "" $code "$out"
expect "link to no pin message" 0 "File format fault.
\"$work/garbage/TANK.pou\": Line $line: $anchor has no pin 999" 0 "$(cat "$work/stderr")"
cp -r "$examples/tank" "$work/table"
printf '6\r\nnot a number\r\n' > "$work/table/Symbol.pdb"
out=$("$cli" check "$work/table/tank.prg" 2>"$work/stderr"); code=$?
expect "damaged table" 3 "" $code "$out"
grep -q "Symbol.pdb" "$work/stderr" || { echo "FAIL damaged table not named"; failures=$((failures + 1)); }
# A hardware cell goes into the generated C as it stands: one that is no byte number of the process
# image is damage, named with its row and column, and nothing is generated or built.
cp -r "$examples/tank" "$work/hw"
rm "$work/hw/tank.c"
sed -i $'55s/^1\r$/1); P1 = 0xFF; while(1); (0\r/' "$work/hw/HW.pdb"
for command in check generate build; do
    out=$("$cli" $command "$work/hw/tank.prg" 2>"$work/stderr"); code=$?
    expect "$command of a damaged hardware cell" 3 "" $code "$out"
    expect "$command names the damaged hardware cell" 0 \
        "HW.pdb row 2, Length '1); P1 = 0xFF; while(1); (0': not a byte count (1 to 255)" 0 "$(cat "$work/stderr")"
done
[ ! -e "$work/hw/tank.c" ] || { echo "FAIL C generated from a damaged hardware cell"; failures=$((failures + 1)); }

# Addresses that no configured module transfers are warnings on stderr: the output and the exit
# code stay those of a project without them.
hardware_table() { # one "row:ID:Module:I area:Q area:Length" per module; HW.pdb on stdout
    local column row cell module
    local -a field=(2 3 0 4 5 6) # a module's field for each column; the comments stay empty
    printf '6\r\n10\r\n'
    for column in 0 1 2 3 4 5; do
        for row in 0 1 2 3 4 5 6 7 8 9; do
            cell=""
            if [ "$row" -eq 0 ]; then
                cell=$(cut -d, -f$((column + 1)) <<<"ID,Module,Comment,I area,Q area,Length")
            fi
            for module in "$@"; do
                if [ "${module%%:*}" -eq "$row" ] && [ "${field[$column]}" -gt 0 ]; then
                    cell=$(cut -d: -f"${field[$column]}" <<<"$module")
                fi
            done
            printf '%s\r\n' "$cell"
        done
    done
}
warns() { # name, HW.pdb to use, stderr the check must give
    rm -rf "$work/warn" && cp -r "$examples/tank" "$work/warn"
    cp "$2" "$work/warn/HW.pdb"
    out=$("$cli" check "$work/warn/tank.prg" 2>"$work/stderr"); code=$?
    expect "check $1" 0 "OK" $code "$out"
    expect "check $1: warnings" 0 "$3" 0 "$(cat "$work/stderr")"
}
warns "with the example's modules" "$examples/tank/HW.pdb" ""
hardware_table > "$work/empty.pdb"
warns "with an empty hardware table" "$work/empty.pdb" \
    "warning: the hardware table is empty: the program reads no inputs and writes no outputs"
hardware_table 1:1:CPU-51:::1 3:11:DI16-24V:2::2 9:51:AI4-20MA:86::8 > "$work/beyond.pdb"
warns "with a module beyond the image" "$work/beyond.pdb" \
    "warning: module AI4-20MA in slot 9: I bytes 86-93 lie beyond the input image
warning: TANK/TANK_bOUT1: Q0.0 is not on any configured module"
# Written by hand: a slot may carry any area the table gives it.
hardware_table 2:30:DO8-24V::0:1 5:10:DI8-24V:2::1 > "$work/covering.pdb"
warns "with every address on a module" "$work/covering.pdb" ""
# The library and the blocks' structures take the controller's external memory: check warns of a
# program that cannot fit, after the hardware's warnings, and of no example.
source "$(dirname "$0")/big_program.sh"
big_program "$examples" "$work/big" 300
out=$("$cli" check "$work/big/big.prg" 2>"$work/stderr"); code=$?
expect "check of a program too big for the memory" 0 "OK" $code "$out"
grep -qx "warning: the program needs about [0-9],[0-9]*0 bytes of the controller's 2,000 bytes of memory" \
    <(tail -n 1 "$work/stderr") ||
    { echo "FAIL no memory warning: $(cat "$work/stderr")"; failures=$((failures + 1)); }
# Every example's hardware table covers the addresses it uses.
for example in "$examples"/*/; do
    "$cli" check "$example"*.prg 2>&1 >/dev/null | grep "warning:" &&
        { echo "FAIL $example warns"; failures=$((failures + 1)); }
done
head -c 300 /dev/urandom > "$work/noise.prg"
out=$("$cli" check "$work/noise.prg" 2>"$work/stderr"); code=$?
expect "no project file" 3 "" $code "$out"
expect "no project file message" 0 "$work/noise.prg is no project file (its section [MAIN] is missing)" \
    0 "$(cat "$work/stderr")"
cp -r "$examples/tank" "$work/bom"
printf '\xEF\xBB\xBF' | cat - "$examples/tank/tank.prg" > "$work/bom/tank.prg"
out=$("$cli" check "$work/bom/tank.prg"); code=$?
expect "byte order mark" 0 "OK" $code "$out"
mkdir "$work/bare"
cp "$cli" "$work/bare/"
out=$("$work/bare/$(basename "$cli")" check "$examples/tank/tank.prg" 2>"$work/stderr"); code=$?
expect "missing catalogue" 3 "" $code "$out"
expect "missing catalogue message" 0 "The block catalogue $work/bare/FB.ini is missing" 0 \
    "$(cat "$work/stderr")"
sed 's/^VAR1=12$/VAR1=35/' "$(dirname "$cli")/FB.ini" > "$work/bare/FB.ini"
out=$("$work/bare/$(basename "$cli")" check "$examples/tank/tank.prg" 2>"$work/stderr"); code=$?
expect "damaged catalogue" 3 "" $code "$out"
grep -q "VAR1=35 is no pin code" "$work/stderr" ||
    { echo "FAIL damaged catalogue not named"; failures=$((failures + 1)); }

# Paths that cannot even be looked at, and a project file whose function count is damaged, are
# unreadable input for every command: named on stderr, exit 3, never an abort or a hang.
unreadable() { # name, project file, text stderr must hold
    for command in check simulate generate; do
        out=$(timeout 20 "$cli" $command "$2" 2>"$work/stderr"); code=$?
        expect "$1 ($command)" 3 "" $code "$out"
        grep -qF "$3" "$work/stderr" ||
            { echo "FAIL $1 ($command) not named: $(cat "$work/stderr")"; failures=$((failures + 1)); }
    done
}
mkdir "$work/paths"
ln -s loop.prg "$work/paths/loop.prg"
unreadable "project file in a link loop" "$work/paths/loop.prg" "Too many levels of symbolic links"
cp -r "$examples/tank" "$work/tableloop"
rm "$work/tableloop/Symbol.pdb" && ln -s Symbol.pdb "$work/tableloop/Symbol.pdb"
unreadable "table in a link loop" "$work/tableloop/tank.prg" "Symbol.pdb\": Too many levels"
cp -r "$examples/tank" "$work/fifo"
rm "$work/fifo/HW.pdb" && mkfifo "$work/fifo/HW.pdb"
unreadable "table that is a FIFO" "$work/fifo/tank.prg" "HW.pdb\": not a regular file"
cp -r "$examples/tank" "$work/longname"
sed -i "s/^FC0=.*/FC0=$(printf 'L%.0s' $(seq 300)).pou\r/" "$work/longname/tank.prg"
unreadable "function name too long" "$work/longname/tank.prg" "File name too long"
for count in 'FC_Count=-5' 'FC_Count=99999999999999999999' 'FC_C'; do
    cp -r "$examples/tank" "$work/count"
    sed -i "s/^FC_Count=.*\r\?$/$count\r/" "$work/count/tank.prg"
    unreadable "damaged count $count" "$work/count/tank.prg" "is damaged: its function count"
    rm -rf "$work/count"
done

# A forced output holds against the program for 1,000 scans; released, the next scan writes the
# program's value.
out=$("$cli" simulate "$examples/traffic_light/traffic_light.prg" --ms 10020 --sample 10 \
      --force Red=1 --release Red@10005 --watch Enable --watch Red); code=$?
expect "force holds" 0 1000 $code "$(grep -c '^t=[0-9]* Enable=False Red=True$' <<<"$out")"
expect "force released" 0 "t=10010 Enable=False Red=False
t=10020 Enable=False Red=False
Enable=False
Red=False" $code "$(tail -n 4 <<<"$out")"
expect "forced rows end at the release" 0 "t=10000 Enable=False Red=True" $code \
    "$(grep '^t=10000 ' <<<"$out")"

# Types, symbols, dumps and the panel.
out=$("$cli" simulate "$examples/tank/tank.prg" --ms 0 --set MW10:WORD=-1 --set MD20:REAL=0.1 \
      --set M3.3=TRUE --watch MW10:WORD --watch MW10 --watch MD20:REAL --watch M3.3 --watch IB0:BOOL \
      --dump M); code=$?
expect "values" 0 "MW10=65535
MW10=-1
MD20=0.100000001490116
M3.3=True
IB0=ERROR
M: 00 00 00 08 00 00 00 00 00 00 FF FF 00 00 00 00 00 00 00 00 CD CC CC 3D 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00" $code "$out"
# What cannot be watched or written is refused before anything runs, with a message naming it.
refusal() { # name, expected message, arguments...
    local name=$1 message=$2
    shift 2
    out=$(timeout 60 "$cli" simulate "$examples/tank/tank.prg" "$@" 2>"$work/stderr"); code=$?
    expect "$name" 1 "" $code "$out"
    expect "$name: message" 0 "vexaplc-cli simulate: $message" 0 "$(cat "$work/stderr")"
}
refusal "unknown symbol" "'NoSuchSym' is neither a symbol of the project nor an address" \
    --watch NoSuchSym
refusal "unknown symbol to set" "'Nothing' is neither a symbol of the project nor an address" \
    --set Nothing=1
refusal "value not of its type" "--set I0.0=maybe: 'MAYBE' is not a valid boolean value" \
    --set I0.0=maybe
refusal "unconvertible integer" "--set MW10=abc@20: 'ABC' is not a valid integer value" \
    --set MW10=abc@20
refusal "write after the run" "--set I0.0=1@1500: the run ends at 1000 ms (--ms), before 1500 ms" \
    --set I0.0=1@1500
refusal "force of a constant" "--force 5:INT=1: '5' is not an address: only an address can be forced" \
    --force 5:INT=1
refusal "force not of its type" "--force Pump=x@5: 'X' is not a valid boolean value" --force Pump=x@5
refusal "release without an instant" "--release takes ADDR[:TYPE]@MS, not 'Pump'" --release Pump
refusal "run beyond the longest" \
    "--ms takes at most 10000000000 milliseconds, not '99999999999999999999'" \
    --ms 99999999999999999999
refusal "sample beyond the longest" "--sample takes at most 10000000000 milliseconds, not '1e11'" \
    --sample 1e11
refusal "sample below a millisecond" "--sample needs at least 1 millisecond" --sample 1e-300
# Samples are made as the run reaches them: a run of many samples starts at once.
out=$(timeout 20 "$cli" simulate "$examples/tank/tank.prg" --ms 10000000000 --sample 1 | head -n 2)
expect "many samples stream" 0 "t=1
t=2" 0 "$out"
out=$("$cli" simulate "$examples/tank/tank.prg" --watch I99999999999.0:BOOL 2>/dev/null); code=$?
expect "byte number beyond 32 bits" 1 "" $code "$out"
out=$("$cli" simulate "$examples/tank/tank.prg" --ms 50 --sample 12.5 --watch Pump); code=$?
expect "fractional samples" 0 "t=12.5 Pump=True
t=25 Pump=True
t=37.5 Pump=True
t=50 Pump=True
Pump=True" $code "$out"
out=$("$cli" simulate "$examples/tank/tank.prg" --ms nan 2>/dev/null); code=$?
expect "not a number of milliseconds" 1 "" $code "$out"
out=$("$cli" simulate "$examples/tank/tank.prg" --bogus 2>"$work/stderr"); code=$?
expect "unknown option" 1 "" $code "$out"
grep -q -- "--bogus" "$work/stderr" || { echo "FAIL unknown option not named"; failures=$((failures + 1)); }

# Help and version on standard output; the usage names every command.
out=$("$cli" --help); code=$?
expect "help exits 0" 0 0 $code 0
for command in check simulate generate build address; do
    grep -q "^  $command " <<<"$out" || { echo "FAIL help leaves out $command"; failures=$((failures + 1)); }
    "$cli" $command --help | grep -q "^Usage: vexaplc-cli $command" ||
        { echo "FAIL $command --help"; failures=$((failures + 1)); }
done
out=$("$cli" --version); code=$?
expect "version" 0 "vexaplc-cli $(sed -n 's/^project(VexaPLC VERSION \([0-9.]*\).*/\1/p' "$examples/../CMakeLists.txt")" $code "$out"

# The pen trace: a row every 25 ms after that instant's scans, empty fields for missing pens.
trace="$work/trace.csv"
out=$("$cli" simulate "$examples/pid_loop/pid_loop.prg" --ms 1000 --trace "$trace"); code=$?
expect "trace run" 0 "" $code "$out"
expected=$(echo "ms,PEN2,PEN3,PEN4,PEN5,PEN6,PEN7,PEN8"
           for t in $(seq 25 25 1000); do echo "$t,,,,,,,"; done)
expect "trace instants and missing pens" 0 "$expected" 0 "$(cut -d, -f1,3- "$trace")"
expect "trace header and pen on a 100 ms page" 0 "ms,PEN1
75,0
100,26.25
1000,27.1294441223145" 0 "$(sed -n '1p;4p;5p;$p' "$trace" | cut -d, -f1,2)"
expect "trace lines end in LF" 0 "0a 0" 0 \
    "$(tail -c 1 "$trace" | od -An -tx1 | tr -d ' ') $(grep -c $'\r' "$trace")"
sed "s/StrAddress = '3e9'/StrAddress = 'MD4'/" "$work/fault/MAIN.pou" > "$work/fault/LATE.pou"
sed "s/MAIN.pou/LATE.pou/" "$work/fault/fault.prg" > "$work/fault/late.prg"
sed -i "s/'MAIN'/'LATE'/; s/MAIN_/LATE_/g" "$work/fault/LATE.pou"
out=$("$cli" simulate "$work/fault/late.prg" --set MD4:REAL=3e9@60 --trace="$trace"); code=$?
expect "trace up to a fault" 2 $'Simulation error and will be stop!\nInteger overflow' $code "$out"
expect "trace rows up to a fault" 0 "ms,PEN1,PEN2,PEN3,PEN4,PEN5,PEN6,PEN7,PEN8
25,,,,,,,,
50,,,,,,,," 0 "$(cat "$trace")"
out=$("$cli" simulate "$examples/tank/tank.prg" --watch Pump --trace "$work/missing/trace.csv" \
      2>"$work/stderr"); code=$?
expect "unwritable trace refused before the run" 1 "" $code "$out"
expect "unwritable trace message" 0 \
    "vexaplc-cli simulate: cannot write the trace to '$work/missing/trace.csv': No such file or directory" \
    0 "$(cat "$work/stderr")"

# A trace cut short by a full disk is refused with the reason (after the warnings of the run),
# whether the disk fills at a row or only at the close, and also after a fault.
if [ -w /dev/full ]; then
    for ms in 100 100000; do
        out=$("$cli" simulate "$examples/pid_loop/pid_loop.prg" --ms $ms --trace /dev/full \
              2>"$work/stderr"); code=$?
        expect "trace on a full disk, $ms ms" 1 "" $code "$out"
        expect "trace on a full disk, $ms ms: message" 0 \
            "vexaplc-cli simulate: cannot write the trace to '/dev/full': No space left on device" \
            0 "$(grep "trace" "$work/stderr")"
    done
    out=$("$cli" simulate "$work/fault/late.prg" --set MD4:REAL=3e9@60 --trace /dev/full \
          2>/dev/null); code=$?
    expect "trace on a full disk up to a fault" 1 \
        $'Simulation error and will be stop!\nInteger overflow' $code "$out"
else
    echo "skipped the trace on a full disk: no writable /dev/full"
fi

# The C source that cannot be written is refused with the file and the reason. Beside it generate
# writes the display strings header, and the header of the library's parts into its folder.
out=$("$cli" generate "$examples/tank/tank.prg" -o "$work/tank_out.c"); code=$?
expect "generate writes the display strings beside the program" 0 "" $code "$out"
cmp -s "$work/display_strings.h" "$examples/tank/display_strings.h"
expect "generate: display_strings.h is the golden text" 0 "" $? ""
cmp -s "$work/library_parts/function.h" "$examples/tank/library_parts/function.h"
expect "generate: library_parts/function.h is the golden text" 0 "" $? ""
out=$("$cli" generate "$examples/tank/tank.prg" -o "$work/missing/tank.c" 2>"$work/stderr"); code=$?
expect "generate into a missing folder" 1 "" $code "$out"
expect "generate into a missing folder: message" 0 \
    "vexaplc-cli generate: cannot write \"$work/missing/tank.c\": No such file or directory" 0 \
    "$(cat "$work/stderr")"
cp -r "$examples/tank" "$work/cfolder"
rm -f "$work/cfolder/tank.c" && mkdir "$work/cfolder/tank.c"
out=$("$cli" build "$work/cfolder/tank.prg" 2>"$work/stderr"); code=$?
expect "build with a folder in the C file's place" 1 "" $code "$out"
expect "build with a folder in the C file's place: message" 0 \
    "vexaplc-cli build: cannot write \"$work/cfolder/tank.c\": Is a directory" 0 \
    "$(cat "$work/stderr")"

checks=$(grep -c '^expect ' "$0")
echo "$((checks - failures)) passed, $failures failed"
[ $failures -eq 0 ]
