// SPDX-License-Identifier: GPL-3.0-or-later
// The page's bridge (web/src/bridge.ts) over the page's WebAssembly module,
// built for node as the page's build builds it (build.mjs), for the tests
// that ask the module itself (after scripts/web.sh build).

import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";

import * as esbuild from "esbuild";

import { base85 } from "../wasm/embed.mjs";

export const web = join(dirname(fileURLToPath(import.meta.url)), "..");
const wasmDir = process.env.VELMARINE_WASM_DIR ?? join(web, "..", "build/wasm/web/wasm");

export async function LoadBridge() {
    const scratch = mkdtempSync(join(tmpdir(), "velmarine-bridge-"));
    try {
        const compressed = join(scratch, "velmarine.wasm.b85");
        writeFileSync(compressed, base85(gzipSync(readFileSync(join(wasmDir, "velmarine.wasm")))));
        const out = join(scratch, "bridge.mjs");
        await esbuild.build({
            entryPoints: [join(web, "src/bridge.ts")],
            outfile: out,
            bundle: true,
            format: "esm",
            platform: "node",
            target: [`node${process.versions.node.split(".")[0]}`],
            alias: {
                "velmarine-wasm-glue": join(wasmDir, "velmarine.js"),
                "velmarine-wasm-binary": compressed,
            },
            loader: { ".b85": "text" },
            logLevel: "warning",
        });
        const { Bridge } = await import(pathToFileURL(out).href);
        return await Bridge.load();
    } finally {
        rmSync(scratch, { recursive: true, force: true });
    }
}
