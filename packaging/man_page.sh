#!/usr/bin/env bash
# man_page.sh PROGRAM DESCRIPTION SEE_ALSO OUT.1.gz [SUBCOMMAND...]
# Makes a program's manual page from its own --help and --version with help2man, adds a section
# per subcommand (that subcommand's --help) and the files the programs share, and compresses it
# as Debian wants manual pages.
set -euo pipefail

program=$1 description=$2 see_also=$3 out=$4
shift 4
# Run by name, so the page shows the name and not the build folder the program lies in.
export PATH="$(cd "$(dirname "$program")" && pwd):$PATH"
program=$(basename "$program")

include=$(mktemp)
page=$(mktemp)
trap 'rm -f "$include" "$page"' EXIT

# Help text as it stands, kept from roff's reading of backslashes and leading dots.
verbatim() {
    printf '.nf\n'
    sed -e 's/\\/\\e/g' -e "s/^\\([.']\\)/\\\\\\&\\1/"
    printf '.fi\n'
}

if [ $# -gt 0 ]; then
    printf '[COMMANDS]\n' >> "$include"
    for command in "$@"; do
        printf '.SS %s\n' "$command" >> "$include"
        "$program" "$command" --help | verbatim >> "$include"
    done
fi
cat >> "$include" <<'TEXT'
[FILES]
.TP
.I ../share/vexaplc/
The block catalogue (FB.ini, FBTree.ini), the I/O modules (HW.ini, HWTree.ini), the template of
a new function (New.prg) and the controller library, relative to the program's folder; a copy
beside the program is used first.
.TP
.I ../share/vexaplc/examples/
Example projects.
[SEE ALSO]
TEXT
printf '.BR %s (1),\n.BR sdcc (1)\n' "$see_also" >> "$include"

# The page is named after the program; its version line's last word is the version.
version=$("$program" --version | head -n 1)
QT_QPA_PLATFORM=offscreen help2man --no-info --name="$description" --version-string="${version##* }" \
    --include="$include" --output="$page" "$program"
gzip -9 -n -c "$page" > "$out"
