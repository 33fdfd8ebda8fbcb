// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the site: one classic script with the WebAssembly module embedded
// (file:// allows neither ES modules nor fetching the .wasm), gzip-compressed
// before it is written in base64, which the page inflates as it starts (a
// compressed module written in base64 weighs a quarter less on the wire
// than the module in base64 compressed by the server), its style sheet,
// the icon and index.html, into the folder given as the first argument; and
// what makes it installable over http(s): the web app manifest, its icons
// drawn from the SVG icon by rsvg-convert, and the service worker sw.js that
// keeps the site's files for offline use.
//
// First it writes the page's generated modules (web/src/generated/, not kept
// in the repository): layer.ts, the presentation layer's names and numbers,
// by the module's tool layer_ts (tools/layer_ts.cpp), and exports.ts, the
// module's exports as binding.cpp declares them, after checking that the
// built module exports exactly those (wasm/exports.mjs).
//
//   node build.mjs [--debug] OUTPUT_DIR WASM_DIR [TEST_DIR]
//
// With TEST_DIR it also builds there the marker test page (tests/markers_page.ts).
// With --debug the script is left unminified, with a source map beside it
// (velmarine.js.map) that the browser's developer tools read.

import { spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

import * as esbuild from "esbuild";

import { base85 } from "./wasm/embed.mjs";
import { comparedWithModule, declaredExports, exportsModule } from "./wasm/exports.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const debug = args.includes("--debug");
const [outDir, wasmDir, testDir] = args.filter((a) => a !== "--debug").map((p) => resolve(p));
if (!outDir || !wasmDir) {
    console.error("usage: node build.mjs [--debug] OUTPUT_DIR WASM_DIR [TEST_DIR]");
    process.exit(2);
}
mkdirSync(outDir, { recursive: true });

// A generated module, written only when its text changed.
const generated = join(here, "src/generated");
mkdirSync(generated, { recursive: true });
function writeGenerated(name, text) {
    const path = join(generated, name);
    let old = null;
    try {
        old = readFileSync(path, "utf8");
    } catch {
        // not written yet
    }
    if (old !== text) writeFileSync(path, text);
}
const layer = spawnSync(process.execPath, [join(wasmDir, "layer_ts.js")], { encoding: "utf8" });
if (layer.error || layer.status !== 0) {
    console.error(`${join(wasmDir, "layer_ts.js")} failed:`, layer.error?.message ?? layer.stderr);
    process.exit(1);
}
writeGenerated("layer.ts", layer.stdout);
const declared = declaredExports(join(here, "wasm/binding.cpp"));
const { undeclared, missing } = await comparedWithModule(declared, join(wasmDir, "velmarine.js"),
    readFileSync(join(wasmDir, "velmarine.wasm")));
if (undeclared.length > 0 || missing.length > 0) {
    console.error("The built module's exports and web/wasm/binding.cpp's EMSCRIPTEN_KEEPALIVE " +
        "functions differ (is the module built from this binding.cpp?)");
    if (undeclared.length > 0) console.error(`  exported, not read as declared: ${undeclared.join(", ")}`);
    if (missing.length > 0) console.error(`  declared, not exported: ${missing.join(", ")}`);
    process.exit(1);
}
writeGenerated("exports.ts", exportsModule(declared));

// The module compressed and written in base 85 (wasm/embed.mjs), beside
// nothing of the site: esbuild embeds it from there as a string.
const scratch = mkdtempSync(join(tmpdir(), "velmarine-build-"));
const compressedWasm = join(scratch, "velmarine.wasm.b85");
// zopfli writes the same gzip format a few per cent smaller than zlib's best.
const zopfli = spawnSync("zopfli", ["--gzip", "-c", join(wasmDir, "velmarine.wasm")],
    { maxBuffer: 64 * 1024 * 1024 });
if (zopfli.error || zopfli.status !== 0) {
    console.error("zopfli could not compress the module (Debian's zopfli)", zopfli.error?.message ?? "");
    process.exit(1);
}
writeFileSync(compressedWasm, base85(zopfli.stdout));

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
    alias: {
        "velmarine-wasm-glue": join(wasmDir, "velmarine.js"),
        "velmarine-wasm-binary": compressedWasm,
    },
    loader: { ".b85": "text" },
    logLevel: "warning",
});
rmSync(scratch, { recursive: true, force: true });
copyFileSync(join(here, "index.html"), join(outDir, "index.html"));
// The program's icon, for the browser's tab.
const icon = join(here, "../data/velmarine.svg");
copyFileSync(icon, join(outDir, "velmarine.svg"));

// The icons of the installed page, from the same drawing: the manifest's two
// sizes, and the one iOS puts on the home screen (on white, as iOS fills
// transparent corners with black).
function Png(size, name, background = null) {
    const options = ["--width", String(size), "--height", String(size), "--output", join(outDir, name)];
    if (background) options.push("--background-color", background);
    const result = spawnSync("rsvg-convert", [...options, icon], { stdio: ["ignore", "inherit", "inherit"] });
    if (result.error || result.status !== 0) {
        console.error(`rsvg-convert could not draw ${name} (Debian's librsvg2-bin)`,
            result.error?.message ?? "");
        process.exit(1);
    }
    // The drawing as rsvg-convert writes it is a quarter larger than it need
    // be; optipng packs it again, losing nothing.
    const packed = spawnSync("optipng", ["-quiet", "-o2", "-strip", "all", join(outDir, name)],
        { stdio: ["ignore", "inherit", "inherit"] });
    if (packed.error || packed.status !== 0) {
        console.error(`optipng could not pack ${name} (Debian's optipng)`, packed.error?.message ?? "");
        process.exit(1);
    }
    return { src: name, sizes: `${size}x${size}`, type: "image/png" };
}
const icons = [Png(192, "velmarine-192.png"), Png(512, "velmarine-512.png")];
Png(180, "apple-touch-icon.png", "#ffffff");

// The manifest takes the page's description and language from index.html;
// its colours are the page's white.
const html = readFileSync(join(here, "index.html"), "utf8");
const description = /<meta name="description" content="([^"]*)">/.exec(html)?.[1];
const lang = /<html lang="([^"]*)"/.exec(html)?.[1];
if (!description || !lang) {
    console.error("index.html has lost its description or its language");
    process.exit(1);
}
writeFileSync(join(outDir, "manifest.webmanifest"), `${JSON.stringify({
    name: "Velmarine",
    short_name: "Velmarine",
    description,
    lang,
    start_url: ".",
    scope: ".",
    display: "standalone",
    theme_color: "#ffffff",
    background_color: "#ffffff",
    icons,
}, null, 2)}\n`);

// The service worker, last: it precaches every other file of the site under
// a cache named after their contents, so that any change to the site is a
// new worker, which replaces the old cache.
const files = readdirSync(outDir).filter((f) => f !== "sw.js").sort();
const hash = createHash("sha256");
for (const f of files) {
    const bytes = readFileSync(join(outDir, f));
    hash.update(`${f}\0${bytes.length}\0`).update(bytes);
}
await esbuild.build({
    entryPoints: [join(here, "sw.js")],
    outfile: join(outDir, "sw.js"),
    minify: !debug,
    target: ["es2020"],
    platform: "browser",
    define: {
        VELMARINE_VERSION: JSON.stringify(hash.digest("hex").slice(0, 16)),
        VELMARINE_FILES: JSON.stringify(files),
    },
    logLevel: "warning",
});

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
