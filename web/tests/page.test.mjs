// SPDX-License-Identifier: GPL-3.0-or-later
// The page in a real headless chromium, opened from file://: its start state,
// seeded runs against the command line (or the presentation layer), bad input,
// "Tracé", "Fin", the charts' colours, the menu's data, no request outside
// the site, and an accessibility check.
//
//   node --test web/tests/page.test.mjs   (after scripts/web.sh build)

import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { readFileSync, readdirSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { Load, OpenBrowser, Run, Shown, root, site } from "./browser.mjs";
import { CommandLine, Reference, ReferenceTable } from "./reference.mjs";

console.log(`# reference: ${CommandLine(root) ?? "the presentation layer's WebAssembly module under node"}`);

// Boxes whose texts are durations, measured by whoever runs.
const kDurations = new Set(["Edit3", "Edit14"]);

// Box texts against the reference's, byte for byte: the figures are rounded
// from the run's exact sums and the curves computed in binary128 with the
// core's own exp and log, so that x86-64, arm64 and WebAssembly write the
// same digits.
function AssertSameFigures(shown, want, what) {
    assert.deepEqual(shown, want, what);
}

function WithoutDurations(boxes) {
    return Object.fromEntries(Object.entries(boxes).filter(([k]) => !kDurations.has(k)));
}

// Pixels of each colour inside a chart's plot area, read from its canvas.
function PlotColours(page, chartId, colours) {
    return page.evaluate(
        ([id, wanted]) => {
            const figure = document.getElementById(id);
            const canvas = figure.querySelector("canvas");
            const over = figure.querySelector(".u-over").getBoundingClientRect();
            const c = canvas.getBoundingClientRect();
            const ratio = canvas.width / c.width;
            const x = Math.round((over.left - c.left) * ratio);
            const y = Math.round((over.top - c.top) * ratio);
            const w = Math.round(over.width * ratio);
            const h = Math.round(over.height * ratio);
            const data = canvas.getContext("2d").getImageData(x, y, w, h).data;
            const counts = {};
            for (const [name, [r, g, b, near = 8]] of Object.entries(wanted)) {
                let n = 0;
                for (let i = 0; i < data.length; i += 4)
                    if (data[i + 3] > 240 && Math.abs(data[i] - r) < near &&
                        Math.abs(data[i + 1] - g) < near && Math.abs(data[i + 2] - b) < near) ++n;
                counts[name] = n;
            }
            return counts;
        },
        [chartId, colours],
    );
}

// What the charts show: each chart's x and seven series' points as plain
// arrays (null for a series without points), and their axes' ranges.
function Charted(page) {
    return page.evaluate(() => window.velmarinePage.charts().map((c) => {
        const d = c.current();
        return { x: [...d.x], ys: d.ys.map((y) => (y ? [...y] : null)), ranges: c.ranges() };
    }));
}

// Chart2's data as rows of value, tally, Poisson and normal counts, against
// the reference's copied tally: the chart holds each count unrounded, so
// written to 15 significant digits it must read as the copied text (toPrecision
// takes the larger of two equally near texts, as the copied data does).
function AssertChartTally(chart, want, what) {
    const column = (...numbers) => numbers.map((n) => chart.ys[n - 2]).find((y) => y) ?? [];
    const [tally, poisson, gauss] = [column(2, 3), column(5, 7), column(6, 4)];
    const rows = chart.x.map((x, i) => [x, tally[i], poisson[i], gauss[i]]);
    const wanted = want.split("\n").slice(1).filter((l) => l !== "")
        .map((l) => l.split("\t").map((v) => Number(v.replace(",", "."))));
    assert.equal(rows.length, wanted.length, `${what}: as many values`);
    for (let i = 0; i < rows.length; ++i) {
        assert.deepEqual(rows[i].slice(0, 2), wanted[i].slice(0, 2), `${what}: row ${i}`);
        for (let c = 2; c < 4; ++c)
            assert.equal(Number(rows[i][c].toPrecision(15)), wanted[i][c],
                `${what}: row ${i}: ${rows[i]} / ${wanted[i]}`);
    }
}

// Starts a run with the Animation box at speed (its item index); an animated
// one, clicks the buttons of act in the page as soon as it is in progress,
// before its first frame.
function StartAnimated(page, { lambda, n, seed, plot = true }, speed, act = "") {
    return page.evaluate(async ([l, count, s, p, index, actions]) => {
        const set = (id, v) => (document.getElementById(id).value = v);
        set("SpinEdit1", String(count));
        set("SpinEdit2", String(l));
        set("SeedInput", String(s));
        document.getElementById(p ? "RadioGroup1_0" : "RadioGroup1_1").checked = true;
        const box = document.getElementById("AnimationSpeed");
        box.selectedIndex = index;
        box.dispatchEvent(new Event("change"));
        const pause = document.getElementById("ButtonPause");
        const started = new Promise((resolve) => {
            const watch = new MutationObserver(() => {
                if (pause.disabled) return;
                watch.disconnect();
                for (const id of actions) document.getElementById(id).click();
                resolve();
            });
            watch.observe(pause, { attributes: true, attributeFilter: ["disabled"] });
        });
        document.getElementById("Button1Depart").click();
        if (index !== 0) await started;
    }, [lambda, n, seed, plot, speed, act === "" ? [] : act.split(" ")]);
}

// The values a paused live run shows, once its frame is drawn: Chart1's
// points, the four boxes that follow it, and Chart2.
async function LiveState(page) {
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() =>
        requestAnimationFrame(resolve))));
    return page.evaluate(() => {
        const [values, tally] = window.velmarinePage.charts();
        const d = values.current();
        const box = (id) => document.getElementById(id).value;
        const t = tally.current();
        return { x: [...d.x], y: [...d.ys[0]], boxes: { Edit2: box("Edit2"), Edit4: box("Edit4"),
            Edit6: box("Edit6"), Edit7: box("Edit7") }, pause: document.getElementById("ButtonPause").textContent,
            busy: document.documentElement.dataset.busy === "1",
            tally: { x: [...t.x], ys: t.ys.map((y) => (y ? [...y] : null)) },
            valuesRange: values.ranges().x };
    });
}

const kSpeeds = ["non", "10 par s", "100 par s", "1000 par s", "au plus vite"];

const kRed = [255, 0, 0];
const kBlue = [0, 0, 255];
const kLime = [0, 255, 0];
// The Poisson markers' one-pixel outline is antialiased: yellowish is enough.
const kYellow = [255, 255, 0, 90];

