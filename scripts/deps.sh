#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when any is missing;
# packages named as arguments too.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
    qt6-base-dev qt6-charts-dev qt6-svg-dev libgl-dev
    sdcc sdcc-ucsim
    xvfb xauth fonts-liberation2 libxml2-utils
    clang libclang-rt-14-dev
    help2man desktop-file-utils appstream shared-mime-info dpkg-dev
    "$@"
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
