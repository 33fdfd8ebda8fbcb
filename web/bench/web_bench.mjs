// SPDX-License-Identifier: GPL-3.0-or-later
// Timings of the page in headless chromium at 1920 x 1080, opened from
// file://: a run of 60000 values at λ = 50000 (draw, tally, figures and plot),
// the plot alone, a pan and a zoom step of each chart, the time until the
// page can be used, and the marker plugin against uPlot's own points.
//
//   node web/bench/web_bench.mjs [REPETITIONS]   (after scripts/web.sh build)

import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { pathToFileURL } from "node:url";

import { Load, OpenBrowser, root, site } from "../tests/browser.mjs";

const repetitions = Number(process.argv[2] ?? 15);
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
// The median, and the fastest sample: on a shared machine the other
// processes' load shows in the median first.
const ms = (v) => `${median(v).toFixed(1).padStart(7)} ms (fastest ${Math.min(...v).toFixed(1)})`;

const browser = await OpenBrowser({ width: 1920, height: 1080 });
try {
    const page = await browser.page();

    // Time to usable: from the start of navigation to the form built and the
    // WebAssembly module ready, over fresh loads.
    const usable = [];
    for (let i = 0; i < Math.min(repetitions, 7); ++i) {
        await Load(page);
        usable.push(Number(await page.evaluate(() => document.documentElement.dataset.ready)));
    }

    const run = async (lambda, n) => page.evaluate(async ([l, count]) => {
        const set = (id, v) => (document.getElementById(id).value = v);
        set("SpinEdit1", String(count));
        set("SpinEdit2", String(l));
        set("SeedInput", "123456789");
        document.getElementById("RadioGroup1_0").checked = true;
        const t0 = performance.now();
        await window.velmarinePage.depart();
        return performance.now() - t0;
    }, [lambda, n]);

    console.log(`Page timings, headless chromium, 1920 x 1080, median of ${repetitions}`);
    const rows = [];
    for (const lambda of [49, 50000]) {
        const runs = [];
        for (let i = 0; i < Math.max(3, Math.floor(repetitions / 3)); ++i) runs.push(await run(lambda, 60000));
        const steps = await page.evaluate((count) => {
            const [values, tally] = window.velmarinePage.charts();
            const time = (f) => {
                const t = [];
                for (let i = 0; i < count; ++i) {
                    const t0 = performance.now();
                    f(i);
                    t.push(performance.now() - t0);
                }
                return t;
            };
            const centre = (c) => [c.u.bbox.width / devicePixelRatio / 2, c.u.bbox.height / devicePixelRatio / 2];
            const result = {
                plot: time(() => window.velmarinePage.fillCharts()),
            };
            for (const [name, c] of [["Chart1", values], ["Chart2", tally]]) {
                c.fit();
                result[`${name} pan`] = time((i) => c.panBy(i % 2 ? -7 : 7, i % 2 ? 3 : -3));
                const [x, y] = centre(c);
                result[`${name} zoom`] = time((i) => c.zoomAt(x, y, i % 2 ? 1 / 0.85 : 0.85));
                result[`${name} redraw`] = time(() => c.u.batch(() => c.u.redraw(false)));
                c.fit();
            }
            return result;
        }, repetitions);
        rows.push([lambda, runs, steps]);
        console.log(`\nlambda = ${lambda}, N = 60000`);
        console.log(`  run "oui" (draw, tally, figures, plot)  ${ms(runs)}`);
        console.log(`  plot of both charts (one frame)         ${ms(steps.plot)}`);
        for (const chart of ["Chart1", "Chart2"]) {
            console.log(`  ${chart} redraw                          ${ms(steps[`${chart} redraw`])}`);
            console.log(`  ${chart} pan step                        ${ms(steps[`${chart} pan`])}`);
            console.log(`  ${chart} zoom step                       ${ms(steps[`${chart} zoom`])}`);
        }
    }
    console.log(`\ntime to usable from file://             ${ms(usable)}`);

    // The marker plugin against uPlot's own points, 60000 markers at 960 x 960.
    await Load(page, pathToFileURL(join(root, "build/web-test/markers.html")).href);
    const markers = [];
    for (let i = 0; i < 3; ++i) markers.push(await page.evaluate(() => window.markerResult.time()));
    console.log(`\n60000 markers at 960 x 960, one redraw: uPlot's points ${ms(markers.map((m) => m.own))},` +
        ` stamped ${ms(markers.map((m) => m.stamped))}`);
} finally {
    await browser.close();
}

let total = 0;
let gzipped = 0;
console.log("\nSite files (build/web)");
for (const name of readdirSync(site).sort()) {
    const bytes = readFileSync(join(site, name));
    const z = gzipSync(bytes, { level: 9 }).length;
    total += bytes.length;
    gzipped += z;
    console.log(`  ${name.padEnd(16)} ${String(bytes.length).padStart(8)} bytes, ${String(z).padStart(7)} gzipped`);
}
console.log(`  ${"total".padEnd(16)} ${String(total).padStart(8)} bytes, ${String(gzipped).padStart(7)} gzipped`);
