#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything and runs every test:
#   - a release build with warnings as errors, and all its tests;
#   - the Debian package made from that build, and its checks;
#   - the web page's tests, against that build's velmarine-run;
#   - the core and its tests cross-built for arm64 and run under qemu-aarch64
#     (in the background, beside the native builds);
#   - an AddressSanitizer + UndefinedBehaviorSanitizer build (in the
#     background, beside the web page's tests) and its tests.
# Prints the time of each step.
#
#   bash scripts/test.sh --quick   the edit-compile loop: the release build
#                                  and one run of each test (see README)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

quick=0
case "${1:-}" in
    --quick) quick=1 ;;
    "") ;;
    *) echo "usage: bash scripts/test.sh [--quick]" >&2; exit 2 ;;
esac

start=$(date +%s)
step() { echo "== $1 ($(($(date +%s) - start)) s)"; }

if [ "$quick" -eq 1 ]; then
    velmarine_install_deps
    step "ci build"
    cmake --preset ci >/dev/null
    cmake --build --preset ci -j "$velmarine_jobs"
    step "quick tests"
    ctest --preset quick
    step "done"
    exit 0
fi

velmarine_install_deps "${velmarine_test_packages[@]}" "${velmarine_web_packages[@]}" \
    "${velmarine_web_test_packages[@]}"

# The emulated arm64 suite keeps one core busy for most of the run; the
# native steps below share the machine with it.
mkdir -p build
step "arm64 (background, log in build/arm64.log)"
# Its own session, so that a native failure stops it with all its children.
setsid bash scripts/arm64_test.sh >build/arm64.log 2>&1 &
arm64=$!
trap 'kill -- -"$arm64" 2>/dev/null || true' EXIT

step "ci build"
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$velmarine_jobs"
step "ci tests"
ctest --preset ci
step "package"
bash scripts/package_test.sh build/ci

# The page's tests wait on the browser and on real-time animations for much
# of their time; the sanitizer build takes that idle time, at the lowest
# priority, so that the page's timings are not starved.
step "ci-asan build (background, log in build/ci-asan-build.log)"
cmake --preset ci-asan >/dev/null
setsid nice -n 19 cmake --build --preset ci-asan -j "$velmarine_jobs" >build/ci-asan-build.log 2>&1 &
asan_build=$!
trap 'kill -- -"$arm64" -"$asan_build" 2>/dev/null || true' EXIT

step "web"
VELMARINE_RUN=$PWD/build/ci/cli/velmarine-run bash scripts/web_test.sh

step "waiting for the ci-asan build"
asan_build_status=0
wait "$asan_build" || asan_build_status=$?
if [ "$asan_build_status" -ne 0 ]; then
    cat build/ci-asan-build.log
    exit "$asan_build_status"
fi
tail -n 1 build/ci-asan-build.log
step "ci-asan tests"
ctest --preset ci-asan

step "waiting for arm64"
arm64_status=0
wait "$arm64" || arm64_status=$?
trap - EXIT
cat build/arm64.log
step "done"
exit "$arm64_status"
