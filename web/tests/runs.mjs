// SPDX-License-Identifier: GPL-3.0-or-later
// The seeded runs and the links to a run that the page's tests check against
// velmarine-run in every browser they drive, and how they read what the page
// shows: only through page.evaluate and page.click, which playwright-core and
// puppeteer-core spell alike.

import assert from "node:assert/strict";

import { root } from "./browser.mjs";
import { Reference, ReferenceLink } from "./reference.mjs";

// Boxes whose texts are durations, measured by whoever runs.
const kDurations = new Set(["Edit3", "Edit14"]);

// Box texts against the reference's, byte for byte: the figures are rounded
// from the run's exact sums and the curves computed in binary128 with the
// core's own exp and log, so that x86-64, arm64 and WebAssembly write the
// same digits.
export function AssertSameFigures(shown, want, what) {
    assert.deepEqual(shown, want, what);
}

export function WithoutDurations(boxes) {
    return Object.fromEntries(Object.entries(boxes).filter(([k]) => !kDurations.has(k)));
}

// Every box, the shown seed and the fit line as the page shows them.
export function Shown(page) {
    return page.evaluate(() => {
        const boxes = {};
        for (let b = 1; b <= 14; ++b) boxes[`Edit${b}`] = document.getElementById(`Edit${b}`).value;
        boxes.SeedShown = document.getElementById("SeedShown").value;
        return { boxes, fit: document.getElementById("FitLine").value };
    });
}

// What the charts show: each chart's x and seven series' points as plain
// arrays (null for a series without points), and their axes' ranges. They
// come as one JSON text, which WebDriver BiDi carries many times faster
// than an array of 60000 numbers.
export async function Charted(page) {
    return JSON.parse(await page.evaluate(() => JSON.stringify(window.velmarinePage.charts().map((c) => {
        const d = c.current();
        return { x: [...d.x], ys: d.ys.map((y) => (y ? [...y] : null)), ranges: c.ranges() };
    }))));
}

// The rows of a chart's copied data, after its caption line and its header.
export function DataRows(text) {
    return text.split("\n").slice(2).filter((l) => l !== "");
}

// Chart2's data as rows of value, tally, Poisson and normal counts, against
// the reference's copied tally: the chart holds each count unrounded, so
// written to 15 significant digits it must read as the copied text (toPrecision
// takes the larger of two equally near texts, as the copied data does).
export function AssertChartTally(chart, want, what) {
    const column = (...numbers) => numbers.map((n) => chart.ys[n - 2]).find((y) => y) ?? [];
    const [tally, poisson, gauss] = [column(2, 3), column(5, 7), column(6, 4)];
    const rows = chart.x.map((x, i) => [x, tally[i], poisson[i], gauss[i]]);
    const wanted = DataRows(want).map((l) => l.split("\t").map((v) => Number(v.replace(",", "."))));
    assert.equal(rows.length, wanted.length, `${what}: as many values`);
    for (let i = 0; i < rows.length; ++i) {
        assert.deepEqual(rows[i].slice(0, 2), wanted[i].slice(0, 2), `${what}: row ${i}`);
        for (let c = 2; c < 4; ++c)
            assert.equal(Number(rows[i][c].toPrecision(15)), wanted[i][c],
                `${what}: row ${i}: ${rows[i]} / ${wanted[i]}`);
    }
}

// Runs from the smallest to the largest λ and N, the seed's whole range.
export const kSeeded = [
    { lambda: 49, n: 1000, seed: 123456789 },
    { lambda: 2, n: 40, seed: 7 },
    { lambda: 700, n: 5000, seed: 4294967295 },
    { lambda: 9000, n: 2, seed: 0 },
    { lambda: 2500, n: 60000, seed: 7 },
    { lambda: 6400, n: 60000, seed: 2026 },
    { lambda: 50000, n: 60000, seed: 99 },
];

