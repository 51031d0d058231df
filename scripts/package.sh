#!/usr/bin/env bash
# Makes the Debian package: a release build of the programs in build-package/ (no tests, no
# benchmarks), cpack, then lintian over the package. Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh lintian

# Debian's own compiler and linker flags, with every hardening it offers.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXA_BUILD_TESTS=OFF \
    -DVEXA_BUILD_BENCH=OFF -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS)" \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --build build-package -j "$(nproc)"
(cd build-package && cpack -G DEB)

package=$(ls -t build-package/vexaplc_*.deb | head -n 1)
# Errors fail the package; warnings are shown.
lintian --fail-on error "$package"
echo "$package"
