#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
velmarine_install_deps

cmake --preset release
cmake --build --preset release -j "$velmarine_jobs" --target velmarine
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Velmarine is built (build/release/app/velmarine) but no display is available to open its window." >&2
    exit 1
fi
exec build/release/app/velmarine "$@"