describe("the page from file://, in French", () => {
    let browser;
    let page;
    before(async () => {
        browser = await OpenBrowser({ locale: "fr-FR" });
        await browser.context.grantPermissions(["clipboard-read", "clipboard-write"]);
        page = await browser.page();
        await Load(page);
    });
    after(async () => {
        assert.deepEqual(browser.outside, [], "no request leaves the site");
        assert.deepEqual(browser.errors, [], "no error in the page");
        await browser.close();
    });

    test("start state of every control", async () => {
        const state = await page.evaluate(() => {
            const value = (id) => document.getElementById(id)?.value ?? null;
            const labelFor = (id) => document.querySelector(`label[for="${id}"]`)?.textContent ?? null;
            const boxes = {};
            for (let b = 1; b <= 14; ++b) boxes[`Edit${b}`] = value(`Edit${b}`);
            const radios = [...document.querySelectorAll("#RadioGroup1 input[type=radio]")];
            return {
                lang: document.documentElement.lang,
                boxes,
                spins: [value("SpinEdit1"), value("SpinEdit2")],
                spinLabels: [labelFor("SpinEdit1"), labelFor("SpinEdit2")],
                seeds: [value("SeedInput"), value("SeedShown")],
                seedLabels: [labelFor("SeedInput"), labelFor("SeedShown")],
                radios: radios.map((r) => [labelFor(r.id), r.checked]),
                group: document.querySelector("#RadioGroup1 legend").textContent,
                buttons: ["Button1Depart", "Button2Fin", "Button3Trace"].map((id) => {
                    const b = document.getElementById(id);
                    return [b.textContent, b.hidden];
                }),
                everyInputLabelled: [...document.querySelectorAll("input")].every(
                    (i) => document.querySelector(`label[for="${i.id}"]`) !== null),
                titles: [...document.querySelectorAll(".chart .title")].map((t) => t.textContent),
                fit: value("FitLine"),
                tips: ["SpinEdit1", "SpinEdit2", "SeedInput", "Edit2"].map(
                    (id) => document.getElementById(id).title),
                charts: ["Chart1", "Chart2", "FitLine"].map((id) => !!document.getElementById(id)),
                focused: document.activeElement?.id,
            };
        });
        assert.equal(state.lang, "fr");
        assert.deepEqual(state.boxes, {
            Edit1: "", Edit2: "", Edit3: "", Edit4: "", Edit5: "", Edit6: "Min", Edit7: "Max",
            Edit8: "largeur", Edit9: "mini nb alea autorisé", Edit10: "maxi nb alea autorisé",
            Edit11: "", Edit12: "", Edit13: "", Edit14: "",
        });
        assert.deepEqual(state.spins, ["1000", "49"]);
        assert.deepEqual(state.spinLabels, ["nb de points demandés", "Moyenne"]);
        assert.deepEqual(state.seeds, ["", ""]);
        assert.deepEqual(state.seedLabels, ["graine imposée", "graine du tirage"]);
        assert.deepEqual(state.radios, [["oui", false], ["non", true]]);
        assert.equal(state.group, "Tracé auto");
        assert.deepEqual(state.buttons, [["Depart", false], ["Fin", false], ["Tracé", true]]);
        assert.ok(state.everyInputLabelled);
        assert.deepEqual(state.titles, ["Liste des valeurs",
            "Diagramme en batons des valeurs obtenues par le tirage aléatoire"]);
        assert.equal(state.fit, "");
        assert.deepEqual(state.tips, [
            "Nombre de valeurs à tirer, de 2 à 60000",
            "Moyenne λ de la loi de Poisson à simuler, de 1 à 50000",
            "Graine du générateur, de 0 à 4294967295 ; vide : une graine nouvelle à chaque tirage",
            "Moyenne des valeurs tirées",
        ]);
        assert.deepEqual(state.charts, [true, true, true]);
        assert.equal(state.focused, "Button1Depart");
        // The calculator: empty, and its bounds disabled until a run is plotted.
        const calculator = await page.evaluate(() => ["RangeFrom", "RangeTo", "QuantileInput"].map(
            (id) => {
                const e = document.getElementById(id);
                return [document.querySelector(`label[for="${id}"]`)?.textContent, e.value, e.disabled];
            }).concat(["RangeLine", "QuantileLine"].map((id) => [id, document.getElementById(id).value])));
        assert.deepEqual(calculator, [["de", "", true], ["à", "", true], ["quantile", "", false],
            ["RangeLine", ""], ["QuantileLine", ""]]);
    });

    test("Tab goes through the controls in the window's order", async () => {
        await page.focus("#Edit1");
        const order = ["Edit1"];
        for (let i = 0; i < 24; ++i) {
            await page.keyboard.press("Tab");
            order.push(await page.evaluate(() => document.activeElement.id));
        }
        // The window's order; a radio group is one stop, its checked choice;
        // the charts come after the controls.
        assert.deepEqual(order, ["Edit1", "SpinEdit1", "SpinEdit2", "Button1Depart", "Button2Fin",
            "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "Edit9", "Edit10",
            "Edit13", "RadioGroup1_1", "Edit11", "Edit12", "Edit14", "SeedInput", "SeedShown",
            "QuantileInput", "AnimationSpeed", "Chart1", "Chart2"]);
    });

    test("controls at their designed places from 812 px wide", async () => {
        const places = await page.evaluate(() =>
            ["Button1Depart", "Button2Fin", "RadioGroup1", "SpinEdit1", "Edit1", "Edit9", "Edit14",
                "SeedInput", "SeedShown"].map((id) => {
                const e = document.getElementById(id);
                const box = (e.closest(".spin") ?? e).getBoundingClientRect();
                return [id, Math.round(box.left), Math.round(box.top), Math.round(box.width)];
            }));
        assert.deepEqual(places, [
            ["Button1Depart", 187, 3, 75], ["Button2Fin", 263, 3, 75], ["RadioGroup1", 72, 0, 111],
            ["SpinEdit1", 130, 32, 69], ["Edit1", 515, 12, 48], ["Edit9", 169, 75, 40],
            ["Edit14", 406, 13, 69], ["SeedInput", 636, 12, 80], ["SeedShown", 636, 52, 80],
        ]);
        const calculator = await page.evaluate(() =>
            ["RangeFrom", "RangeTo", "QuantileInput", "LabelRangeFrom", "LabelQuantileInput"].map((id) => {
                const box = document.getElementById(id).getBoundingClientRect();
                return [id, Math.round(box.left), Math.round(box.top)];
            }));
        assert.deepEqual(calculator, [["RangeFrom", 519, 75], ["RangeTo", 587, 75],
            ["QuantileInput", 691, 75], ["LabelRangeFrom", 505, 78], ["LabelQuantileInput", 643, 78]]);
        const charts = await page.evaluate(() => ["Chart1", "Chart2"].map((id) => {
            const r = document.getElementById(id).getBoundingClientRect();
            return [r.top, r.bottom, r.right];
        }));
        assert.deepEqual(charts.map((c) => c[0]), [101, 101]);
        assert.deepEqual(charts.map((c) => c[1]), [800, 800], "the charts reach the bottom");
        assert.equal(charts[1][2], 1280, "Chart2 reaches the right edge");
    });

    const kSeeded = [
        { lambda: 49, n: 1000, seed: 123456789 },
        { lambda: 2, n: 40, seed: 7 },
        { lambda: 700, n: 5000, seed: 4294967295 },
        { lambda: 9000, n: 2, seed: 0 },
        { lambda: 2500, n: 60000, seed: 7 },
        { lambda: 6400, n: 60000, seed: 2026 },
        { lambda: 50000, n: 60000, seed: 99 },
    ];
    for (const run of kSeeded) {
        test(`seeded run λ=${run.lambda} N=${run.n} seed ${run.seed} equals the reference`, async () => {
            await Run(page, run);
            const shown = await Shown(page);
            const want = await Reference(root, { ...run, decimal: "," });
            assert.deepEqual(WithoutDurations(shown.boxes), WithoutDurations(want.boxes), want.source);
            assert.equal(shown.fit, want.fit);
            for (const id of ["Edit3", "Edit14"])
                assert.match(shown.boxes[id], /^[0-9]+(,[0-9]+)?$/, `${id} is a duration`);
            // The menu's "Copier les données" of each chart.
            for (const [chart, key] of [["Chart1", "values"], ["Chart2", "tally"]]) {
                await page.click(`#${chart} .u-over`, { button: "right" });
                await page.click("#CopyData");
                const copied = await page.evaluate(() => navigator.clipboard.readText());
                assert.equal(copied, want[key], `${chart}'s data`);
            }
        });
    }

    test("a second seeded run replays the first value for value", async () => {
        await Run(page, { lambda: 49, n: 1000, seed: 99 });
        const first = await Shown(page);
        await Run(page, { lambda: 49, n: 1000, seed: 99 });
        assert.deepEqual(WithoutDurations((await Shown(page)).boxes), WithoutDurations(first.boxes));
    });

    test("bad input in each box is handled as the window handles it", async () => {
        const cases = [
            // box, typed, shown after leaving it
            ["SpinEdit1", "12ab3", "123"],
            ["SpinEdit1", "70000", "7000"],
            ["SpinEdit1", "1", "2"],
            ["SpinEdit1", "", "2"],
            ["SpinEdit2", "0", "1"],
            ["SpinEdit2", "", "1"],
            ["SpinEdit2", "x", "1"],
            ["SpinEdit2", "99999", "9999"],
            ["SpinEdit2", "-5", "5"],
            ["SeedInput", "12ab3", "123"],
            ["SeedInput", "-5", "5"],
            ["SeedInput", "4294967296", "429496729"],
            ["SeedInput", " 7 ", " 7 "],
            ["SeedInput", "1.5", "15"],
            ["SeedInput", "", ""],
            // The result boxes take what is typed; the next run writes over it.
            ["Edit2", "abc", "abc"],
        ];
        for (const [id, typed, shown] of cases) {
            await page.fill(`#${id}`, "");
            await page.focus(`#${id}`);
            await page.keyboard.type(typed);
            await page.focus("#Edit5");  // the box loses the focus
            assert.equal(await page.inputValue(`#${id}`), shown, `${id} typed ${JSON.stringify(typed)}`);
        }
        // A run reads what the boxes hold: N = 2 (empty), λ = 5, seed 7.
        await page.fill("#SpinEdit1", "");
        await page.fill("#SpinEdit2", "5");
        await page.fill("#SeedInput", " 7 ");
        await page.click("#Button1Depart");
        await page.waitForFunction(() => !document.documentElement.dataset.busy);
        const shown = await Shown(page);
        const want = await Reference(root, { lambda: 5, n: 2, seed: 7, decimal: "," });
        assert.equal(await page.inputValue("#SpinEdit1"), "2");
        assert.deepEqual(WithoutDurations(shown.boxes), WithoutDurations(want.boxes));
    });

    test("Enter in an input box runs, as Depart does", async () => {
        for (const [id, typed] of [["SpinEdit2", "300"], ["SpinEdit1", "100"], ["SeedInput", "5"]]) {
            await page.fill("#SpinEdit1", "100");
            await page.fill("#SpinEdit2", "300");
            await page.fill("#SeedInput", "5");
            await page.fill("#Edit2", "");
            await page.fill(`#${id}`, "");
            await page.focus(`#${id}`);
            await page.keyboard.type(typed);
            await page.keyboard.press("Enter");
            await page.waitForFunction(() => !document.documentElement.dataset.busy &&
                document.getElementById("Edit2").value.trim() !== "");
            const want = await Reference(root, { lambda: 300, n: 100, seed: 5, decimal: "," });
            assert.deepEqual(WithoutDurations((await Shown(page)).boxes), WithoutDurations(want.boxes), id);
        }
    });

    test("Tracé auto non, then Tracé", async () => {
        await Run(page, { lambda: 49, n: 1000, seed: 5, plot: false });
        assert.equal(await page.isVisible("#Button3Trace"), true);
        assert.equal(await page.inputValue("#Edit14"), " ");
        assert.equal(await page.evaluate(() => document.getElementById("FitLine").value), "");
        assert.equal((await PlotColours(page, "Chart1", { red: kRed })).red, 0, "nothing plotted");
        await page.click("#Button3Trace");
        await page.waitForFunction(() => document.getElementById("FitLine").value !== "");
        assert.match(await page.inputValue("#Edit14"), /^[0-9]+(,[0-9]+)?$/);
        const want = await Reference(root, { lambda: 49, n: 1000, seed: 5, decimal: "," });
        assert.equal(await page.evaluate(() => document.getElementById("FitLine").value), want.fit);
        assert.ok((await PlotColours(page, "Chart1", { red: kRed })).red > 500);
    });

    test("each plot area has pixels of its series' colours", async () => {
        await Run(page, { lambda: 20, n: 3000, seed: 11 });
        const c1 = await PlotColours(page, "Chart1", { red: kRed });
        const few = await PlotColours(page, "Chart2",
            { red: kRed, lime: kLime, yellow: kYellow, blue: kBlue });
        assert.ok(c1.red > 500, JSON.stringify(c1));
        for (const [name, n] of Object.entries(few)) assert.ok(n > 20, `λ = 20: ${name} ${n}`);
        await Run(page, { lambda: 800, n: 3000, seed: 11 });
        const lines = await PlotColours(page, "Chart2", { red: kRed, lime: kLime, blue: kBlue });
        for (const [name, n] of Object.entries(lines)) assert.ok(n > 20, `λ = 800: ${name} ${n}`);
    });

    test("a run of 60000 values at λ = 50000", async () => {
        const run = { lambda: 50000, n: 60000, seed: 123456789 };
        await Run(page, run);
        const shown = await Shown(page);
        const want = await Reference(root, { ...run, decimal: "," });
        assert.deepEqual(WithoutDurations(shown.boxes), WithoutDurations(want.boxes));
        assert.equal(shown.fit, want.fit);
        const area = await PlotColours(page, "Chart2", { red: kRed, lime: kLime, blue: kBlue });
        for (const [name, n] of Object.entries(area)) assert.ok(n > 20, `${name} ${n}`);
        assert.ok((await PlotColours(page, "Chart1", { red: kRed })).red > 5000);
        // Hover tips, as the window's.
        const tip = async (id) => {
            const box = await page.locator(`#${id} .u-over`).boundingBox();
            await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
            return page.evaluate(() => [...document.querySelectorAll(".tip")]
                .find((t) => !t.hidden)?.textContent ?? "");
        };
        assert.match(await tip("Chart1"), /^tirage [0-9]+\nvaleur [0-9]+$/);
        assert.match(await tip("Chart2"),
            /^valeur [0-9]+\ntirages : [0-9]+\nPoisson : [0-9,]+\nGauss : [0-9,]+$/);
    });

    // The table's two parts as the page shows them.
    const ShownTable = () => page.evaluate(() => [...document.querySelectorAll("#FitTable table")]
        .map((t) => ({
            id: t.id,
            caption: t.caption.textContent,
            headers: [...t.tHead.rows[0].cells].map((c) => c.textContent),
            sort: [...t.tHead.rows[0].cells].map((c) => c.getAttribute("aria-sort")),
            rows: [...t.tBodies[0].rows].map((r) => [...r.cells].map((c) => c.textContent)),
            summary: document.getElementById(`${t.id}Summary`).textContent,
        })));
    const TableReady = () => page.waitForFunction(() => {
        const t = document.getElementById("FitTable");
        return !t.hidden && !t.hasAttribute("aria-busy");
    });
    const Figure = (text) => Number(text.replace(",", "."));
    const Copied = () => page.evaluate(() => navigator.clipboard.readText());

    test("the table behind the fit line: below Chart2, its sums, sorting, the copy, new runs", async () => {
        const run = { lambda: 49, n: 1000, seed: 123456789 };
        await Run(page, run);
        await page.click("#Chart1 .u-over", { button: "right" });
        assert.equal(await page.isVisible("#OpenTable"), false, "Chart1's menu has no table");
        await page.keyboard.press("Escape");
        await page.click("#Chart2 .u-over", { button: "right" });
        assert.equal(await page.textContent("#OpenTable"), "Tableau…");
        await page.click("#OpenTable");
        await TableReady();

        // Below Chart2, in its column, inside the viewport.
        const [chart, box] = await page.evaluate(() => ["Chart2", "FitTable"].map((id) => {
            const r = document.getElementById(id).getBoundingClientRect();
            return { left: r.left, right: r.right, top: r.top, bottom: r.bottom };
        }));
        assert.ok(box.top >= chart.bottom - 0.5 && box.top > 300, `${JSON.stringify([chart, box])}`);
        assert.deepEqual([box.left, box.right, box.bottom], [chart.left, chart.right, 800]);

        const want = await Reference(root, { ...run, decimal: "," });
        const shown = await Shown(page);
        const [classes, values] = await ShownTable();
        assert.deepEqual([classes.id, values.id], ["FitClassTable", "FitValueTable"]);
        assert.deepEqual(classes.headers, ["classe", "tirages", "attendus", "(O − E)² / E"]);
        assert.deepEqual(values.headers, ["valeur", "tirages", "Poisson", "Gauss", "P(X = k)", "P(X ≤ k)"]);
        assert.deepEqual([classes.sort[0], values.sort[0]], ["ascending", "ascending"]);
        assert.match(classes.caption, /^Classes du test du χ², loi de Poisson de moyenne 48,796$/);
        // Every value in one class; the value rows hold the values of the plot
        // window (Edit1), with the tally and the expected counts of Chart2's data.
        const sum = (rows, column) => rows.reduce((s, r) => s + Figure(r[column]), 0);
        assert.equal(sum(classes.rows, 1), run.n);
        assert.equal(sum(values.rows, 1), Number(shown.boxes.Edit1));
        assert.match(values.summary, new RegExp(`tirages : ${shown.boxes.Edit1} sur 1000$`));
        const tally = want.tally.split("\n").slice(1).filter((l) => l !== "").map((l) => l.split("\t"));
        assert.deepEqual(values.rows.map((r) => r.slice(0, 2)), tally.map((r) => r.slice(0, 2)), want.source);
        for (const [i, r] of values.rows.entries())
            for (const c of [2, 3])
                assert.ok(Math.abs(Figure(r[c]) - Figure(tally[i][c])) <= 5e-4 * Figure(tally[i][c]) + 1e-12,
                    `${r} / ${tally[i]}`);

        // The copy, in the natural order: the contributions, at their fifteen
        // digits, add up to the fit line's chi-square to its printed digits.
        await page.click("#CopyTable");
        const natural = await Copied();
        assert.equal(natural, await ReferenceTable(root, { ...run, decimal: "," },
            classes.rows.map((_, i) => i), values.rows.map((_, i) => i)));
        const lines = natural.split("\n");
        const contributions = lines.slice(2, 2 + classes.rows.length).map((l) => Figure(l.split("\t")[3]));
        const printed = /χ² = ([0-9]+),([0-9]+) ;/.exec(shown.fit);
        assert.ok(printed, shown.fit);
        const chi2 = contributions.reduce((s, x) => s + x, 0);
        assert.equal(chi2.toFixed(printed[2].length).replace(".", ","), `${printed[1]},${printed[2]}`);
        assert.equal(lines.at(-2), values.summary);

        // A header sorts its part on the cells' numbers; a second click reverses it.
        const tirages = '#FitValueTable th:nth-child(2) button';
        await page.click(tirages);
        const up = (await ShownTable())[1];
        assert.deepEqual(up.sort, [null, "ascending", null, null, null, null]);
        const counts = up.rows.map((r) => Figure(r[1]));
        assert.deepEqual(counts, [...counts].sort((a, b) => a - b));
        await page.click(tirages);
        const down = (await ShownTable())[1];
        assert.equal(down.sort[1], "descending");
        assert.deepEqual(down.rows, [...up.rows].reverse());
        // The copy (here Ctrl+C inside the table) follows the order shown.
        await page.focus(tirages);
        await page.keyboard.press("Control+c");
        const low = Figure(values.rows[0][0]);
        const order = down.rows.map((r) => Figure(r[0]) - low);
        const sorted = await Copied();
        assert.equal(sorted, await ReferenceTable(root, { ...run, decimal: "," },
            classes.rows.map((_, i) => i), order));
        assert.deepEqual(sorted.split("\n").slice(classes.rows.length + 6, -2).map((l) => l.split("\t")[0]),
            down.rows.map((r) => r[0]));

        // "Fin" during a run, once the run has cleared the charts (its second
        // pause), brings back the completed run's table.
        await page.fill("#SeedInput", "1");
        await page.evaluate(() => {
            document.getElementById("Button1Depart").click();
            setTimeout(() => document.getElementById("Button2Fin").click(), 0);
        });
        await page.waitForFunction(() => !document.documentElement.dataset.busy);
        await TableReady();
        assert.deepEqual((await ShownTable())[1], down);

        // A new plotted run refreshes it, in the chosen order; one left
        // unplotted ("non") clears it, and "Tracé" brings it back.
        const next = { lambda: 700, n: 5000, seed: 4294967295 };
        await Run(page, next);
        await TableReady();
        const refreshed = (await ShownTable())[1];
        assert.equal(sum(refreshed.rows, 1), Number((await Shown(page)).boxes.Edit1));
        assert.equal(refreshed.sort[1], "descending");
        const nextCounts = refreshed.rows.map((r) => Figure(r[1]));
        assert.deepEqual(nextCounts, [...nextCounts].sort((a, b) => b - a));
        await Run(page, { ...next, plot: false });
        await TableReady();
        for (const part of await ShownTable()) {
            assert.deepEqual(part.rows, [], part.id);
            assert.equal(part.summary, "aucun tirage tracé");
        }
        await page.click("#Button3Trace");
        await page.waitForFunction(() => document.querySelector("#FitValueTable tbody tr") !== null);
        await TableReady();
        assert.deepEqual((await ShownTable())[1].rows, refreshed.rows);

        // Closed, it gives Chart2 its height back.
        await page.click("#CloseTable");
        assert.equal(await page.isVisible("#FitTable"), false);
        assert.equal(await page.evaluate(() => document.getElementById("Chart2").getBoundingClientRect().bottom), 800);
    });

    test("Fin stops a run and leaves the page as the last completed run left it", async () => {
        await Run(page, { lambda: 49, n: 1000, seed: 123456789 });
        const before = await Shown(page);
        await page.fill("#SpinEdit1", "60000");
        await page.fill("#SpinEdit2", "50000");
        await page.fill("#SeedInput", "1");
        // Both clicks in one task: Fin reaches the page before the run's first pause ends.
        await page.evaluate(() => {
            document.getElementById("Button1Depart").click();
            document.getElementById("Button2Fin").click();
        });
        await page.waitForFunction(() => !document.documentElement.dataset.busy);
        assert.deepEqual(await Shown(page), before);
        // The tips and the data still read the completed run.
        await page.click("#Chart1 .u-over", { button: "right" });
        await page.click("#CopyData");
        const copied = await page.evaluate(() => navigator.clipboard.readText());
        assert.equal(copied.split("\n").length, 1000 + 2);
    });

    test("the menu copies and saves the chart as a PNG with the caption line", async () => {
        await Run(page, { lambda: 49, n: 1000, seed: 123456789 });
        await page.click("#Chart2 .u-over", { button: "right" });
        const [download] = await Promise.all([page.waitForEvent("download"), page.click("#SaveImage")]);
        assert.equal(download.suggestedFilename(), "velmarine-diagramme.png");
        const png = readFileSync(await download.path());
        assert.deepEqual([...png.subarray(1, 4)], [0x50, 0x4e, 0x47], "a PNG");
        const chart = await page.locator("#Chart2 canvas").boundingBox();
        // Title, caption line and fit line above the plot: 3 rows of 16 px and a margin.
        assert.equal(png.readUInt32BE(16), Math.round(chart.width));
        assert.equal(png.readUInt32BE(20), Math.round(chart.height) + 3 * 16 + 4);
        await page.click("#Chart1 .u-over", { button: "right" });
        await page.click("#CopyImage");
        // The picture reaches the clipboard once it is encoded, which on a
        // busy machine can take seconds.
        const size = await page.evaluate(async () => {
            for (let tries = 0; tries < 600; ++tries) {
                const item = (await navigator.clipboard.read()).find((i) => i.types.includes("image/png"));
                if (item) return (await item.getType("image/png")).size;
                await new Promise((resolve) => setTimeout(resolve, 50));
            }
            return 0;
        });
        assert.ok(size > 1000, `${size} bytes`);
        // The caption the pictures carry.
        assert.equal(await page.evaluate(() => window.velmarinePage.presenter.caption()),
            "λ = 49 ; N = 1000 ; graine 123456789");
    });

    test("a copy or a save that fails says so in the status line", async () => {
        await Run(page, { lambda: 49, n: 1000, seed: 123456789 });
        await page.evaluate(() => {
            window.velmarineRejections = 0;
            addEventListener("unhandledrejection", () => ++window.velmarineRejections);
            // Neither way of copying a text works, nor copying or encoding a picture.
            navigator.clipboard.writeText = () => Promise.reject(new DOMException("refusé", "NotAllowedError"));
            document.execCommand = () => false;
            navigator.clipboard.write = () => Promise.reject(new DOMException("pas d'image", "NotAllowedError"));
            window.velmarineToBlob = HTMLCanvasElement.prototype.toBlob;
            HTMLCanvasElement.prototype.toBlob = function (done) { setTimeout(() => done(null), 0); };
        });
        const status = () => page.evaluate(() => {
            const e = document.getElementById("Status");
            const r = e.getBoundingClientRect();
            return { text: e.textContent, role: e.getAttribute("role"), live: e.getAttribute("aria-live"),
                shown: r.width > 0 && r.height > 0 && r.top >= 0 && r.bottom <= innerHeight &&
                    document.elementFromPoint(r.left + 2, r.top + 2) === e };
        });
        const said = (text) => page.waitForFunction((t) => document.getElementById("Status").textContent === t,
            text, { timeout: 10000 });
        for (const [chart, item, text] of [
            ["Chart1", "CopyData", "Copie impossible : refusé"],
            ["Chart2", "CopyImage", "Copie impossible : pas d'image"],
            ["Chart2", "SaveImage", "Enregistrement impossible : l'image n'a pas pu être encodée"],
        ]) {
            await page.click(`#${chart} .u-over`, { button: "right" });
            await page.click(`#${item}`);
            await said(text);
            assert.deepEqual(await status(), { text, role: "status", live: "polite", shown: true }, item);
        }
        // The table's copy too.
        await page.click("#Chart2 .u-over", { button: "right" });
        await page.click("#OpenTable");
        await page.click("#CopyTable");
        await said("Copie impossible : refusé");
        // Copying works again: the status line empties.
        await page.evaluate(() => {
            delete navigator.clipboard.writeText;
            delete navigator.clipboard.write;
            delete document.execCommand;
            HTMLCanvasElement.prototype.toBlob = window.velmarineToBlob;
        });
        await page.click("#CopyTable");
        await said("");
        assert.equal((await status()).shown, false, "empty, it takes no room");
        await page.click("#CloseTable");
        assert.equal(await page.evaluate(() => window.velmarineRejections), 0, "no unhandled rejection");
    });

    test("the calculator: a range, a quantile, a bad q, Échap", async () => {
        const run = { lambda: 49, n: 1000, seed: 123456789 };
        await Run(page, run);
        // The values drawn, from outside the page, to count the run's share.
        const want = await Reference(root, { ...run, decimal: "," });
        const values = want.values.split("\n").slice(1).filter((l) => l !== "")
            .map((l) => Number(l.split("\t")[1]));
        assert.equal(values.length, 1000);
        const count = (a, b) => values.filter((v) => v >= a && v <= b).length;
        const lines = () => page.evaluate(() =>
            ["RangeLine", "QuantileLine"].map((id) => document.getElementById(id).value));
        const bounds = await page.evaluate(() => ["RangeFrom", "RangeTo"].map((id) => {
            const e = document.getElementById(id);
            return { disabled: e.disabled, value: e.value, min: Number(e.min), max: Number(e.max) };
        }));
        for (const b of bounds) {
            assert.equal(b.disabled, false, "enabled once a run is plotted");
            assert.equal(b.value, "", "empty by default");
            assert.ok(b.min >= 0 && b.min <= 42 && b.max >= 61, `over the plot window ${b.min}..${b.max}`);
        }
        const range = "P(42 ≤ X ≤ 56) : loi 0,7165 ; tirage 0,712 (712 / 1000)";
        assert.equal(count(42, 56), 712);
        const cases = [
            // [RangeFrom, RangeTo, the range line]
            ["42", "", ""],
            ["42", "56", range],
            ["56", "42", range],
            ["", "56", ""],
            ["49", "49", `P(X = 49) : loi 0,05689 ; tirage ${String(count(49, 49) / 1000).replace(".", ",")} (${count(49, 49)} / 1000)`],
            ["42", "56", range],
        ];
        for (const [from, to, line] of cases) {
            await page.fill("#RangeFrom", from);
            await page.fill("#RangeTo", to);
            assert.equal((await lines())[0], line, `${from}..${to}`);
        }
        const share = String(count(0, 61) / 1000).replace(".", ",");
        const quantile = `quantile 0,95 : k = 61 ; P(X ≤ 61) : loi 0,9591 ; tirage ${share}`;
        const refusal = "quantile : q doit être un nombre strictement entre 0 et 1, par exemple 0,95";
        for (const [typed, line] of [["0,95", quantile], [" 0.95 ", quantile], ["", ""],
            ["abc", refusal], ["0", refusal], ["1", refusal], ["1,5", refusal], ["-0,1", refusal],
            ["nan", refusal], ["0,95", quantile]]) {
            await page.fill("#QuantileInput", typed);
            const shown = await lines();
            assert.deepEqual(shown, [range, line], `q = "${typed}"`);
            assert.ok(!/nan/i.test(shown[1]), "never NaN");
        }
        // The range's bars are shaded: from 41,5 to 56,5 on the value axis.
        const shade = () => page.evaluate(() => {
            const e = document.querySelector("#Chart2 .range-shade");
            if (!e || e.hidden) return null;
            const u = window.velmarinePage.charts()[1].u;
            const r = e.getBoundingClientRect();
            const over = u.over.getBoundingClientRect();
            return [u.posToVal(r.left - over.left, "x"), u.posToVal(r.right - over.left, "x")];
        });
        const shaded = await shade();
        assert.ok(shaded && Math.abs(shaded[0] - 41.5) < 0.2 && Math.abs(shaded[1] - 56.5) < 0.2,
            `shaded ${shaded}`);
        // The copied and saved picture carries the shade and the two lines:
        // near the top of the plot, bluish inside the range, white outside.
        const picture = await page.evaluate(() => {
            const chart = window.velmarinePage.charts()[1];
            const canvas = chart.picture("");
            const ratio = canvas.width / chart.u.width;
            const top = canvas.height / ratio - chart.u.height;
            const y = top + chart.u.bbox.top / devicePixelRatio + 3;
            const pixel = (key) => [...canvas.getContext("2d").getImageData(
                Math.round(chart.u.valToPos(key, "x") * ratio + chart.u.bbox.left * ratio / devicePixelRatio),
                Math.round(y * ratio), 1, 1).data];
            return { rows: Math.round(top), inside: pixel(45.5), outside: pixel(73.5) };
        });
        assert.equal(picture.rows, 4 * 16 + 4, "title, fit line, range line and quantile line");
        assert.ok(picture.inside[2] > picture.inside[0] + 40, `shaded ${picture.inside}`);
        assert.deepEqual(picture.outside, [255, 255, 255, 255]);
        // Échap, wherever the focus is, clears the range and leaves the quantile.
        await page.focus("#QuantileInput");
        await page.keyboard.press("Escape");
        assert.deepEqual(await lines(), ["", quantile]);
        assert.equal(await shade(), null, "no shade without a range");
        // Shift+drag across Chart2 sets both bounds, from either end.
        const at = (key) => page.evaluate((k) => {
            const u = window.velmarinePage.charts()[1].u;
            const over = u.over.getBoundingClientRect();
            return [over.left + u.valToPos(k, "x"), over.top + over.height / 2];
        }, key);
        for (const [start, end] of [[56.2, 41.8], [41.9, 56.3]]) {
            await page.keyboard.press("Escape");
            const [x0, y0] = await at(start);
            const [x1, y1] = await at(end);
            await page.keyboard.down("Shift");
            await page.mouse.move(x0, y0);
            await page.mouse.down();
            await page.mouse.move(x1, y1, { steps: 5 });
            await page.mouse.up();
            await page.keyboard.up("Shift");
            assert.deepEqual(await lines(), [range, quantile], `a drag from ${start} to ${end}`);
            assert.deepEqual(await page.evaluate(() => [document.getElementById("RangeFrom").value,
                document.getElementById("RangeTo").value]), ["42", "56"]);
        }
        await page.keyboard.press("Escape");
        assert.deepEqual(await lines(), ["", quantile]);
        assert.deepEqual(await page.evaluate(() =>
            [document.getElementById("RangeFrom").value, document.getElementById("RangeTo").value]), ["", ""]);
        // A run left unplotted takes the calculator away with the charts.
        await page.fill("#RangeFrom", "42");
        await page.fill("#RangeTo", "56");
        await Run(page, { ...run, plot: false });
        assert.deepEqual(await lines(), ["", ""]);
        assert.equal(await page.evaluate(() => document.getElementById("RangeFrom").disabled), true);
        await page.click("#Button3Trace");
        await page.waitForFunction(() => document.getElementById("RangeLine").value !== "");
        assert.deepEqual(await lines(), [range, quantile], "Tracé shows it again");
        await page.fill("#QuantileInput", "");
        await page.keyboard.press("Escape");
    });

    test("the Animation box and its two buttons", async () => {
        const state = await page.evaluate(() => {
            const box = document.getElementById("AnimationSpeed");
            const place = (e) => {
                const r = e.getBoundingClientRect();
                return [Math.round(r.left), Math.round(r.top), Math.round(r.width)];
            };
            return {
                label: document.querySelector('label[for="AnimationSpeed"]').textContent,
                items: [...box.options].map((o) => o.textContent),
                chosen: box.value,
                tip: box.title,
                box: place(box),
                buttons: ["ButtonPause", "ButtonStep"].map((id) => {
                    const b = document.getElementById(id);
                    return [b.textContent, b.disabled, b.title, ...place(b)];
                }),
            };
        });
        assert.deepEqual(state, {
            label: "Animation",
            items: kSpeeds,
            chosen: "non",
            tip: "Rythme d'arrivée des valeurs pendant le tirage ; non : tout le tirage d'un coup",
            box: [722, 12, 86],
            buttons: [
                ["Pause", true, "Suspend le tirage animé, ou le reprend là où il s'est arrêté", 722, 35, 86],
                ["Pas à pas", true, "Tire une seule valeur de plus, le tirage en pause", 722, 55, 86],
            ],
        });
    });

    // An animated run at each speed, paused, stepped and sped up, ends as the
    // plain run of the same inputs ends: every box but the two durations,
    // the fit line, every series' points and the axes. Paused, it shows the
    // values drawn so far, their figures and their tally, as the plain run
    // of that many values (the seed's first values) shows them.
    const kAnimated = [
        { lambda: 49, n: 1000, seed: 123456789 },
        { lambda: 1, n: 2, seed: 0 },
        { lambda: 5000, n: 300, seed: 99 },
        { lambda: 50000, n: 600, seed: 31415, plot: false },
    ];
    for (const run of kAnimated) {
        test(`animated runs λ=${run.lambda} N=${run.n} seed ${run.seed}${run.plot === false ? " (Tracé auto non)" : ""} end as the plain run`, async () => {
            await StartAnimated(page, run, 0);
            await page.waitForFunction(() => !document.documentElement.dataset.busy);
            const plain = { shown: await Shown(page), charts: await Charted(page) };
            const want = await Reference(root, { ...run, decimal: "," });
            AssertSameFigures(WithoutDurations(plain.shown.boxes), WithoutDurations(want.boxes), "the plain run");
            assert.equal(plain.shown.fit, run.plot === false ? "" : want.fit);
            const values = want.values.split("\n").slice(1).filter((l) => l !== "")
                .map((l) => Number(l.split("\t")[1]));
            for (let speed = 1; speed < kSpeeds.length; ++speed) {
                const what = `${kSpeeds[speed]}`;
                // Paused before the first frame, then two steps.
                await StartAnimated(page, run, speed, "ButtonPause ButtonStep ButtonStep");
                const paced = speed < 4 && run.n > 2;
                if (paced) {
                    const checkState = async (least) => {
                        const live = await LiveState(page);
                        const k = live.x.length;
                        assert.ok(k >= least && k < run.n, `${what}: ${k} values shown`);
                        assert.ok(live.busy, `${what}: still running`);
                        assert.equal(live.pause, "Reprendre", what);
                        assert.deepEqual(live.x, Array.from({ length: k }, (_, i) => i + 1), what);
                        assert.deepEqual(live.y, values.slice(0, k), `${what}: the first ${k} values`);
                        assert.deepEqual(live.valuesRange, { min: 0.5, max: run.n + 0.5 },
                            `${what}: Chart1 spans the whole run`);
                        const sofar = await Reference(root, { ...run, n: k, decimal: "," });
                        const { Edit2, Edit4, Edit6, Edit7 } = sofar.boxes;
                        AssertSameFigures(live.boxes, { Edit2, Edit4, Edit6, Edit7 }, `${what} after ${k} values`);
                        AssertChartTally(live.tally, sofar.tally, `${what}: Chart2 after ${k} values`);
                        // The markers stamped frame by frame are those of a whole redraw.
                        assert.ok(await page.evaluate(() => {
                            const u = window.velmarinePage.charts()[0].u;
                            const live = u.ctx.canvas.toDataURL();
                            u.batch(() => u.redraw(false));
                            return u.ctx.canvas.toDataURL() === live;
                        }), `${what}: Chart1 after ${k} values as redrawn whole`);
                        return k;
                    };
                    assert.equal(await checkState(2), 2, `${what}: two steps, two values`);
                    // Going on at its pace, then paused again at the first
                    // frame that brought a value (in the page: at "1000 par s"
                    // a short run would end before a click from outside).
                    const resumed = await page.evaluate(() => new Promise((resolve) => {
                        const pause = document.getElementById("ButtonPause");
                        pause.click();
                        const caption = pause.textContent;
                        const frame = () => {
                            if (window.velmarinePage.charts()[0].current().x.length <= 2)
                                return requestAnimationFrame(frame);
                            pause.click();
                            resolve(caption);
                        };
                        requestAnimationFrame(frame);
                    }));
                    assert.equal(resumed, "Pause", `${what}: going on`);
                    const k = await checkState(3);
                    await page.click("#ButtonStep");
                    assert.equal(await checkState(k + 1), k + 1, `${what}: a step, a value`);
                    // A speed change while paused, then on to the end as fast as it goes.
                    await page.selectOption("#AnimationSpeed", { index: 3 });
                    await page.click("#ButtonPause");
                    await page.selectOption("#AnimationSpeed", { index: 4 });
                }
                await page.waitForFunction(() => !document.documentElement.dataset.busy, null,
                    { timeout: 30000 });
                const shown = await Shown(page);
                assert.deepEqual(WithoutDurations(shown.boxes), WithoutDurations(plain.shown.boxes), what);
                assert.equal(shown.fit, plain.shown.fit, what);
                assert.deepEqual(await Charted(page), plain.charts, `${what}: the charts`);
                assert.deepEqual(await page.evaluate(() => ["ButtonPause", "ButtonStep"].map((id) => {
                    const b = document.getElementById(id);
                    return [b.textContent, b.disabled];
                })), [["Pause", true], ["Pas à pas", true]], `${what}: the buttons idle`);
            }
            if (run.plot !== false) AssertChartTally(plain.charts[1], want.tally, "the plain run's Chart2");
            await page.selectOption("#AnimationSpeed", { index: 0 });
        });
    }

    test("Depart during an animated run starts anew; Fin puts back the run before it", async () => {
        const first = { lambda: 49, n: 1000, seed: 123456789 };
        await Run(page, first);
        const before = { shown: await Shown(page), charts: await Charted(page) };
        // Fin during an animated run.
        await StartAnimated(page, { lambda: 300, n: 5000, seed: 8 }, 2);
        await page.waitForFunction(() => window.velmarinePage.charts()[0].current().x.length > 10);
        await page.click("#Button2Fin");
        await page.waitForFunction(() => !document.documentElement.dataset.busy);
        assert.deepEqual({ shown: await Shown(page), charts: await Charted(page) }, before, "after Fin");
        // Depart again during an animated run, with other inputs, then Fin.
        await StartAnimated(page, { lambda: 300, n: 5000, seed: 8 }, 1);
        await page.waitForFunction(() => window.velmarinePage.charts()[0].current().x.length > 1);
        const second = { lambda: 20, n: 500, seed: 3 };
        await StartAnimated(page, second, 2);
        await page.waitForFunction(() => window.velmarinePage.charts()[0].current().x.length > 2);
        assert.ok(await page.evaluate(() => window.velmarinePage.charts()[0].u.scales.x.max === 500.5),
            "the new run's values");
        await page.click("#Button2Fin");
        await page.waitForFunction(() => !document.documentElement.dataset.busy);
        assert.deepEqual({ shown: await Shown(page), charts: await Charted(page) }, before,
            "Fin puts back the run before the first animated one");
        // Depart anew, to the end.
        await StartAnimated(page, { lambda: 300, n: 5000, seed: 8 }, 1);
        await StartAnimated(page, second, 4);
        await page.waitForFunction(() => !document.documentElement.dataset.busy);
        const want = await Reference(root, { ...second, decimal: "," });
        assert.deepEqual(WithoutDurations((await Shown(page)).boxes), WithoutDurations(want.boxes));
        await page.selectOption("#AnimationSpeed", { index: 0 });
    });

    // The keyboard alone: Tab to the inputs, typing, Enter; then the charts'
    // cursors, whose words are the command line's figures at each place.
    test("a keyboard-only run, then the charts read with the cursor keys", async () => {
        const run = { lambda: 49, n: 1000, seed: 123456789 };
        const active = () => page.evaluate(() => document.activeElement?.id ?? "");
        const tabTo = async (id) => {
            for (let i = 0; i < 40 && (await active()) !== id; ++i) {
                await page.keyboard.press("Tab");
                // "Tracé auto" on "oui", from the keyboard.
                if ((await active()) === "RadioGroup1_1") await page.keyboard.press("ArrowLeft");
            }
            assert.equal(await active(), id);
        };
        await page.fill("#Edit2", "");
        await page.focus("#Edit1");
        for (const [id, typed] of [["SpinEdit1", run.n], ["SpinEdit2", run.lambda], ["SeedInput", run.seed]]) {
            await tabTo(id);
            await page.keyboard.press("Control+A");
            await page.keyboard.type(String(typed));
        }
        await page.keyboard.press("Enter");
        await page.waitForFunction(() => !document.documentElement.dataset.busy &&
            document.getElementById("Edit2").value.trim() !== "" &&
            document.getElementById("FitLine").value !== "");
        const want = await Reference(root, { ...run, decimal: "," });
        assert.deepEqual(WithoutDurations((await Shown(page)).boxes), WithoutDurations(want.boxes));
        const values = want.values.split("\n").slice(1).filter((l) => l !== "").map((l) => l.split("\t"));
        const tally = want.tally.split("\n").slice(1).filter((l) => l !== "").map((l) => l.split("\t"));
        const number = (text) => Number(text.replace(",", "."));

        // What the page shows at the cursor: the live region's words, the
        // tip, and the line's place against the key's.
        const atCursor = (id) => page.evaluate((chartId) => {
            const figure = document.getElementById(chartId);
            const line = figure.querySelector(".cursor");
            const tip = [...document.querySelectorAll(".tip")].find((t) => !t.hidden);
            const chart = window.velmarinePage.charts()[chartId === "Chart1" ? 0 : 1];
            return { readout: document.getElementById("ChartReadout").textContent,
                tip: tip?.textContent ?? null, line: line && !line.hidden ? parseFloat(line.style.left) : null,
                ranges: chart.ranges() };
        }, id);
        const linePos = (id, key) => page.evaluate(([chartId, k]) =>
            window.velmarinePage.charts()[chartId === "Chart1" ? 0 : 1].u.valToPos(k, "x"), [id, key]);

        // Chart1, draw by draw: reached by Tab, the cursor stands on the first draw.
        await tabTo("Chart1");
        for (const [key, rank] of [[null, 1], ["End", 1000], ["PageUp", 900], ["ArrowLeft", 899],
            ["Home", 1], ["PageDown", 101], ["ArrowRight", 102], ["ArrowLeft", 101]]) {
            if (key) await page.keyboard.press(key);
            const shown = await atCursor("Chart1");
            const [, value] = values[rank - 1];
            assert.equal(shown.readout, `tirage ${rank} : valeur ${value}`, `Chart1 after ${key}`);
            assert.equal(shown.tip, `tirage ${rank}\nvaleur ${value}`, `Chart1's tip after ${key}`);
            assert.ok(Math.abs(shown.line - (await linePos("Chart1", rank))) < 0.5, `Chart1's line after ${key}`);
        }
        // Chart2, value by value across the plot window.
        await tabTo("Chart2");
        const first = Number(tally[0][0]);
        const readout = /^valeur (\d+) : (\d+) tirages? ; Poisson (\S+) ; Gauss (\S+)$/;
        const tip = /^valeur (\d+)\ntirages : (\d+)\nPoisson : (\S+)\nGauss : (\S+)$/;
        for (const [keys, row] of [[["Home"], 0], [["ArrowRight"], 1], [Array(7).fill("ArrowRight"), 8],
            [["ArrowLeft", "ArrowLeft"], 6], [["End"], tally.length - 1], [["ArrowRight"], tally.length - 1],
            [["Home", "ArrowLeft"], 0]]) {
            for (const key of keys) await page.keyboard.press(key);
            const what = `Chart2 after ${keys.join(" ")}`;
            const shown = await atCursor("Chart2");
            const said = readout.exec(shown.readout);
            assert.ok(said, `${what}: ${shown.readout}`);
            const [k, count, poisson, gauss] = tally[row];
            assert.deepEqual(said.slice(1, 3), [k, count], what);
            for (const [text, cli] of [[said[3], poisson], [said[4], gauss]])
                assert.ok(Math.abs(number(text) - number(cli)) <= 5e-4 * Math.abs(number(cli)),
                    `${what}: ${text} against ${cli}`);
            assert.deepEqual(tip.exec(shown.tip)?.slice(1), said.slice(1), `${what}: the tip's figures`);
            assert.ok(Math.abs(shown.line - (await linePos("Chart2", Number(k)))) < 0.5, `${what}: the line`);
            assert.equal(Number(k), first + row);
        }
        // "+" and "−" about the cursor; the counts keep their foot at 0.
        await page.keyboard.press("ArrowRight");
        const cursorAt = first + 1;
        const before = (await atCursor("Chart2")).ranges;
        for (const [key, factor] of [["+", 0.8], ["+", 0.64], ["-", 0.8]]) {
            await page.keyboard.press(key);
            const { ranges, line } = await atCursor("Chart2");
            const span = (r) => r.max - r.min;
            assert.ok(Math.abs(span(ranges.x) - factor * span(before.x)) < 1e-9, `${key}: x`);
            assert.ok(Math.abs((cursorAt - ranges.x.min) / span(ranges.x) -
                (cursorAt - before.x.min) / span(before.x)) < 1e-9, `${key}: about the cursor`);
            assert.deepEqual([ranges.y.min, Math.abs(ranges.y.max - factor * before.y.max) < 1e-9],
                [0, true], `${key}: y`);
            assert.ok(Math.abs(line - (await linePos("Chart2", cursorAt))) < 0.5, `${key}: the line`);
        }
        // Escape leaves the cursor, its tip and its words.
        await page.keyboard.press("Escape");
        assert.deepEqual(await atCursor("Chart2").then((s) => [s.readout, s.tip, s.line]), ["", null, null]);
        await page.dblclick("#Chart2 .u-over");
    });

    // When a run ends, plotted or not, a live region says so; the charts'
    // names and descriptions in the accessibility tree follow what they show.
    test("a run's end is announced, and the charts describe what they show", async () => {
        const cdp = await page.context().newCDPSession(page);
        try {
            for (const run of [{ lambda: 49, n: 1000, seed: 11 }, { lambda: 300, n: 40, seed: 12, plot: false },
                { lambda: 7, n: 2, seed: 13 }]) {
                const what = `λ=${run.lambda} N=${run.n}${run.plot === false ? " not plotted" : ""}`;
                await Run(page, run);
                const want = await Reference(root, { ...run, decimal: "," });
                const said = await page.evaluate(() => {
                    const e = document.getElementById("RunAnnouncement");
                    return [e.textContent, e.getAttribute("aria-live")];
                });
                const m = /^Tirage terminé : N = (\d+) ; moyenne (\S+) ; (.*)$/.exec(said[0]);
                assert.ok(m, `${what}: ${said[0]}`);
                assert.equal(said[1], "polite");
                assert.equal(m[1], String(run.n), what);
                // The mean to six significant digits.
                const drawn = want.values.split("\n").slice(1).filter((l) => l !== "")
                    .map((l) => Number(l.split("\t")[1]));
                const mean = drawn.reduce((a, b) => a + b, 0) / drawn.length;
                assert.ok(Math.abs(Number(m[2].replace(",", ".")) - mean) <= 5e-6 * mean, `${what}: ${m[2]} / ${mean}`);
                assert.equal(m[3], want.fit, what);

                const { nodes } = await cdp.send("Accessibility.getFullAXTree");
                const figures = nodes.filter((n) => n.role?.value === "figure" && !n.ignored)
                    .map((n) => [n.name?.value, n.description?.value]);
                const caption = `λ = ${run.lambda} ; N = ${run.n} ; graine ${run.seed}`;
                assert.deepEqual(figures, run.plot === false ? [
                    ["Liste des valeurs", "Valeurs tirées, dans l'ordre du tirage ; aucun tirage tracé"],
                    ["Diagramme en batons des valeurs obtenues par le tirage aléatoire",
                        "Effectif de chaque valeur, avec les effectifs de Poisson et de Gauss ; aucun tirage tracé"],
                ] : [
                    ["Liste des valeurs", `Valeurs tirées, dans l'ordre du tirage ; ${caption}`],
                    ["Diagramme en batons des valeurs obtenues par le tirage aléatoire",
                        `Effectif de chaque valeur, avec les effectifs de Poisson et de Gauss ; ${caption} ; ${want.fit}`],
                ], what);
            }
            // An animated run clears them; Fin puts back the last run's.
            const described = () => page.evaluate(() => ["Chart1", "Chart2"].map((id) =>
                document.getElementById(document.getElementById(id).getAttribute("aria-describedby")).textContent));
            const last = await described();
            await StartAnimated(page, { lambda: 300, n: 5000, seed: 8 }, 2);
            await page.waitForFunction(() => window.velmarinePage.charts()[0].current().x.length > 10);
            assert.deepEqual((await described()).map((d) => d.endsWith("; aucun tirage tracé")), [true, true]);
            await page.click("#Button2Fin");
            assert.deepEqual(await described(), last, "after Fin");
            await page.selectOption("#AnimationSpeed", { index: 0 });
        } finally {
            await cdp.detach();
        }
    });

    // During an animated run: its count, at the right of Chart1's title, and
    // the space bar, which pauses and resumes it as "Pause" does.
    test("an animated run's count, and the space bar pausing and resuming it", async () => {
        const live = () => page.evaluate(() => {
            const c = document.getElementById("LiveCount");
            const title = document.getElementById("Chart1Title").getBoundingClientRect();
            const r = c.getBoundingClientRect();
            return { text: c.textContent, shown: getComputedStyle(c).display !== "none",
                name: c.getAttribute("aria-label"), live: c.getAttribute("aria-live"),
                onTitleLine: r.top >= title.top && r.bottom <= title.bottom + 1 &&
                    Math.abs(r.right - title.right) < 1,
                pause: document.getElementById("ButtonPause").textContent };
        });
        assert.equal((await live()).shown, false, "no count before an animated run");
        await StartAnimated(page, { lambda: 49, n: 1000, seed: 123456789 }, 1, "ButtonPause ButtonStep ButtonStep");
        await LiveState(page);
        assert.deepEqual(await live(), { text: "2 / 1000", shown: true, name: "Valeurs montrées",
            live: "off", onTitleLine: true, pause: "Reprendre" });
        // Space in a text box is typed; elsewhere it resumes, then pauses.
        await page.focus("#QuantileInput");
        await page.keyboard.press(" ");
        assert.equal((await live()).pause, "Reprendre", "space in a text box");
        await page.fill("#QuantileInput", "");
        await page.evaluate(() => document.activeElement.blur());
        await page.keyboard.press(" ");
        assert.equal((await live()).pause, "Pause", "space resumes");
        await page.waitForFunction(() => window.velmarinePage.charts()[0].current().x.length > 2);
        assert.ok(await page.evaluate(() => document.getElementById("LiveCount").textContent ===
            `${window.velmarinePage.charts()[0].current().x.length} / 1000`), "the count follows the frames");
        await page.keyboard.press(" ");
        assert.equal((await live()).pause, "Reprendre", "space pauses");
        const state = await LiveState(page);
        assert.ok(state.x.length > 2 && state.busy);
        assert.equal((await live()).text, `${state.x.length} / 1000`, "the count once paused again");
        await page.click("#Button2Fin");
        assert.equal((await live()).shown, false, "no count after Fin");
        // To its end: the count goes.
        await StartAnimated(page, { lambda: 49, n: 300, seed: 5 }, 3);
        await page.waitForFunction(() => !document.documentElement.dataset.busy);
        assert.equal((await live()).shown, false, "no count once the run has ended");
        await page.selectOption("#AnimationSpeed", { index: 0 });
    });

    test("zoom, pan and reset", async () => {
        const over = page.locator("#Chart2 .u-over");
        const box = await over.boundingBox();
        const axisText = () => page.evaluate(() =>
            [...document.querySelectorAll("#Chart2 canvas")].map((c) => c.toDataURL().length));
        const start = await axisText();
        await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
        await page.mouse.wheel(0, -240);
        const zoomed = await axisText();
        assert.notDeepEqual(zoomed, start, "the wheel zooms");
        await page.mouse.down();
        await page.mouse.move(box.x + box.width / 2 + 40, box.y + box.height / 2 + 10, { steps: 4 });
        await page.mouse.up();
        assert.notDeepEqual(await axisText(), zoomed, "a drag pans");
        await page.mouse.dblclick(box.x + box.width / 2, box.y + box.height / 2);
        assert.deepEqual(await axisText(), start, "a double-click fits the run again");
    });
});

