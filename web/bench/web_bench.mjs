// SPDX-License-Identifier: GPL-3.0-or-later
// Timings of the page in headless chromium at 1920 x 1080, opened from
// file://: a run of 60000 values at λ = 50000 (draw, tally, figures and plot),
// the plot alone, a pan and a zoom step of each chart, the time until the
// page can be used, the live run's frames at "1000 par s" and a live run "au
// plus vite" beside the plain run, the "Processus" view's opening and its
// time line's zoom and pan steps, the "Classe" view's draw of 30 and of
// 1000 pupils, and the marker plugin against uPlot's own points.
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
            // prepare, untimed, before each sample.
            const time = (f, prepare = () => {}) => {
                const t = [];
                for (let i = 0; i < count; ++i) {
                    prepare();
                    const t0 = performance.now();
                    f(i);
                    t.push(performance.now() - t0);
                }
                return t;
            };
            const centre = (c) => [c.u.bbox.width / devicePixelRatio / 2, c.u.bbox.height / devicePixelRatio / 2];
            const result = {
                // "Tracé" cleared the charts and let the page paint; then the plot.
                plot: time(() => window.velmarinePage.fillCharts(),
                    () => window.velmarinePage.clearForPlot()),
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
        // The process view on that run: its opening frame (the time line on
        // its first windows), the whole view (with its lines and charts), the
        // view made anew for another p,
        // and a zoom and a pan step of the line, on its first windows and
        // at its widest (as many windows as its budget of arrivals allows).
        const process = await page.evaluate((count) => {
            const part = window.velmarinePage.process;
            const time = (f, prepare = () => {}) => {
                const t = [];
                for (let i = 0; i < count; ++i) {
                    prepare();
                    const t0 = performance.now();
                    f(i);
                    t.push(performance.now() - t0);
                }
                return t;
            };
            const result = {
                open: time(() => part.show(), () => part.hide()),
                whole: time(() => {
                    part.show();
                    part.refresh();
                }, () => part.hide()),
            };
            // The view made anew, as a new p asks (the same settings again cost nothing).
            part.show();
            result.anew = time((i) => {
                part.thin.value = i % 2 ? "0,4" : "0,5";
                part.refresh();
            });
            const width = part.line.clientWidth;
            const step = (name) => {
                result[`${name} zoom`] = time((i) => {
                    part.zoomAt(width / 2, i % 2 ? 1 / 0.85 : 0.85);
                    part.drawLine();
                });
                result[`${name} pan`] = time((i) => {
                    part.panBy(i % 2 ? -7 : 7);
                    part.drawLine();
                });
            };
            step("first windows");
            for (let i = 0; i < 200; ++i) part.zoomAt(width / 2, 0.5);
            part.drawLine();
            result.widest = `${part.picture.from.toFixed(0)}..${part.picture.to.toFixed(0)}, ${part.picture.arrivals} arrivals`;
            step("widest");
            part.hide();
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
        console.log(`  Processus: opening frame (time line)    ${ms(process.open)}`);
        console.log(`  Processus: whole view (lines, charts)   ${ms(process.whole)}`);
        console.log(`  Processus: made anew for a new p        ${ms(process.anew)}`);
        for (const at of ["first windows", "widest"]) {
            if (at === "widest") console.log(`  Processus at its widest: ${process.widest}`);
            console.log(`    time line zoom step, ${at.padEnd(13)}  ${ms(process[`${at} zoom`])}`);
            console.log(`    time line pan step, ${at.padEnd(13)}   ${ms(process[`${at} pan`])}`);
        }
    }
    // The class view: M pupils of N = 60000 values at λ = 50000 drawn in
    // steps between frames, from "Tirer la classe" to its view, and the
    // longest the page was held by one batch of steps.
    for (const pupils of [30, 1000]) {
        const times = [], held = [];
        for (let i = 0; i < Math.max(3, Math.floor(repetitions / 5)); ++i) {
            const r = await page.evaluate(async (m) => {
                const set = (id, v) => (document.getElementById(id).value = v);
                set("SpinEdit1", "60000");
                set("SpinEdit2", "50000");
                const part = window.velmarinePage.classPart;
                if (!part.shown) part.panel.show();
                set("ClassCode", "ABC");
                set("ClassPupils", String(m));
                set("PupilNumber", "");
                await part.draw();
                return [part.lastDrawMs, part.longestStepMs];
            }, pupils);
            times.push(r[0]);
            held.push(r[1]);
        }
        console.log(`\nClasse, ${pupils} pupils, λ = 50000, N = 60000`);
        console.log(`  draw to view                            ${ms(times)}`);
        console.log(`  longest batch of steps                  ${ms(held)}`);
    }
    await page.evaluate(() => window.velmarinePage.classPart.panel.hide());

    console.log(`\ntime to usable from file://             ${ms(usable)}`);

    // The live run. Its frames at "1000 par s" over a whole run of 60000
    // values (a minute): the work of each frame (the layer's frame, the
    // charts and the boxes), the time between frames, over the whole run and
    // over its last seconds, when Chart1 holds most of its points; then the
    // layer's frame alone (its figures, tally and curves), taken again while
    // the run is paused near its end.
    const speedIndex = { non: 0, "1000 par s": 3, "au plus vite": 4 };
    const animated = (lambda, n, speed) => page.evaluate(async ([l, count, index]) => {
        const set = (id, v) => (document.getElementById(id).value = v);
        set("SpinEdit1", String(count));
        set("SpinEdit2", String(l));
        set("SeedInput", "123456789");
        document.getElementById("RadioGroup1_0").checked = true;
        document.getElementById("AnimationSpeed").selectedIndex = index;
        const t0 = performance.now();
        const done = window.velmarinePage.depart();
        return index === 3 ? 0 : (await done, performance.now() - t0);
    }, [lambda, n, speed]);
    const max = (v) => `${Math.max(...v).toFixed(1)} ms`;
    // The 99th percentile: a frame or two of a minute's run can meet the
    // garbage collector or another process.
    const p99 = (v) => `${[...v].sort((a, b) => a - b)[Math.floor(0.99 * (v.length - 1))].toFixed(1)} ms`;
    console.log('\nLive run at "1000 par s", N = 60000 (a minute each)');
    for (const lambda of [49, 50000]) {
        await page.evaluate(() => {
            window.velmarinePage.frameTimes.length = 0;
            window.velmarinePage.frameIntervals.length = 0;
        });
        await animated(lambda, 60000, speedIndex["1000 par s"]);
        await page.waitForFunction(() => window.velmarinePage.charts()[0].current().x.length >= 59000,
            null, { timeout: 180000, polling: 500 });
        const f = await page.evaluate(() => {
            const p = window.velmarinePage;
            document.getElementById("ButtonPause").click();
            const result = { work: [...p.frameTimes], between: [...p.frameIntervals],
                shown: p.charts()[0].current().x.length };
            const layer = [];
            for (let i = 0; i < 30; ++i) {
                const t0 = performance.now();
                p.bridge.liveFrameAgain();
                layer.push(performance.now() - t0);
            }
            result.layer = layer;
            document.getElementById("Button2Fin").click();
            return result;
        });
        await page.waitForFunction(() => !document.documentElement.dataset.busy);
        const last = (v) => v.slice(-240);
        console.log(`  lambda = ${lambda}, ${f.work.length} frames up to ${f.shown} values`);
        console.log(`    work per frame, whole run      ${ms(f.work)}, 99th percentile ${p99(f.work)}, max ${max(f.work)}`);
        console.log(`    work per frame, last 4 s       ${ms(last(f.work))}, max ${max(last(f.work))}`);
        console.log(`    between frames, whole run      ${ms(f.between)}, max ${max(f.between)}`);
        console.log(`    between frames, last 4 s       ${ms(last(f.between))}, max ${max(last(f.between))}`);
        console.log(`    the layer's frame alone        ${ms(f.layer)}`);
    }

    // An animated run at "au plus vite" against the plain run, both plotted,
    // and the animated run's frames: their number and their work.
    const runs = Math.max(3, Math.floor(repetitions / 3));
    console.log(`\nA run of 60000 values, "Tracé auto" oui, median of ${runs}`);
    for (const lambda of [49, 50000]) {
        const plain = [];
        const fastest = [];
        const frames = [];
        const work = [];
        for (let i = 0; i < runs; ++i) {
            plain.push(await animated(lambda, 60000, speedIndex.non));
            await page.evaluate(() => (window.velmarinePage.frameTimes.length = 0));
            fastest.push(await animated(lambda, 60000, speedIndex["au plus vite"]));
            const f = await page.evaluate(() => [...window.velmarinePage.frameTimes]);
            frames.push(f.length);
            work.push(...f);
        }
        console.log(`  lambda = ${String(lambda).padEnd(5)} plain ${ms(plain)}   au plus vite ${ms(fastest)}` +
            ` (goal 1500 ms), ${median(frames)} frames, work per frame ${ms(work)}, max ${max(work)}`);
    }
    await page.evaluate(() => (document.getElementById("AnimationSpeed").selectedIndex = 0));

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
