#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program and saves docs/screenshot.png: the real window at its
# design size after a run with the default inputs and "Tracé auto" = "oui",
# drawn on the offscreen platform (no display needed), in a French locale.
# docs/screenshot-maximized.png shows the same run in a 1600 × 900 window, as
# maximized on a large screen, with the charts grown into the room.
# docs/screenshot-hidpi.png shows the design size on a screen of twice the
# pixel density (QT_SCALE_FACTOR=2): the same layout, drawn at 1624 × 1224.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
velmarine_install_deps

# A build folder of its own, with the window on whatever other builds chose.
cmake -S . -B build/screenshot -DCMAKE_BUILD_TYPE=Release -DVELMARINE_BUILD_WINDOW=ON \
    -DVELMARINE_BUILD_TESTS=OFF -DVELMARINE_BUILD_BENCH=OFF
cmake --build build/screenshot -j "$velmarine_jobs" --target velmarine_screenshot
mkdir -p docs
QT_QPA_PLATFORM=offscreen LANG=fr_FR.UTF-8 LC_ALL= \
    build/screenshot/app/velmarine_screenshot docs/screenshot.png
QT_QPA_PLATFORM=offscreen LANG=fr_FR.UTF-8 LC_ALL= \
    build/screenshot/app/velmarine_screenshot docs/screenshot-maximized.png 1600 900
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 LANG=fr_FR.UTF-8 LC_ALL= \
    build/screenshot/app/velmarine_screenshot docs/screenshot-hidpi.png
echo "Saved docs/screenshot.png, docs/screenshot-maximized.png and docs/screenshot-hidpi.png"