describe("the page in English", () => {
    test("decimal point, same figures", async () => {
        const browser = await OpenBrowser({ locale: "en-US" });
        try {
            const page = await browser.page();
            await Load(page);
            for (const run of [{ lambda: 49, n: 1000, seed: 123456789 }, { lambda: 3, n: 77, seed: 8 }]) {
                await Run(page, run);
                const shown = await Shown(page);
                const want = await Reference(root, { ...run, decimal: "." });
                assert.deepEqual(WithoutDurations(shown.boxes), WithoutDurations(want.boxes));
                assert.equal(shown.fit, want.fit);
                assert.match(shown.boxes.Edit2, /\./);
            }
            assert.deepEqual(browser.outside, []);
        } finally {
            await browser.close();
        }
    });
});

describe("asked for less motion", () => {
    test("the Animation box starts at non", async () => {
        const browser = await OpenBrowser();
        try {
            const page = await browser.page();
            await page.emulateMedia({ reducedMotion: "reduce" });
            await Load(page);
            assert.equal(await page.evaluate(() => matchMedia("(prefers-reduced-motion: reduce)").matches), true);
            assert.equal(await page.inputValue("#AnimationSpeed"), "non");
            await Run(page, { lambda: 49, n: 1000, seed: 123456789 });
            const want = await Reference(root, { lambda: 49, n: 1000, seed: 123456789, decimal: "," });
            assert.deepEqual(WithoutDurations((await Shown(page)).boxes), WithoutDurations(want.boxes));
        } finally {
            await browser.close();
        }
    });
});

