#!/usr/bin/env bash
# The crash test for longer: kills a saving process TRIALS times (default 5000) and opens what each
# kill left. FOLDER (default a fresh temporary one) lets it run on a particular disk.
set -euo pipefail
cd "$(dirname "$0")/.."

trials=${1:-5000}
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target vexa-crash-save
./build/bin/vexa-crash-save "$trials" ${2:+"$2"}
