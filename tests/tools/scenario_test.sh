#!/usr/bin/env bash
# The test command's contract: what it prints for passing and failing scenarios, the malformed
# ones it refuses before anything runs, the JUnit report read back by an XML parser, exit codes.
set -uo pipefail
cli=$1
examples=$2
source "$(dirname "$0")/contract_support.sh"

cp -r "$examples/tank" "$work/tank"
rm -rf "$work/tank/tests"
tank=$work/tank/tank.prg

# Every statement: the pump starts below the low switch and stops at the high one, the panel
# counts the starts, a key holds its input bit.
cat > "$work/tank/fill.vxt" <<'EOF'
# a comment, and a blank line

at 0 expect Pump=0
at 500 set LowLevel=1
at 1000 set HighLevel=1   # full
from 1000 to 1990 expect Pump=False
at 2000 set LowLevel=0
at 2000 expect PumpStarts=2
at 2500 expect lcd 0 "Pump starts: 2"
at 3000 press F2 for 100
at 3050 expect I1.1=1
end 3200
EOF
out=$("$cli" test "$tank" "$work/tank/fill.vxt" 2>&1); code=$?
expect "a passing scenario" 0 "PASS fill (5 checks)" $code "$out"

# Each kind of statement failing, on its own line; a from ... to names its first failing scan.
cat > "$work/tank/broken.vxt" <<'EOF'
at 500 set LowLevel=1
at 1000 set HighLevel=1
at 1000 expect Pump=1
from 500 to 1500 expect Pump=1
at 1200 expect lcd 0 "Pump starts: 3"
at 1300 press ENT for 10
at 1305 expect I0.4=0
at 1400 expect MW10:INT=7
EOF
out=$("$cli" test "$tank" "$work/tank/broken.vxt" 2>&1); code=$?
expect "failing checks" 4 "FAIL broken
  broken.vxt:3: at 1000 ms: expected Pump=1, got False
  broken.vxt:4: at 1000 ms: expected Pump=1, got False
  broken.vxt:5: at 1200 ms: expected lcd 0 \"Pump starts: 3\", got \"Pump starts: 1\"
  broken.vxt:7: at 1305 ms: expected I0.4=0, got True
  broken.vxt:8: at 1400 ms: expected MW10:INT=7, got 1" $code "$out"

# Without scenarios named: those beside the project and in its tests folder, in name order, each
# on the project as opened (the edge that counts the pump's starts sees each scenario's first).
mkdir "$work/tank/tests"
mv "$work/tank/fill.vxt" "$work/tank/tests/fill.vxt"
printf 'at 10 expect PumpStarts=1\nat 100 expect lcd 0 "Pump starts: 1"\n' > "$work/tank/tests/again.vxt"
out=$("$cli" test "$tank" --junit "$work/report.xml" 2>&1); code=$?
expect "the project's scenarios" 4 "PASS again (2 checks)
FAIL broken
  broken.vxt:3: at 1000 ms: expected Pump=1, got False
  broken.vxt:4: at 1000 ms: expected Pump=1, got False
  broken.vxt:5: at 1200 ms: expected lcd 0 \"Pump starts: 3\", got \"Pump starts: 1\"
  broken.vxt:7: at 1305 ms: expected I0.4=0, got True
  broken.vxt:8: at 1400 ms: expected MW10:INT=7, got 1
PASS fill (5 checks)" $code "$out"

# The JUnit report, read back by an XML parser.
xpath() { xmllint --xpath "$1" "$work/report.xml" 2>&1; }
expect "junit is well-formed XML" 0 "" "$(xmllint --noout "$work/report.xml" >/dev/null 2>&1; echo $?)" ""
expect "junit: one testsuite" 0 "1 3 1" 0 \
    "$(xpath 'count(/testsuite)') $(xpath 'string(/testsuite/@tests)') $(xpath 'string(/testsuite/@failures)')"
expect "junit: a testcase per scenario" 0 "again broken fill" 0 \
    "$(xpath 'string(//testcase[1]/@name)') $(xpath 'string(//testcase[2]/@name)') $(xpath 'string(//testcase[3]/@name)')"