describe("narrow screens", () => {
    for (const width of [360, 390, 600, 811]) {
        test(`${width} px: the controls flow above the charts, nothing cut or overlapping`, async () => {
            const browser = await OpenBrowser({ width, height: 844 });
            try {
                const page = await browser.page();
                await Load(page);
                await Run(page, { lambda: 49, n: 1000, seed: 1 });
                const rects = await page.evaluate(() => {
                    const ids = [...document.querySelectorAll("#controls input[type=text], #controls input[type=number], #controls button:not([tabindex='-1']), #controls select, #controls fieldset, #controls label:not(.hidden-label)")];
                    return ids.map((e) => {
                        const r = e.getBoundingClientRect();
                        return { id: e.id || e.getAttribute("for") || e.textContent, left: r.left,
                            right: r.right, top: r.top, bottom: r.bottom,
                            inGroup: !!e.closest("fieldset") && e.tagName !== "FIELDSET" };
                    });
                });
                const charts = await page.evaluate(() =>
                    ["Chart1", "Chart2"].map((id) => document.getElementById(id).getBoundingClientRect().top));
                const controlsBottom = Math.max(...rects.map((r) => r.bottom));
                for (const r of rects) {
                    assert.ok(r.left >= 0 && r.right <= width + 0.5, `${r.id} is whole: ${r.left}..${r.right}`);
                    assert.ok(charts[0] >= controlsBottom, "the charts come under the controls");
                }
                const free = rects.filter((r) => !r.inGroup);
                for (let i = 0; i < free.length; ++i)
                    for (let j = i + 1; j < free.length; ++j) {
                        const a = free[i];
                        const b = free[j];
                        const overlap = a.left < b.right - 0.5 && b.left < a.right - 0.5 &&
                            a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
                        assert.ok(!overlap, `${a.id} and ${b.id} overlap`);
                    }
                const scrollWidth = await page.evaluate(() => document.documentElement.scrollWidth);
                assert.ok(scrollWidth <= width, "no sideways scrolling");
                // Every part of a control lies inside the control's box, and
                // the spin arrows are what a tap at their centre reaches.
                const strays = await page.evaluate(() => {
                    const found = [];
                    for (const control of document.querySelectorAll("#controls .spin, #controls fieldset")) {
                        const box = control.getBoundingClientRect();
                        const name = control.id || control.querySelector("input").id;
                        for (const part of control.querySelectorAll("*")) {
                            const r = part.getBoundingClientRect();
                            if (r.width === 0 && r.height === 0) continue;
                            if (r.left < box.left - 0.5 || r.right > box.right + 0.5 ||
                                r.top < box.top - 0.5 || r.bottom > box.bottom + 0.5)
                                found.push(`${name}: ${part.tagName}.${part.className} at ` +
                                    `${r.left},${r.top}..${r.right},${r.bottom} outside ` +
                                    `${box.left},${box.top}..${box.right},${box.bottom}`);
                        }
                        for (const step of control.querySelectorAll(".step")) {
                            const r = step.getBoundingClientRect();
                            if (document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2) !== step)
                                found.push(`${name}: its ${step.textContent} cannot be reached`);
                        }
                    }
                    return found;
                });
                assert.deepEqual(strays, [], "every control's parts inside its box");
            } finally {
                await browser.close();
            }
        });
    }
});

