#!/usr/bin/env bash
# vexaplc --export with no display at all: an example's function as SVG and PDF, and the
# refusals (exit 1 with a message on stderr; exit 3 for a project that cannot be read).
# Usage: export_test.sh VEXAPLC EXAMPLES_FOLDER
set -euo pipefail
vexaplc=$1
examples=$2
work=$(mktemp -d)
trap 'umount "$work/full" 2>/dev/null || true; chmod -R u+w "$work"; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
project="$examples/traffic_light/traffic_light.prg"

fail() {
    echo "$1"
    exit 1
}

"$vexaplc" --export "$work/main.svg" "$project"
grep -q "pTIMER" "$work/main.svg" || fail "the SVG lacks the block title pTIMER"
grep -qF "[5]" "$work/main.svg" || fail "the SVG lacks the execution number [5]"

"$vexaplc" --export "$work/main.pdf" --function main --zoom 150 "$project"
[ "$(head -c 4 "$work/main.pdf")" = "%PDF" ] || fail "the PDF does not start with %PDF"

# Each refusal: exit 1, a message, and no file left behind.
refused() {
    local status=0
    "$vexaplc" "$@" 2>"$work/stderr" >/dev/null || status=$?
    [ "$status" -eq 1 ] || fail "exit $status, not 1, for: $*"
    [ -s "$work/stderr" ] || fail "no message for: $*"
}
refused --export "$work/out.svg" --function NOSUCH "$project"
refused --export "$work/out.svg" --zoom 5 "$project"
refused --export "$work/out.svg" --zoom 1001 "$project"
refused --export "$work/out.svg" --zoom many "$project"
refused --export "$work/out.png" "$project"
refused --export "$work/no/such/folder/out.svg" "$project"
refused --export "$work/out.svg"
# A project that cannot be read, however it fails: exit 3 and why.
unreadable() {
    local status=0
    "$vexaplc" --export "$work/out.svg" "$1" 2>"$work/stderr" >/dev/null || status=$?
    [ "$status" -eq 3 ] || fail "exit $status, not 3, for $1"
    grep -qF "$2" "$work/stderr" || fail "no reason for $1: $(cat "$work/stderr")"
}
unreadable "$work/missing.prg" "No such file or directory"
ln -s loop.prg "$work/loop.prg"
unreadable "$work/loop.prg" "Too many levels of symbolic links"
[ ! -e "$work/out.svg" ] || fail "a refused export left a file"
echo "exported SVG and PDF; refusals exit 1"

# A file that cannot be written in full (a full disk) exits 1 naming the file, and the old file
# stays as it was with nothing left beside it. Root writes into a read-only folder, so it fills a
# small tmpfs instead.
full="$work/full"
mkdir "$full"
if [ "$(id -u)" -ne 0 ] || mount -t tmpfs -o size=256k tmpfs "$full" 2>/dev/null; then
    for extension in pdf svg; do
        "$vexaplc" --export "$full/old.$extension" "$project"
        cp "$full/old.$extension" "$work/old.$extension"
    done
    if [ "$(id -u)" -ne 0 ]; then
        chmod 555 "$full"
    else
        dd if=/dev/zero of="$full/filler" bs=4k 2>/dev/null || true
    fi
    ls -A "$full" >"$work/before"
    for extension in pdf svg; do
        refused --export "$full/old.$extension" --zoom 150 "$project"
        grep -qF "$full/old.$extension" "$work/stderr" ||
            fail "the message does not name the $extension file: $(cat "$work/stderr")"
        cmp -s "$full/old.$extension" "$work/old.$extension" ||
            fail "a failed $extension export changed the old file"
    done
    ls -A "$full" | diff "$work/before" - || fail "a failed export left a file"
    echo "a failed write leaves the old file"
else
    echo "skipped the full disk: root cannot mount a tmpfs here"
fi

# Help and version open no window either.
"$vexaplc" --help >"$work/help" || fail "--help failed without a display"
grep -q -- "--export" "$work/help" || fail "--help does not list --export"
"$vexaplc" --version | grep -q "VexaPLC Designer" || fail "--version failed without a display"
"$vexaplc" -h >/dev/null || fail "-h failed without a display"