expect "junit: a failure per failed check" 0 "0 5 0" 0 \
    "$(xpath 'count(//testcase[1]/failure)') $(xpath 'count(//testcase[2]/failure)') $(xpath 'count(//testcase[3]/failure)')"
expect "junit: the failure's message" 0 \
    'broken.vxt:5: at 1200 ms: expected lcd 0 "Pump starts: 3", got "Pump starts: 1"' 0 \
    "$(xpath 'string(//testcase[2]/failure[3]/@message)')"
rm "$work/tank/broken.vxt"

# A malformed scenario or an unknown target is refused before anything runs, each file named
# with its line.
printf 'at 0 set LowLevel=1\nat 100 expext Pump=1\n' > "$work/tank/tests/typo.vxt"
printf 'at 0 expect Pumpe=1\n' > "$work/tank/tests/unknown.vxt"
out=$("$cli" test "$tank" 2>"$work/stderr"); code=$?
expect "malformed and unknown: nothing runs" 1 "" $code "$out"
expect "malformed and unknown: messages" 0 "typo.vxt:2: unknown statement 'expext'
unknown.vxt:1: 'Pumpe' is neither a symbol of the project nor an address" 0 "$(cat "$work/stderr")"
out=$("$cli" test "$tank" "$work/tank/tests/fill.vxt" "$work/tank/tests/missing.vxt" 2>&1); code=$?
expect "an unreadable scenario" 3 "$work/tank/tests/missing.vxt: cannot read: No such file or directory" \
    $code "$out"
out=$("$cli" test "$work/missing.prg" "$work/tank/tests/fill.vxt" 2>/dev/null); code=$?
expect "an unreadable project" 3 "" $code "$out"
cp -r "$examples/tank" "$work/empty" && rm -r "$work/empty/tests"
out=$("$cli" test "$work/empty/tank.prg" 2>&1); code=$?
expect "no scenarios" 1 \
    "vexaplc-cli test: no scenario (*.vxt) beside $work/empty/tank.prg or in its tests folder" \
    $code "$out"

# The controller's warnings go to stderr; --strict fails the scenario with them.
out=$("$cli" test "$examples/limits/limits.prg" 2>"$work/stderr"); code=$?
expect "limits passes" 0 "PASS wide (2 checks)" $code "$out"
expect "limits warns on stderr" 0 "4" 0 "$(grep -c '^wide.vxt: warning: ' "$work/stderr")"
out=$("$cli" test "$examples/limits/limits.prg" --strict --junit "$work/strict.xml" 2>&1); code=$?
expect "limits fails under --strict" 4 "FAIL wide
  wide.vxt: warning: MAIN/MAIN_iMULL1 at t=10: simulation 4294967296, controller 0
  wide.vxt: warning: MAIN/MAIN_iADD1 at t=10: simulation 2147483648.0, controller -2147483648
  wide.vxt: warning: MAIN/MAIN_INT_TO_FLT1 at t=10: simulation 4294967296.0, controller 0.0
  wide.vxt: warning: MAIN/MAIN_INT_TO_FLT2 at t=10: simulation 2147483648.0, controller -2147483648.0" \
    $code "$out"
expect "junit under --strict" 0 "4" 0 \
    "$(xmllint --xpath 'count(//failure[@type="warning"])' "$work/strict.xml" 2>&1)"

# A simulation fault fails the scenario with its message and instant.
write_overflow_project "$work/fault" MD4
printf 'at 50 set MD4:REAL=3e9\nat 100 expect MD0:INT=0\n' > "$work/fault/overflow.vxt"
out=$("$cli" test "$work/fault/fault.prg" 2>/dev/null); code=$?
expect "a fault" 4 "FAIL overflow
  overflow.vxt: at 50 ms: Simulation error and will be stop! Integer overflow" $code "$out"

checks=$(grep -c '^expect ' "$0")
echo "$((checks - failures)) passed, $failures failed"
[ $failures -eq 0 ]
