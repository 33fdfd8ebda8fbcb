// SPDX-License-Identifier: GPL-3.0-or-later
// This page against another build of it (an older commit's build/web),
// measured in turns on the same machine: a run of 60000 values from
// "Depart" to the fit line, "Tracé auto" on "oui" and on "non", and the plot
// of both charts, at λ = 49 and 50000; each build in a chromium of its own
// at 1920 x 1080, opened from file://, the two taking turns sample by sample
// so that the machine's load falls on both alike. With CORE set, both
// browsers run on that one processor (taskset), as a classroom laptop would.
// VELMARINE_BENCH_SITE names another folder for this build than build/web
// (a copy kept to measure a change against).
//
//   node web/bench/side_by_side.mjs OTHER_SITE [REPETITIONS] [CORE]

import { chmodSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

import { Load, OpenBrowser, site } from "../tests/browser.mjs";

const [otherSite, repetitionsArg, core] = process.argv.slice(2);
if (!otherSite) {
    console.error("usage: node web/bench/side_by_side.mjs OTHER_SITE [REPETITIONS] [CORE]");
    process.exit(2);
}
const repetitions = Number(repetitionsArg ?? 15);
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

// Chromium through taskset, when a processor is asked for: its child
// processes (the renderer) inherit the affinity.
const wrapperDir = mkdtempSync(join(tmpdir(), "velmarine-bench-"));
if (core !== undefined) {
    const wrapper = join(wrapperDir, "chromium");
    const chromium = process.env.VELMARINE_CHROMIUM ?? "/usr/bin/chromium";
    writeFileSync(wrapper, `#!/bin/sh\nexec taskset -c ${Number(core)} ${chromium} "$@"\n`);
    chmodSync(wrapper, 0o755);
    process.env.VELMARINE_CHROMIUM = wrapper;
}

// A run as "Depart" starts it, timed inside the page up to the end of its
// last step; and the plot of both charts from the completed run, as "Tracé"
// does after its clear (an older build plots over the shown charts).
const runIn = (page, lambda, plot) => page.evaluate(async ([l, p]) => {
    const set = (id, v) => (document.getElementById(id).value = v);
    set("SpinEdit1", "60000");
    set("SpinEdit2", String(l));
    set("SeedInput", "123456789");
    document.getElementById(p ? "RadioGroup1_0" : "RadioGroup1_1").checked = true;
    const t0 = performance.now();
    await window.velmarinePage.depart();
    return performance.now() - t0;
}, [lambda, plot]);
const plotIn = (page) => page.evaluate(() => {
    const p = window.velmarinePage;
    if (p.clearForPlot) p.clearForPlot();
    const t0 = performance.now();
    p.fillCharts();
    return performance.now() - t0;
});

const sides = [];
try {
    for (const [name, folder] of [["this build", resolve(process.env.VELMARINE_BENCH_SITE ?? site)], ["other", resolve(otherSite)]]) {
        const browser = await OpenBrowser({ width: 1920, height: 1080 });
        const page = await browser.page();
        await Load(page, pathToFileURL(join(folder, "index.html")).href);
        sides.push({ name, folder, browser, page });
    }
    console.log(`${sides[0].folder} side by side with ${resolve(otherSite)}, headless chromium, 1920 x 1080` +
        (core !== undefined ? `, both on processor ${core} (taskset)` : "") +
        `, ${repetitions} samples each, in turns`);
    for (const lambda of [49, 50000]) {
        for (const [label, sample] of [
            ['run "oui" (Depart to the fit line)', (p) => runIn(p, lambda, true)],
            ['run "non"', (p) => runIn(p, lambda, false)],
            ["plot of both charts", (p) => runIn(p, lambda, true).then(() => plotIn(p))],
        ]) {
            const times = sides.map(() => []);
            // One untimed sample each first: the engines compile the code.
            for (const s of sides) await sample(s.page);
            for (let i = 0; i < repetitions; ++i)
                for (const [k, s] of sides.entries()) times[k].push(await sample(s.page));
            const [mine, other] = times.map(median);
            console.log(`  lambda = ${String(lambda).padEnd(5)} ${label.padEnd(36)}` +
                ` ${mine.toFixed(1).padStart(7)} ms against ${other.toFixed(1).padStart(7)} ms:` +
                ` ${(mine / other).toFixed(2)}x`);
        }
    }
} finally {
    for (const s of sides) await s.browser.close();
    rmSync(wrapperDir, { recursive: true, force: true });
}