describe("a phone's touch screen", () => {
    test("390 px: a tap on a spin box's arrows steps that box, and only it", async () => {
        const browser = await OpenBrowser({ width: 390, height: 844, touch: true });
        try {
            const page = await browser.page();
            await Load(page);
            const spins = () => page.evaluate(() =>
                ["SpinEdit1", "SpinEdit2"].map((id) => document.getElementById(id).value));
            assert.deepEqual(await spins(), ["1000", "49"]);
            await page.tap(".spin:has(#SpinEdit2) .up");
            assert.deepEqual(await spins(), ["1000", "50"], "Moyenne's ▴");
            await page.tap(".spin:has(#SpinEdit2) .down");
            await page.tap(".spin:has(#SpinEdit2) .down");
            assert.deepEqual(await spins(), ["1000", "48"], "Moyenne's ▾");
            await page.tap(".spin:has(#SpinEdit1) .up");
            assert.deepEqual(await spins(), ["1001", "48"], "nb de points demandés' ▴");
            // The page's top-right corner, where the arrows once strayed, and
            // the middle of Chart1 leave the boxes alone.
            await page.touchscreen.tap(386, 4);
            const chart = await page.locator("#Chart1").boundingBox();
            await page.touchscreen.tap(chart.x + chart.width / 2, chart.y + chart.height / 2);
            assert.deepEqual(await spins(), ["1001", "48"]);
        } finally {
            await browser.close();
        }
    });
});

