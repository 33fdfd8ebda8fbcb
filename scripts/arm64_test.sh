#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the core and its tests for arm64 Linux (where long double is
# IEEE binary128) and runs them under qemu-aarch64, two GoogleTest shards in
# parallel, then the presentation layer's test of every text of seeded runs
# against the ones x86-64 wrote (tests/data/run_texts.txt). GoogleTest itself is built from Debian's source package by the
# cross compiler. Prints the time of each step.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
velmarine_install_deps "${velmarine_test_packages[@]}"

root=build/arm64
toolchain=$PWD/cmake/aarch64-linux-gnu.cmake
shards=$velmarine_jobs
start=$(date +%s)

cmake -S /usr/src/googletest -B "$root/googletest" --toolchain "$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PWD/$root/googletest-install" >/dev/null
cmake --build "$root/googletest" -j "$velmarine_jobs"
cmake --install "$root/googletest" >/dev/null
cmake -S . -B "$root/core" --toolchain "$toolchain" -DCMAKE_BUILD_TYPE=Release \
    "$(velmarine_boost_only "$root/boost-include")" -DCMAKE_CXX_FLAGS=-Wno-psabi \
    -DVELMARINE_BUILD_WINDOW=OFF -DVELMARINE_BUILD_BENCH=OFF -DVELMARINE_WARNINGS_AS_ERRORS=ON \
    -DGTest_DIR="$PWD/$root/googletest-install/lib/cmake/GTest" \
    -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST >/dev/null
cmake --build "$root/core" -j "$velmarine_jobs" --target core_tests same_digits_tests
built=$(date +%s)
echo "arm64: cross build $((built - start)) s"

# Every test but two that repeat, under emulation, what the sample of urn
# digests (Sample/UrnDigests: every mean up to 300 and every 25th above)
# checks here in a fraction of the time; both run natively:
#   - Means/UrnDigests, the sweep of all 50000 means;
#   - BuildUrn.EqualsTheFullEvaluation, which compares the fast urn build
#     with the full one at 265 means: the digests compare it with the full
#     build of x86-64 at 2288, and the full build alone was three quarters
#     of the emulated time.
# A first argument replaces the filter, e.g.
# '--gtest_filter=Sample/UrnDigests*From1' while developing.
filter=${1:---gtest_filter=-Means/UrnDigests.*:BuildUrn.EqualsTheFullEvaluation}
status=0
pids=()
for ((i = 0; i < shards; i++)); do
    (
        s=$(date +%s)
        rc=0
        # A time limit far above the run's, so that a hang fails the run.
        GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i timeout 20m \
            qemu-aarch64 -L /usr/aarch64-linux-gnu "$root/core/tests/core/core_tests" \
            --gtest_brief=1 --gtest_print_time=1 "$filter" >"$root/shard$i.log" 2>&1 || rc=$?
        echo "arm64: shard $i exit $rc, $(($(date +%s) - s)) s" >>"$root/shard$i.log"
        exit $rc
    ) &
    pids+=($!)
done
for ((i = 0; i < shards; i++)); do
    wait "${pids[$i]}" || status=1
    cat "$root/shard$i.log"
done
# The same texts as x86-64's, byte for byte: boxes, fit line, both charts' data.
s=$(date +%s)
timeout 20m qemu-aarch64 -L /usr/aarch64-linux-gnu "$root/core/tests/present/same_digits_tests" \
    --gtest_brief=1 --gtest_print_time=1 --gtest_filter='SameDigits.*' || status=1
echo "arm64: the texts of seeded runs $(($(date +%s) - s)) s"
echo "arm64: tests $(($(date +%s) - built)) s, total $(($(date +%s) - start)) s"
exit $status
