#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything and runs every test: once in a
# release build (warnings are errors), once under AddressSanitizer and
# UndefinedBehaviorSanitizer (halting on the first report).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
velmarine_install_deps "${velmarine_test_packages[@]}"
bash scripts/package_test.sh  # the Debian package, its metadata, lintian
bash scripts/arm64_test.sh  # the core and its tests on arm64, under qemu-aarch64

jobs=$(nproc 2>/dev/null || echo 2)
for preset in ci ci-asan; do
    echo "== $preset =="
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done