describe("the table on a phone", () => {
    test("360 px: below Chart2, within the page's width, the value part scrolling inside its box", async () => {
        const browser = await OpenBrowser({ width: 360, height: 844 });
        try {
            const page = await browser.page();
            await Load(page);
            await Run(page, { lambda: 49, n: 1000, seed: 123456789 });
            await page.click("#Chart2 .u-over", { button: "right" });
            await page.click("#OpenTable");
            await page.waitForFunction(() => !document.getElementById("FitTable").hasAttribute("aria-busy"));
            const r = await page.evaluate(() => {
                const rect = (e) => e.getBoundingClientRect();
                const scroll = document.querySelector("#FitValueTable").parentElement;
                return {
                    chart: rect(document.getElementById("Chart2")).bottom,
                    box: rect(document.getElementById("FitTable")),
                    page: document.documentElement.scrollWidth,
                    scroll: [scroll.clientWidth, scroll.scrollWidth],
                    inView: rect(document.getElementById("FitTable")).top < innerHeight,
                    buttons: ["CopyTable", "CloseTable"].map((id) => rect(document.getElementById(id)).right),
                };
            });
            assert.ok(r.box.top >= r.chart - 0.5, "below Chart2");
            assert.ok(r.inView, "scrolled into view when shown");
            assert.ok(r.box.left >= 0 && r.box.right <= 360.5, `${r.box.left}..${r.box.right}`);
            assert.ok(r.page <= 360, `the page itself does not scroll sideways: ${r.page}`);
            assert.ok(r.scroll[0] <= 360 && r.scroll[1] > r.scroll[0], `the value part's box: ${r.scroll}`);
            for (const right of r.buttons) assert.ok(right <= 360.5, `a button at ${right}`);
        } finally {
            await browser.close();
        }
    });
});

