// SPDX-License-Identifier: GPL-3.0-or-later
// The page's WebAssembly module makes the same Poisson process as every
// other build: for each seeded run of tests/data/process_digests.txt, the
// arrivals of its first windows up to the budget, which the page's time line
// and "Écouter" read (VmWindowArrivals), digested as tools/process_digests
// digests them (tests/core/process_digest.h), equal that file to the digit.
//
//   node --test web/tests/process_digests.test.mjs   (after scripts/web.sh build)

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";

import { LoadBridge, web } from "./node_bridge.mjs";

const kBudget = 1_000_000;
const kThin = 0.3;

// FNV-1a 64 over bytes, in two 32-bit halves: the prime is 2^40 + 0x1b3.
class Fnv {
    hi = 0xcbf29ce4;
    lo = 0x84222325;
    add(byte) {
        const lo = (this.lo ^ byte) >>> 0;
        const product = lo * 0x1b3;
        this.lo = product % 4294967296;
        this.hi = (Math.imul(this.hi, 0x1b3) + Math.floor(product / 4294967296) + (lo << 8)) >>> 0;
    }
    text() {
        return this.hi.toString(16).padStart(8, "0") + this.lo.toString(16).padStart(8, "0");
    }
}

test("the page's module makes every seeded run's arrival times and colours as the reference digests", async () => {
    const bridge = await LoadBridge();
    const rows = readFileSync(join(web, "..", "tests/data/process_digests.txt"), "utf8").split("\n")
        .filter((l) => l !== "" && !l.startsWith("#"));
    assert.ok(rows.length >= 9);
    const differing = [];
    for (const row of rows) {
        const [lambda, n, seed] = row.split(" ");
        bridge.setInputs({ points: n, lambda, seed, traceAuto: true, speed: 0 });
        assert.ok(bridge.depart(), row);
        while (bridge.advance().next !== 2);
        const counts = bridge.series(1).y;
        assert.equal(counts.length, Number(n), row);
        const times = new Fnv();
        const colours = new Fnv();
        let windows = 0;
        let arrivals = 0;
        for (const count of counts) {
            if (windows > 0 && arrivals + count > kBudget) break;
            ++windows;
            const { x, y } = bridge.windowArrivals(windows, kThin);
            assert.equal(x.length, count, `${row}: window ${windows}`);
            arrivals += count;
            for (const byte of new Uint8Array(x.buffer, x.byteOffset, x.byteLength)) times.add(byte);
            for (const c of y) colours.add(c);
        }
        const got = `${lambda} ${n} ${seed} ${windows} ${arrivals} ${times.text()} ${colours.text()}`;
        if (got !== row) differing.push(`${got} (file: ${row})`);
    }
    assert.deepEqual(differing, []);
});
