#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that the build and the tests need, when missing.
# Sourced by run.sh and test.sh.
set -euo pipefail

velmarine_packages=(cmake g++ make qt6-base-dev libqcustomplot-dev libqcustomplot2.1-qt6
                    libgtest-dev libbenchmark-dev libboost-dev qt6-svg-dev fonts-liberation2)
# What the checks of scripts/test.sh add: the Debian package and its metadata
# checks, and the arm64 cross build run under emulation.
velmarine_test_packages=(dpkg-dev file lintian desktop-file-utils appstream
                         g++-aarch64-linux-gnu googletest qemu-user)

# The web page: emscripten builds the core to WebAssembly (its optimiser runs
# under node with Debian's acorn), npm (in the nodejs package) brings the
# page's packages, python3 serves the built folder; its tests drive Debian's
# chromium.
velmarine_web_packages=(emscripten node-acorn nodejs python3 cmake make)
velmarine_web_test_packages=(chromium)

# Installs velmarine_packages and any packages named as arguments.
velmarine_install_deps() {
    local missing=()
    for pkg in "${velmarine_packages[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Install them first with:" >&2
        echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}
