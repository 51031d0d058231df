#!/usr/bin/env bash
# Runs an example through vexaplc-cli: the first line of expected.txt holds the arguments after
# the project file, the rest the output the run must print. Then the same run goes on for ten
# minutes of virtual time: its warnings must be those warnings.txt lists (none without it), so an
# example never teaches a user to ignore them.
set -euo pipefail
cli=$1
example=$2
name=$(basename "$example")
read -r -a arguments < <(head -n 1 "$example/expected.txt")
expected=$(tail -n +2 "$example/expected.txt")
actual=$("$cli" simulate "$example/$name.prg" "${arguments[@]}")
if [ "$actual" != "$expected" ]; then
    echo "vexaplc-cli simulate $example/$name.prg ${arguments[*]}"
    diff <(echo "$expected") <(echo "$actual") || true
    exit 1
fi

long=()
for ((k = 0; k < ${#arguments[@]}; k++)); do
    case ${arguments[k]} in
    --ms | --sample) k=$((k + 1)) ;;
    *) long+=("${arguments[k]}") ;;
    esac
done
warnings=$("$cli" simulate "$example/$name.prg" --ms 600000 "${long[@]}" 2>&1 >/dev/null |
    grep '^warning:' || true)
allowed=""
if [ -f "$example/warnings.txt" ]; then
    allowed=$(cat "$example/warnings.txt")
fi
if [ "$warnings" != "$allowed" ]; then
    echo "ten minutes of $name warn otherwise:"
    diff <(echo "$allowed") <(echo "$warnings") || true
    exit 1
fi
echo "$name: as expected"
