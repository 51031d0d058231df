#!/usr/bin/env bash
# The main job: installs what is missing and builds everything. With a display it starts the
# designer with the traffic light example open; without one it checks that example and runs it
# headless through vexaplc-cli, printing its lamps every 2.5 s of simulated time.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build

example=examples/traffic_light/traffic_light.prg
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "Starting the designer with $example"
    exec ./build/bin/vexaplc "$example"
fi

echo "No display: running $example headless through vexaplc-cli (the designer needs a display)."
./build/bin/vexaplc-cli check "$example"
./build/bin/vexaplc-cli simulate "$example" \
    --ms 20000 --set Enable=1 --watch Red --watch Yellow --watch Green --sample 2500
