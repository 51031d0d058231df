#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses it as a user would: the installed
# vexaplc-cli checks, runs and tests the installed traffic light example with the catalogue from
# share/vexaplc (nothing of the build folder), the installed designer tells its version with no
# display, and the desktop entry, the software-centre description, the file type, the icons and
# the manual pages are there and valid. A validator that is not installed is left out and the
# test ends as skipped (77), naming it.
# Usage: install_test.sh CMAKE BUILD_FOLDER VERSION
set -euo pipefail
cmake=$1
build=$2
expected_version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
prefix="$work/prefix"
share="$prefix/share"
missing=()

fail() {
    echo "$1"
    exit 1
}

have() {
    command -v "$1" >/dev/null || {
        missing+=("$1")
        return 1
    }
}

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

[ ! -e "$prefix/bin/FB.ini" ] || fail "the catalogue was installed beside the programs"
example="$share/vexaplc/examples/traffic_light/traffic_light.prg"
[ -f "$example" ] || fail "the traffic light example is not installed"
[ "$("$prefix/bin/vexaplc-cli" check "$example")" = "OK" ] || fail "the installed check failed"
# The installed example gives the results it must, and passes its scenarios.
bash "$(dirname "$0")/run_example.sh" "$prefix/bin/vexaplc-cli" "$(dirname "$example")" >/dev/null ||
    fail "the installed example ran otherwise"
"$prefix/bin/vexaplc-cli" test "$example" >/dev/null || fail "the installed example's scenarios failed"
version=$("$prefix/bin/vexaplc" --version)
[[ "$version" == *" $expected_version" ]] || fail "vexaplc --version said: $version"

# The catalogue is found from the program's own place, whatever the working folder.
mkdir "$work/elsewhere"
(cd "$work/elsewhere" && "$prefix/bin/vexaplc-cli" check "$example" >/dev/null) ||
    fail "the installed check needs its own folder as the working folder"

for size in 48 256; do
    png="$share/icons/hicolor/${size}x${size}/apps/vexaplc.png"
    [ -f "$png" ] || fail "no $size px icon"
    # The width in the PNG header, bytes 16 to 19.
    width=$(od -An -tu1 -j16 -N4 "$png" | awk '{print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4}')
    [ "$width" -eq "$size" ] || fail "the $size px icon is $width px wide"
done
[ -f "$share/icons/hicolor/scalable/apps/vexaplc.svg" ] || fail "no scalable icon"

desktop="$share/applications/vexaplc.desktop"
if have desktop-file-validate; then
    desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
fi
grep -qx "MimeType=application/x-vexaplc-project;" "$desktop" ||
    fail "the desktop entry does not open projects"
if have appstreamcli; then
    appstreamcli validate --no-net "$share/metainfo/org.vexaplc.designer.metainfo.xml" >/dev/null ||
        fail "the metainfo is not valid"
fi
# The file type database built from the installed definition knows projects by their name.
if have update-mime-database; then
    update-mime-database "$share/mime" 2>/dev/null
    grep -q "application/x-vexaplc-project:\*\.prg" "$share/mime/globs2" ||
        fail "the file type does not match *.prg"
fi

# Made wherever help2man is, except in the sanitizer builds.
if [ -d "$share/man" ]; then
    for program in vexaplc vexaplc-cli; do
        page="$share/man/man1/$program.1.gz"
        [ -f "$page" ] || fail "no manual page for $program"
        gzip -dc "$page" | grep -qi "^\.TH \"\?$program" || fail "the manual page of $program has no title"
    done
    gzip -dc "$share/man/man1/vexaplc-cli.1.gz" | grep -q "^\.SS simulate" ||
        fail "the manual page of vexaplc-cli lacks its simulate command"
else
    have help2man || true
fi

if [ ${#missing[@]} -gt 0 ]; then
    echo "SKIPPED in part: ${missing[*]} not installed"
    exit 77
fi
echo "installed and used from $prefix"
