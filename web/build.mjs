// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the site: one classic script with the WebAssembly module embedded
// (file:// allows neither ES modules nor fetching the .wasm), its style sheet,
// the icon and index.html, into the folder given as the first argument.
//
//   node build.mjs [--debug] OUTPUT_DIR WASM_DIR [TEST_DIR]
//
// With TEST_DIR it also builds there the marker test page (tests/markers_page.ts).
// With --debug the script is left unminified, with a source map beside it
// (velmarine.js.map) that the browser's developer tools read.

import { copyFileSync, mkdirSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

import * as esbuild from "esbuild";

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const debug = args.includes("--debug");
const [outDir, wasmDir, testDir] = args.filter((a) => a !== "--debug").map((p) => resolve(p));
if (!outDir || !wasmDir) {
    console.error("usage: node build.mjs [--debug] OUTPUT_DIR WASM_DIR [TEST_DIR]");
    process.exit(2);
}
mkdirSync(outDir, { recursive: true });

await esbuild.build({
    entryPoints: { velmarine: join(here, "src/main.ts") },
    outdir: outDir,
    bundle: true,
    minify: !debug,
    sourcemap: debug,
    format: "iife",
    target: ["es2020"],
    platform: "browser",
    legalComments: "eof",
    loader: { ".wasm": "binary" },
    alias: {
        "velmarine-wasm-glue": join(wasmDir, "velmarine.js"),
        "velmarine-wasm-binary": join(wasmDir, "velmarine.wasm"),
    },
    logLevel: "warning",
});
copyFileSync(join(here, "index.html"), join(outDir, "index.html"));
// The program's icon, for the browser's tab.
copyFileSync(join(here, "../data/velmarine.svg"), join(outDir, "velmarine.svg"));

if (testDir) {
    mkdirSync(testDir, { recursive: true });
    await esbuild.build({
        entryPoints: { markers: join(here, "tests/markers_page.ts") },
        outdir: testDir,
        bundle: true,
        format: "iife",
        target: ["es2020"],
        inject: [],
        logLevel: "warning",
    });
    await esbuild.build({
        entryPoints: { markers: join(here, "node_modules/uplot/dist/uPlot.min.css") },
        outdir: testDir,
        bundle: true,
        logLevel: "warning",
    });
    copyFileSync(join(here, "tests/markers.html"), join(testDir, "markers.html"));
}
