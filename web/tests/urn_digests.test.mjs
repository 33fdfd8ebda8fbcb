// SPDX-License-Identifier: GPL-3.0-or-later
// The WebAssembly core builds the same urns as the x86-64 and arm64 builds:
// its digests equal tests/data/urn_digests.txt at every mean up to 300 and at
// every 25th above (every mean with VELMARINE_URN_ALL=1).
//
//   node --test web/tests/urn_digests.test.mjs   (after scripts/web.sh build)

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

const root = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
const modulePath =
    process.env.VELMARINE_URN_MODULE ?? join(root, "build/wasm/web/wasm/urn_digests_wasm.js");

function ReadReference() {
    const byLambda = new Map();
    for (const line of readFileSync(join(root, "tests/data/urn_digests.txt"), "utf8").split("\n")) {
        if (line === "" || line.startsWith("#")) continue;
        const [lambda, m, first, last, runs] = line.split(" ");
        byLambda.set(Number(lambda), `${m} ${first} ${last} ${runs}`);
    }
    return byLambda;
}

test("WebAssembly urns equal the reference digests", async () => {
    const reference = ReadReference();
    assert.equal(reference.size, 50000);
    const wasm = await createRequire(import.meta.url)(modulePath)();
    const out = wasm._malloc(5 * 4);
    const all = process.env.VELMARINE_URN_ALL === "1";
    const differing = [];
    let checked = 0;
    const started = performance.now();
    for (let lambda = 1; lambda <= 50000; ++lambda) {
        if (!all && lambda > 300 && lambda % 25 !== 0) continue;
        assert.equal(wasm._UrnDigestAt(lambda, out), 0);
        const w = new Uint32Array(wasm.HEAPU8.buffer, out, 5);
        const runs = (BigInt(w[4]) << 32n) | BigInt(w[3]);
        const got = `${w[0]} ${w[1] | 0} ${w[2] | 0} ${runs.toString(16).padStart(16, "0")}`;
        if (got !== reference.get(lambda)) differing.push(`${lambda}: ${got} != ${reference.get(lambda)}`);
        ++checked;
    }
    wasm._free(out);
    const seconds = (performance.now() - started) / 1000;
    console.log(`# ${checked} means checked in ${seconds.toFixed(1)} s, ${differing.length} differ`);
    assert.deepEqual(differing.slice(0, 20), []);
});