// The run on screen, a seeded run's, against velmarine-run's: every box but
// the durations, the fit line, and each chart's "Copier les données" from
// its menu (the page's clipboard must be readable).
export async function AssertSeededRun(page, run) {
    const shown = await Shown(page);
    const want = await Reference(root, { ...run, decimal: "," });
    AssertSameFigures(WithoutDurations(shown.boxes), WithoutDurations(want.boxes), want.source);
    assert.equal(shown.fit, want.fit);
    for (const id of kDurations) assert.match(shown.boxes[id], /^[0-9]+(,[0-9]+)?$/, `${id} is a duration`);
    for (const [chart, key] of [["Chart1", "values"], ["Chart2", "tally"]]) {
        await page.click(`#${chart} .u-over`, { button: "right" });
        await page.click("#CopyData");
        const copied = await page.evaluate(() => navigator.clipboard.readText());
        assert.equal(copied, want[key], `${chart}'s data`);
    }
}

// The form as a link fills it, and whether a run shows.
export const LinkForm = (p) => p.evaluate(() => {
    const value = (id) => document.getElementById(id).value;
    return { n: value("SpinEdit1"), lambda: value("SpinEdit2"), seed: value("SeedInput"),
        trace: document.getElementById("RadioGroup1_0").checked,
        animation: document.getElementById("AnimationSpeed").selectedIndex,
        de: value("RangeFrom"), a: value("RangeTo"), quantile: value("QuantileInput"),
        ran: value("Edit2").trim() !== "", hash: location.hash };
});

// Each link, the form it fills and the address the page then shows: the
// link's own run, written back by the layer's rules. The link's seed shows
// in "graine du tirage" (AssertLinkRun's boxes) and "graine imposée" stays
// empty, so that the next "Depart" draws a run of its own.
export const kLinks = [
    { fragment: "#lambda=49&n=1000&graine=123456789&trace=oui",
        form: { n: "1000", lambda: "49", seed: "", trace: true, animation: 0, de: "", a: "",
            quantile: "" } },
    { fragment: "#n=60000&graine=7&lambda=2500&trace=oui&de=2400&a=2550&quantile=0,9&lang=fr",
        form: { n: "60000", lambda: "2500", seed: "", trace: true, animation: 0, de: "2400", a: "2550",
            quantile: "0,9" },
        hash: "#lambda=2500&n=60000&graine=7&trace=oui&de=2400&a=2550&quantile=0%2C9&lang=fr" },
    { fragment: "#lambda=700&n=5000&graine=4294967295&trace=oui&animation=4",
        form: { n: "5000", lambda: "700", seed: "", trace: true, animation: 4, de: "", a: "",
            quantile: "" } },
    { fragment: "#lambda=9000&n=2&graine=0&trace=non",
        form: { n: "2", lambda: "9000", seed: "", trace: false, animation: 0, de: "", a: "",
            quantile: "" } },
    // A link that gives the seed alone runs the form's λ and N.
    { fragment: "#graine=77",
        form: { n: "1000", lambda: "49", seed: "", trace: false, animation: 0, de: "", a: "",
            quantile: "" },
        hash: "#lambda=49&n=1000&graine=77&trace=non" },
];

// The page just opened at a link of kLinks: the form the link fills, the
// address it then shows, and the figures and charts of velmarine-run --link.
export async function AssertLinkRun(page, link) {
    const form = await LinkForm(page);
    assert.deepEqual(form, { ...link.form, ran: true, hash: link.hash ?? link.fragment });
    const want = await ReferenceLink(root, `index.html${link.fragment}`, { decimal: "," });
    const shown = await Shown(page);
    AssertSameFigures(WithoutDurations(shown.boxes), WithoutDurations(want.boxes), want.source);
    assert.equal(shown.fit, link.form.trace ? want.fit : "");
    if (link.form.trace) {
        const [values, tally] = await Charted(page);
        assert.deepEqual(values.ys[0], DataRows(want.values).map((l) => Number(l.split("\t")[1])));
        AssertChartTally(tally, want.tally, "Chart2");
    }
    // The calculator reads the range and the quantile of the link.
    const lines = await page.evaluate(() =>
        ["RangeLine", "QuantileLine"].map((id) => document.getElementById(id).value));
    assert.deepEqual(lines.map((l) => l !== ""), [link.form.de !== "", link.form.quantile !== ""]);
}
