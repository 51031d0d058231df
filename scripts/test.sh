#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds with warnings as errors and runs every
# test, then builds the tests again with AddressSanitizer and UndefinedBehaviorSanitizer, then runs
# every fuzz target for 20 s.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
jobs=$(nproc)

cmake -S . -B build-ci -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXA_WERROR=ON
cmake --build build-ci -j "$jobs"
ctest --test-dir build-ci --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEXA_WERROR=ON \
    -DVEXA_SANITIZE=ON -DVEXA_BUILD_BENCH=OFF
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"

bash scripts/fuzz.sh 20
