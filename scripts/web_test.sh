#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The web page's tests: builds the WebAssembly core and the site
# and its test pages once (scripts/web.sh test-build, which installs the npm packages with npm ci when
# package-lock.json changed), type-checks the TypeScript, then runs under node:
#   - the urn test: the WebAssembly urns against tests/data/urn_digests.txt
#     (every mean up to 300, every 25th above; VELMARINE_URN_ALL=1: all 50000);
#   - the schema test: every JSON the module writes against its interface in
#     web/src/types.ts;
#   - the process test: the module's arrival times and colours against
#     tests/data/process_digests.txt;
#   - the marker plugin against uPlot's own points, in headless chromium;
#   - the page in headless chromium from file://, and served over http
#     (installed, offline);
#   - the seeded runs and the links to a run again in headless firefox-esr,
#     over WebDriver BiDi.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
velmarine_packages=()
velmarine_install_deps "${velmarine_web_packages[@]}" "${velmarine_web_test_packages[@]}"

# A fresh install from the lock file, as CI has it.
(cd web && npm ci --no-audit --no-fund --loglevel=error && cp package-lock.json node_modules/.velmarine-lock.json)
bash scripts/web.sh test-build
(cd web && npx tsc --noEmit -p .)
node --test --test-concurrency=1 web/tests/urn_digests.test.mjs web/tests/schema.test.mjs \
    web/tests/process_digests.test.mjs \
    web/tests/markers.test.mjs \
    web/tests/page.test.mjs web/tests/firefox.test.mjs