describe("the layout across the design width", () => {
    test("resized either way, the page takes the layout of its new width", async () => {
        const browser = await OpenBrowser({ width: 1280, height: 800 });
        try {
            const page = await browser.page();
            await Load(page);
            // At the design size itself the charts still fill the viewport.
            for (const [w, height] of [[811, 800], [812, 612], [390, 844], [1920, 1080], [811, 700]]) {
                await page.setViewportSize({ width: w, height });
                // The layout changes when the page hears of the new width.
                await page.waitForFunction((width) => innerWidth === width &&
                    document.documentElement.classList.contains("wide") === (width >= 812), w,
                { timeout: 5000 });
                const r = await page.evaluate(() => {
                    const rect = (id) => document.getElementById(id).getBoundingClientRect();
                    return { depart: [rect("Button1Depart").left, rect("Button1Depart").top],
                        chart1: rect("Chart1"), chart2: rect("Chart2") };
                });
                if (w >= 812) {
                    assert.deepEqual(r.depart, [187, 3], `${w}: the designed places`);
                    assert.deepEqual([r.chart1.left, r.chart1.top, r.chart2.top], [-8, 101, 101], `${w}`);
                    assert.equal(r.chart2.right, w, `${w}: Chart2 reaches the right edge`);
                    assert.equal(r.chart2.bottom, height, `${w}: the charts reach the bottom`);
                } else {
                    assert.notDeepEqual(r.depart, [187, 3], `${w}: the controls flow`);
                    assert.deepEqual([r.chart1.left, r.chart1.width, r.chart2.left, r.chart2.width],
                        [0, w, 0, w], `${w}: the charts stacked at the full width`);
                    assert.ok(r.chart2.top >= r.chart1.bottom - 0.5, `${w}: Chart2 under Chart1`);
                }
            }
        } finally {
            await browser.close();
        }
    });
});

