#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that the build and the tests need, when missing,
# and what every script builds with. Sourced by every script here.
set -euo pipefail

# Build jobs and parallel test runs: one per processor.
velmarine_jobs=$(nproc 2>/dev/null || echo 2)

# ccache when it is installed; the build does not need it.
velmarine_launcher=()
if command -v ccache >/dev/null; then velmarine_launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

# Boost.Math (for the goodness-of-fit test) is header-only and the same on
# every architecture. For a cross or WebAssembly build: makes the folder $1
# hold only a link to Debian's Boost headers, so that no other host header
# reaches that build, and prints the option that points CMake at it.
velmarine_boost_only() {
    mkdir -p "$1"
    ln -sfn /usr/include/boost "$1/boost"
    echo "-DBoost_INCLUDE_DIR=$(cd "$1" && pwd)"
}

# gettext checks the translations of po/ and python3-polib makes them into
# C++; qt6-translations-l10n holds Qt's own texts in each language;
# libqrcodegencpp-dev (found through pkgconf) encodes velmarine-run --qr's
# codes, which the command line's tests draw with rsvg-convert (librsvg2-bin)
# and read back with zbarimg (zbar-tools).
velmarine_packages=(cmake g++ make gettext python3-polib qt6-base-dev qt6-translations-l10n
                    libqcustomplot-dev libqcustomplot2.1-qt6 libgtest-dev libbenchmark-dev
                    libboost-dev qt6-svg-dev fonts-liberation2 pkgconf libqrcodegencpp-dev
                    librsvg2-bin zbar-tools)
# What the checks of scripts/test.sh add: the Debian package and its metadata
# checks, and the arm64 cross build run under emulation.
velmarine_test_packages=(dpkg-dev file lintian desktop-file-utils appstream
                         g++-aarch64-linux-gnu googletest qemu-user)

# The web page: emscripten builds the core to WebAssembly (its optimiser runs
# under node with Debian's acorn), npm (in the nodejs package) brings the
# page's packages, rsvg-convert (librsvg2-bin) draws the installed page's
# icons and optipng packs them, zopfli compresses the module the page carries,
# python3 serves the built folder; its tests drive Debian's chromium and, for
# a second engine, firefox-esr, and read the page's QR code with zbarimg.
velmarine_web_packages=(emscripten node-acorn nodejs python3 python3-polib cmake make librsvg2-bin
                        optipng zopfli)
velmarine_web_test_packages=(chromium firefox-esr zbar-tools)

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
