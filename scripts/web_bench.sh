#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The page's figures beside the desktop program's, on this machine:
#   - a run of 60000 values at λ = 50000 (draw, tally, figures, plot) in
#     headless chromium and in the window (bench/window_bench, offscreen);
#   - at 1920 x 1080: the plot of both charts, their redraw, a pan step and
#     a zoom step;
#   - the time until the page can be used, opened from file://;
#   - the marker plugin against uPlot's own points;
#   - the size of the site, and gzip-compressed;
#   - given another build of the site (an older commit's build/web), the
#     runs of 60000 values ("Tracé auto" oui and non) and the plot of both
#     charts beside that build's, the two taking turns, both browsers on one
#     processor (taskset; VELMARINE_BENCH_CPU, the last one by default).
#   bash scripts/web_bench.sh [REPETITIONS] [OTHER_SITE]   (default 15)
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions="${1:-15}"
other_site="${2:-}"
source scripts/deps.sh
velmarine_install_deps "${velmarine_web_packages[@]}" "${velmarine_web_test_packages[@]}"

bash scripts/web.sh test-build > /dev/null

cmake --preset release "${velmarine_launcher[@]}" > /dev/null
cmake --build build/release -j "$velmarine_jobs" --target window_bench > /dev/null

echo "== The desktop program (window_bench), offscreen =="
# Its run figures only: the chart figures that follow are not needed here,
# and the pipe closing ends the program.
set +o pipefail
QT_QPA_PLATFORM=offscreen build/release/bench/window_bench --repetitions 5 |
    sed -n '1,/^peak resident/p'
set -o pipefail
echo
echo "== The page =="
node web/bench/web_bench.mjs "$repetitions"
if [ -n "$other_site" ]; then
    echo
    echo "== The page beside $other_site =="
    node web/bench/side_by_side.mjs "$other_site" "$repetitions" "${VELMARINE_BENCH_CPU:-$(($(nproc) - 1))}"
fi