describe("the site on a web server", () => {
    test("served by python3 -m http.server, as scripts/web.sh serves it", async () => {
        const server = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
            "--directory", site], { stdio: ["ignore", "pipe", "pipe"] });
        try {
            const port = await new Promise((resolve, reject) => {
                server.stdout.on("data", (d) => {
                    const m = /port ([0-9]+)/.exec(String(d));
                    if (m) resolve(Number(m[1]));
                });
                server.on("exit", () => reject(new Error("the server stopped")));
            });
            const origin = `http://127.0.0.1:${port}/`;
            const browser = await OpenBrowser();
            try {
                const page = await browser.page();
                const requests = [];
                page.on("request", (r) => requests.push(r.url()));
                await Load(page, origin);
                await Run(page, { lambda: 49, n: 1000, seed: 123456789 });
                const want = await Reference(root, { lambda: 49, n: 1000, seed: 123456789, decimal: "," });
                assert.deepEqual(WithoutDurations((await Shown(page)).boxes), WithoutDurations(want.boxes));
                assert.deepEqual(requests.filter((u) => !u.startsWith(origin)), []);
                assert.deepEqual(browser.errors, [], "every request found its file");
            } finally {
                await browser.close();
            }
        } finally {
            server.kill();
        }
    });
});

describe("the built site", () => {
    test("says in its Content-Security-Policy that it makes no request outside itself", () => {
        const html = readFileSync(join(site, "index.html"), "utf8");
        const csp = /http-equiv="Content-Security-Policy" content="([^"]+)"/.exec(html)?.[1] ?? "";
        assert.match(csp, /default-src 'none'/);
        assert.match(csp, /connect-src 'none'/);
        assert.match(csp, /script-src 'self' 'wasm-unsafe-eval'/);
        assert.doesNotMatch(csp, /'unsafe-eval'|'unsafe-inline'|https?:/);
    });

    test("runs no eval and is small", () => {
        let total = 0;
        let gzipped = 0;
        const { gzipSync } = createRequire(import.meta.url)("node:zlib");
        for (const name of readdirSync(site)) {
            const bytes = readFileSync(join(site, name));
            total += bytes.length;
            gzipped += gzipSync(bytes, { level: 9 }).length;
            if (name.endsWith(".js"))
                assert.doesNotMatch(bytes.toString("utf8"), /\beval\(|new Function\(/, name);
        }
        assert.ok(total <= 1.5e6, `${total} bytes`);
        assert.ok(gzipped <= 500e3, `${gzipped} bytes gzipped`);
    });

    test("axe-core finds no serious or critical violation", async () => {
        // axe is injected into the page, which its own policy forbids: this
        // context alone sets the policy aside.
        const browser = await OpenBrowser({ bypassCSP: true });
        try {
            const page = await browser.page();
            await Load(page);
            await Run(page, { lambda: 49, n: 1000, seed: 3 });
            // With the table behind the fit line shown, sorted on a column.
            await page.click("#Chart2 .u-over", { button: "right" });
            await page.click("#OpenTable");
            await page.click("#FitClassTable th:nth-child(4) button");
            // With Chart2's cursor and its tip shown.
            await page.focus("#Chart2");
            await page.keyboard.press("End");
            await page.addScriptTag({ path: createRequire(import.meta.url).resolve("axe-core/axe.min.js") });
            const check = async (what) => {
                const results = await page.evaluate(() => window.axe.run(document));
                const bad = results.violations.filter((v) => v.impact === "serious" || v.impact === "critical");
                assert.deepEqual(bad.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(" ")}`), [], what);
            };
            await check("after a run");
            // During a paused animated run, its buttons enabled.
            await StartAnimated(page, { lambda: 49, n: 1000, seed: 3 }, 1, "ButtonStep ButtonStep");
            await LiveState(page);
            await check("during an animated run");
            await page.click("#Button2Fin");
        } finally {
            await browser.close();
        }
    });
});
