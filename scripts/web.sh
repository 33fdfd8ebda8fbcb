#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The web page.
#   bash scripts/web.sh build        builds the site into build/web/ and exits
#   bash scripts/web.sh [PORT]       builds it and serves it at http://127.0.0.1:PORT/
#                                    (8000 by default) until Ctrl+C
#   --debug, with either:            the page's script unminified, with its source map
# The built folder needs no server: open build/web/index.html from a USB key,
# or copy the folder to any web server.
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
port=8000
debug=()
for arg in "$@"; do
    case "$arg" in
        build) build_only=1 ;;
        --debug) debug=(--debug) ;;
        *) port="$arg" ;;
    esac
done
source scripts/deps.sh
velmarine_packages=()  # the page needs nothing of the desktop program
velmarine_install_deps "${velmarine_web_packages[@]}"

# emscripten's optimiser needs acorn, which Debian keeps outside node's own path.
export NODE_PATH=/usr/share/nodejs
# Boost.Math (for the goodness-of-fit test) is header-only: a folder that holds
# only Debian's Boost headers, so that no other host header reaches emscripten.
mkdir -p build/wasm-include
ln -sfn /usr/include/boost build/wasm-include/boost
launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
emcmake cmake -S . -B build/wasm -DCMAKE_BUILD_TYPE=Release \
    -DBoost_INCLUDE_DIR="$PWD/build/wasm-include" "${launcher[@]}" > build/wasm-configure.log
cmake --build build/wasm -j2 --target velmarine_wasm urn_digests_wasm

# The page's npm packages, as pinned in package-lock.json.
# A copy of the lock file in node_modules says which lock it was installed from.
if ! cmp -s web/package-lock.json web/node_modules/.velmarine-lock.json; then
    (cd web && npm ci --no-audit --no-fund && cp package-lock.json node_modules/.velmarine-lock.json)
fi
rm -rf build/web
node web/build.mjs "${debug[@]}" build/web build/wasm/web/wasm
echo "The page is in build/web/ (open build/web/index.html)"

[ "$build_only" = 1 ] && exit 0
echo "Serving it at http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
