#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The web page.
#   bash scripts/web.sh build        builds the site into build/web/ and exits
#   bash scripts/web.sh test-build   the same, and the test pages into build/web-test/
#   bash scripts/web.sh [PORT]       builds it and serves it at http://127.0.0.1:PORT/
#                                    (8000 by default) until Ctrl+C
#   --debug, with any of them:       the page's script unminified, with its source map
# The built folder needs no server: open build/web/index.html from a USB key,
# or copy the folder to any web server.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=""
debug=()
for arg in "$@"; do
    case "$arg" in
        --debug) debug=(--debug) ;;
        *) mode="$arg" ;;
    esac
done
source scripts/deps.sh
velmarine_packages=()  # the page needs nothing of the desktop program
velmarine_install_deps "${velmarine_web_packages[@]}"

# emscripten's optimiser needs acorn, which Debian keeps outside node's own path.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build/wasm -DCMAKE_BUILD_TYPE=Release \
    "$(velmarine_boost_only build/wasm-include)" "${velmarine_launcher[@]}" > build/wasm-configure.log
cmake --build build/wasm -j "$velmarine_jobs" --target velmarine_wasm urn_digests_wasm layer_ts

# The page's npm packages, as pinned in package-lock.json.
# A copy of the lock file in node_modules says which lock it was installed from.
if ! cmp -s web/package-lock.json web/node_modules/.velmarine-lock.json; then
    (cd web && npm ci --no-audit --no-fund && cp package-lock.json node_modules/.velmarine-lock.json)
fi
rm -rf build/web
test_pages=()
[ "$mode" = test-build ] && test_pages=(build/web-test)
node web/build.mjs "${debug[@]}" build/web build/wasm/web/wasm "${test_pages[@]}"
echo "The page is in build/web/ (open build/web/index.html)"

case "$mode" in build | test-build) exit 0 ;; esac
port="${mode:-8000}"
echo "Serving it at http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
