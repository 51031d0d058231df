#!/usr/bin/env bash
# The designer on a real X server (Xvfb): it starts with an example open, shows its window and
# saves a picture of it. Settings and recovery copies go to a folder of the test's own.
# Usage: designer_smoke.sh VEXAPLC EXAMPLES_FOLDER
set -euo pipefail
vexaplc=$1
examples=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
# The system's D-Bus library keeps a buffer to the end of the process on a real X server.
echo "leak:libdbus-1.so" > "$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"


QT_QPA_PLATFORM=offscreen "$vexaplc" --version | grep -q "VexaPLC Designer"
QT_QPA_PLATFORM= timeout 60 xvfb-run -a -s "-screen 0 1600x1000x24" \
    "$vexaplc" "$examples/traffic_light/traffic_light.prg" --screenshot "$work/designer.png"
# A picture of a whole window, not an empty one.
size=$(stat -c %s "$work/designer.png")
if [ "$size" -lt 20000 ]; then
    echo "the picture of the window is only $size bytes"
    exit 1
fi
if [ -n "${VEXA_SCREENSHOT:-}" ]; then
    cp "$work/designer.png" "$VEXA_SCREENSHOT"
fi
echo "designer started under Xvfb, picture of $size bytes"
