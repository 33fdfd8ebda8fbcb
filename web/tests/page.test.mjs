// SPDX-License-Identifier: GPL-3.0-or-later
// The page in a real headless chromium, opened from file://: its start state,
// seeded runs against the command line (or the presentation layer), bad input,
// "Tracé", "Fin", the charts' colours, the menu's data, no request outside
// the site, and an accessibility check; served over http, the installed
// page: its manifest, and its service worker's copy for offline use.
//
//   node --test web/tests/page.test.mjs   (after scripts/web.sh build)

import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { after, before, describe, test } from "node:test";

import { Load, OpenBrowser, Run, pageUrl, root, site } from "./browser.mjs";
import { AssertChartTally, AssertLinkRun, AssertSameFigures, AssertSeededRun, Charted, DataRows, LinkForm,
    Shown, WithoutDurations, kLinks, kSeeded } from "./runs.mjs";
import { Catalogue, CommandLine, CommandLineReport, Reference, ReferenceDataSet, ReferenceTable, ReferenceUrn }
    from "./reference.mjs";

console.log(`# reference: ${CommandLine(root) ?? "the presentation layer's WebAssembly module under node"}`);

// The boxes of the form's controls as shown (a spin box as its frame), and
// the pairs of them that overlap by more than slack px: the designed form
// lets two boxes share a pixel row (Min over the generator's high bound),
// which its scale widens.
function ControlBoxes(page) {
    return page.evaluate(() => [...document.querySelectorAll(
        "#controls input[type=text]:not(.spin input), #controls input[type=number], #controls .spin, " +
        "#controls button:not([tabindex='-1']):not([hidden]), #controls select, #controls fieldset")]
        .map((e) => {
            const r = e.getBoundingClientRect();
            return { id: e.id || e.querySelector("input")?.id, left: r.left, right: r.right, top: r.top,
                bottom: r.bottom };
        }));
}
function Overlapping(boxes, slack = 0.5) {
    const found = [];
    for (let i = 0; i < boxes.length; ++i)
        for (let j = i + 1; j < boxes.length; ++j) {
            const [a, b] = [boxes[i], boxes[j]];
            if (a.left < b.right - slack && b.left < a.right - slack && a.top < b.bottom - slack &&
                b.top < a.bottom - slack)
                found.push(`${a.id} and ${b.id}`);
        }
    return found;
}

// What is wrong with the texts shown inside the element of selector, at
// least px high: a text smaller, lines set closer than their font (the lines
// of a wrapped text then overlap), a text that spills out of its button,
// box or list, or out of the part or the viewport where they do not scroll,
// and a list too low for its text. Empty when all is well.
function TextFaults(page, selector, least) {
    return page.evaluate(([sel, px]) => {
        const found = [];
        const scrolls = (e) => /auto|scroll/.test(getComputedStyle(e).overflowX + getComputedStyle(e).overflowY);
        const inside = (r, box, slack = 1) => r.left >= box.left - slack && r.right <= box.right + slack &&
            r.top >= box.top - slack && r.bottom <= box.bottom + slack;
        for (const part of document.querySelectorAll(sel)) {
            for (const e of [part, ...part.querySelectorAll("*")]) {
                if (e.getClientRects().length === 0 || e.closest(".hidden-label, .offscreen, .visually-hidden"))
                    continue;
                const style = getComputedStyle(e);
                const size = parseFloat(style.fontSize);
                const own = [...e.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim() !== "");
                const name = `${e.tagName}${e.id ? `#${e.id}` : ""} "${e.textContent.trim().slice(0, 30)}"`;
                if (e.tagName === "SELECT") {
                    if (size < px) found.push(`${name}: ${size} px`);
                    if (e.clientHeight < size * 1.15) found.push(`${name}: ${e.clientHeight} px high for ${size} px`);
                    continue;
                }
                if (e.tagName === "TEXTAREA" || (e.tagName === "INPUT" && e.type !== "radio" && e.type !== "file")) {
                    if (size < px) found.push(`${name}: ${size} px`);
                    if (e.clientHeight < size) found.push(`${name}: ${e.clientHeight} px high for ${size} px`);
                    continue;
                }
                if (own.length === 0) continue;
                if (size < px) found.push(`${name}: ${size} px`);
                if (style.lineHeight !== "normal" && parseFloat(style.lineHeight) < size)
                    found.push(`${name}: lines ${style.lineHeight} apart for ${size} px`);
                // The nearest box the text must stay in: its button, or the
                // nearest box that clips; none past one that scrolls.
                let clip = e.closest("button, label.file-button") ?? null;
                for (let a = e; !clip && a && a !== document.body; a = a.parentElement) {
                    if (scrolls(a)) break;
                    if (getComputedStyle(a).overflow !== "visible" || a === part) clip = a;
                }
                const view = { left: 0, top: 0, right: innerWidth, bottom: innerHeight };
                for (const node of own) {
                    const range = document.createRange();
                    range.selectNodeContents(node);
                    for (const r of range.getClientRects()) {
                        if (clip && !inside(r, clip.getBoundingClientRect()))
                            found.push(`${name}: cut by ${clip.tagName}#${clip.id}`);
                        else if (!e.closest("[id] .scroll, #UrnView .text, #HelpView") &&
                            (r.left < -1 || r.right > view.right + 1))
                            found.push(`${name}: beyond the viewport`);
                    }
                }
            }
        }
        return [...new Set(found)];
    }, [selector, least]);
}

// The focusable controls of the form a box of which (its outline included)
// overlaps the element of id.
function ControlsUnder(page, id) {
    return page.evaluate((i) => {
        const over = document.getElementById(i).getBoundingClientRect();
        return [...document.querySelectorAll("#controls :is(input, button, select)")]
            .filter((e) => e.getClientRects().length > 0)
            .filter((e) => {
                const r = e.getBoundingClientRect();
                return r.left < over.right && over.left < r.right && r.top < over.bottom && over.top < r.bottom;
            })
            .map((e) => e.id || e.textContent);
    }, id);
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

// The designed strip's offset on the page (form.ts takes it from the form's
// table): Chart1's left edge, 8 px beyond the window's client area, and the
// labels 2 px above it brought onto the page, every control moved alike. The
// designed layout needs the design's width plus that offset.
const kStrip = { left: 8, top: 2 };
const kWideFrom = 812 + kStrip.left;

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

    test("links no manifest and registers no service worker from file://", async () => {
        // Over file:// a browser fetches neither: a manifest there is a
        // console error, which after() would report.
        const state = await page.evaluate(() => ({
            manifest: document.querySelector("link[rel=manifest]") !== null,
            controlled: navigator.serviceWorker?.controller != null,
        }));
        assert.deepEqual(state, { manifest: false, controlled: false });
        assert.deepEqual(browser.context.serviceWorkers(), []);
    });

    test("Tab goes through the controls in the window's order", async () => {
        await page.focus("#Edit1");
        const order = ["Edit1"];
        for (let i = 0; i < 29; ++i) {
            await page.keyboard.press("Tab");
            order.push(await page.evaluate(() => document.activeElement.id));
        }
        // The window's order; a radio group is one stop, its checked choice;
        // the page's language box and "Projecteur" end the controls, and the charts follow.
        assert.deepEqual(order, ["Edit1", "SpinEdit1", "SpinEdit2", "Button1Depart", "Button2Fin",
            "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "Edit9", "Edit10",
            "Edit13", "RadioGroup1_1", "Edit11", "Edit12", "Edit14", "SeedInput", "SeedShown",
            "ButtonReplay", "QuantileInput", "AnimationSpeed", "DataButton", "LanguageChoice", "HelpButton",
            "ProjectorChoice", "Chart1", "Chart2"]);
    });

    test("Aide opens every box's tip and the glossary, and Escape closes it", async () => {
        await page.click("#HelpButton");
        const open = await page.evaluate(() => {
            const panel = document.getElementById("HelpView");
            const terms = [...panel.querySelectorAll("dt")].map((dt) => [dt.textContent, dt.nextElementSibling.textContent]);
            return { hidden: panel.hidden, focused: document.activeElement.id, terms,
                expanded: document.getElementById("HelpButton").getAttribute("aria-expanded"),
                tip: document.getElementById("Edit2").dataset.tip };
        });
        assert.equal(open.hidden, false);
        assert.equal(open.focused, "HelpView");
        assert.equal(open.expanded, "true");
        const terms = new Map(open.terms);
        assert.equal(terms.get("moyenne experimentale"), open.tip, "a box's tip under its name");
        for (const term of ["ect", "Largeur/8*ect", "Bornes du générateur de nb aléa..", "Manip", "χ²", "ddl"])
            assert.ok(terms.has(term), term);
        await page.keyboard.press("Escape");
        assert.deepEqual(await page.evaluate(() => [document.getElementById("HelpView").hidden,
            document.activeElement.id]), [true, "HelpButton"]);
    });

    test("controls at their designed places, the whole strip moved onto the page by one offset", async () => {
        const places = await page.evaluate(() =>
            ["Button1Depart", "Button2Fin", "RadioGroup1", "SpinEdit1", "Edit1", "Edit9", "Edit14",
                "SeedInput", "SeedShown", "ButtonReplay", "LanguageChoice"].map((id) => {
                const e = document.getElementById(id);
                const box = (e.closest(".spin") ?? e).getBoundingClientRect();
                return [id, Math.round(box.left), Math.round(box.top), Math.round(box.width)];
            }));
        const moved = ([id, left, top, width]) => [id, left + kStrip.left, top + kStrip.top, width];
        assert.deepEqual(places, [
            ["Button1Depart", 187, 3, 75], ["Button2Fin", 263, 3, 75], ["RadioGroup1", 72, 0, 111],
            ["SpinEdit1", 130, 32, 69], ["Edit1", 515, 12, 48], ["Edit9", 169, 75, 40],
            ["Edit14", 406, 13, 69], ["SeedInput", 636, 12, 80], ["SeedShown", 636, 52, 80],
            ["ButtonReplay", 612, 52, 22], ["LanguageChoice", 742, 75, 66],
        ].map(moved));
        // The language box, the page's own, takes room no control of the form
        // has, inside the design width (moved by the strip's offset).
        const crowding = await page.evaluate((wideFrom) => {
            const box = document.getElementById("LanguageChoice").getBoundingClientRect();
            const found = box.right <= wideFrom ? [] : [`ends at ${box.right}`];
            for (const e of document.querySelectorAll("#controls .placed")) {
                const r = e.getBoundingClientRect();
                if (e.id !== "LanguageChoice" && r.left < box.right && box.left < r.right &&
                    r.top < box.bottom && box.top < r.bottom)
                    found.push(e.id || e.textContent);
            }
            return found;
        }, kWideFrom);
        assert.deepEqual(crowding, []);
        const calculator = await page.evaluate(() =>
            ["RangeFrom", "RangeTo", "QuantileInput", "LabelRangeFrom", "LabelQuantileInput"].map((id) => {
                const box = document.getElementById(id).getBoundingClientRect();
                return [id, Math.round(box.left), Math.round(box.top)];
            }));
        assert.deepEqual(calculator, [["RangeFrom", 519, 75], ["RangeTo", 587, 75],
            ["QuantileInput", 691, 75], ["LabelRangeFrom", 505, 78], ["LabelQuantileInput", 643, 78]]
            .map(([id, left, top]) => [id, left + kStrip.left, top + kStrip.top]));
        const charts = await page.evaluate(() => ["Chart1", "Chart2"].map((id) => {
            const r = document.getElementById(id).getBoundingClientRect();
            return [r.top, r.bottom, r.right];
        }));
        assert.deepEqual(charts.map((c) => c[0]), [101 + kStrip.top, 101 + kStrip.top]);
        assert.deepEqual(charts.map((c) => c[1]), [800, 800], "the charts reach the bottom");
        assert.equal(charts[1][2], 1280, "Chart2 reaches the right edge");
    });

    for (const run of kSeeded) {
        test(`seeded run λ=${run.lambda} N=${run.n} seed ${run.seed} equals the reference`, async () => {
            await Run(page, run);
            await AssertSeededRun(page, run);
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
            // A result box is read-only: it takes nothing typed.
            ["Edit2", "abc", ""],
        ];
        for (const [id, typed, shown] of cases) {
            if (await page.$eval(`#${id}`, (e) => e.readOnly)) await page.$eval(`#${id}`, (e) => (e.value = ""));
            else await page.fill(`#${id}`, "");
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
            await page.$eval("#Edit2", (e) => (e.value = ""));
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
        // "au plus vite": at least 60 frames over about a second unless they fell
        // behind the clock, ending as the plain run and within 1.5 s of "Depart"
        // (the best of three on a busy machine).
        const charts = await Charted(page);
        let best = Infinity;
        for (let attempt = 0; attempt < 3 && best > 1500; ++attempt) {
            const fastest = await page.evaluate(async () => {
                const p = window.velmarinePage;
                p.frameTimes.length = 0;
                p.frameIntervals.length = 0;
                document.getElementById("AnimationSpeed").selectedIndex = 4;
                const t0 = performance.now();
                await p.depart();
                return { ms: performance.now() - t0, frames: p.frameTimes.length,
                    span: p.frameIntervals.reduce((a, b) => a + b, 0) };
            });
            const what = `${fastest.frames} frames over ${fastest.span} ms, the end at ${fastest.ms} ms`;
            assert.ok(fastest.frames >= 60 || fastest.span > 1100, what);
            assert.ok(fastest.ms >= 990, what);
            best = Math.min(best, fastest.ms);
            assert.deepEqual(WithoutDurations((await Shown(page)).boxes), WithoutDurations(shown.boxes));
            assert.equal((await Shown(page)).fit, shown.fit);
            assert.deepEqual(await Charted(page), charts, "the charts of the plain run");
        }
        assert.ok(best <= 1500, `a run of 60000 at "au plus vite" in ${best} ms`);
        await page.selectOption("#AnimationSpeed", { index: 0 });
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
    const ShownTable = () => page.evaluate(() => [...document.querySelectorAll("#TableView table")]
        .map((t) => ({
            id: t.id,
            caption: t.caption.textContent,
            headers: [...t.tHead.rows[0].cells].map((c) => c.textContent),
            sort: [...t.tHead.rows[0].cells].map((c) => c.getAttribute("aria-sort")),
            rows: [...t.tBodies[0].rows].map((r) => [...r.cells].map((c) => c.textContent)),
            summary: document.getElementById(`${t.id}Summary`).textContent,
        })));
    const TableReady = () => page.waitForFunction(() => {
        const t = document.getElementById("TableView");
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
        const [chart, box] = await page.evaluate(() => ["Chart2", "TableView"].map((id) => {
            const r = document.getElementById(id).getBoundingClientRect();
            return { left: r.left, right: r.right, top: r.top, bottom: r.bottom };
        }));
        assert.ok(box.top >= chart.bottom - 0.5 && box.top > 300, `${JSON.stringify([chart, box])}`);
        assert.deepEqual([box.left, box.right, box.bottom], [chart.left, chart.right, 800]);
        // Under its heading, shown: which law it reads.
        assert.equal(await page.isVisible("#TableView #FitTableNote"), true);
        assert.match(await page.textContent("#FitTableNote"), /moyenne celle du tirage, et non celle de la moyenne λ demandée/);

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
        const tally = DataRows(want.tally).map((l) => l.split("\t"));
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
        assert.equal(await page.isVisible("#TableView"), false);
        assert.equal(await page.evaluate(() => document.getElementById("Chart2").getBoundingClientRect().bottom), 800);
    });

    test("Urne… shows the completed run's urn below Chart2, as velmarine-run --urn, and Escape closes it", async () => {
        // Unplotted, the run still has its urn; the table waits for a plot.
        const run = { lambda: 1000, n: 5000, seed: 271828 };
        await Run(page, { ...run, plot: false });
        await page.click("#Chart1 .u-over", { button: "right" });
        assert.equal(await page.isVisible("#OpenUrn"), false, "Chart1's menu has no urn");
        await page.keyboard.press("Escape");
        await page.click("#Chart2 .u-over", { button: "right" });
        assert.equal(await page.textContent("#OpenUrn"), "Urne…");
        assert.equal(await page.isDisabled("#OpenTable"), true);
        await page.click("#OpenUrn");
        await page.waitForSelector("#UrnView:not([hidden]) #UrnChart canvas");
        const [chart, part] = await page.evaluate(() => ["Chart2", "UrnView"].map((id) => {
            const r = document.getElementById(id).getBoundingClientRect();
            return { left: r.left, right: r.right, top: r.top, bottom: r.bottom };
        }));
        assert.ok(part.top >= chart.bottom - 0.5 && part.top > 300, `${JSON.stringify([chart, part])}`);
        assert.deepEqual([part.left, part.right, part.bottom], [chart.left, chart.right, 800]);

        const want = await ReferenceUrn(root, { ...run, decimal: "," });
        const shown = await page.evaluate(() => ({
            caption: document.getElementById("UrnCaption").textContent,
            figures: [...document.querySelectorAll("#UrnFigures li")].map((li) => li.textContent),
            why: document.getElementById("UrnWhy").textContent,
            focus: document.activeElement.id,
            chart: ["role", "aria-label", "aria-description", "tabindex"].map((a) =>
                document.getElementById("UrnChart").getAttribute(a)),
            urn: window.velmarinePage.bridge.urn(),
        }));
        assert.equal(shown.caption, "λ = 1000 ; N = 5000 ; graine 271828");
        assert.deepEqual([shown.caption, shown.figures, shown.why], [want.caption, want.figures, want.why],
            want.source);
        assert.deepEqual(shown.urn.values.map((v, i) => [v, shown.urn.slots[i]]), want.rows, want.source);
        assert.deepEqual([shown.urn.values[0], shown.urn.values.at(-1)], [881, 1123]);
        assert.equal(shown.focus, "UrnView");
        assert.equal(shown.chart[0], "img");
        assert.equal(shown.chart[1], "Cases de l'urne par valeur");
        assert.match(shown.chart[2], /valeurs 881 à 1123 ; λ = 1000 ; N = 5000 ; graine 271828$/);
        assert.equal(shown.chart[3], "0");
        // The bars and the shares' line are drawn.
        const colours = await PlotColours(page, "UrnChart", { share: kBlue, bars: [255, 143, 143, 14] });
        assert.ok(colours.share > 50 && colours.bars > 500, JSON.stringify(colours));

        // Escape inside it closes it and gives the focus back to Chart2.
        await page.focus("#UrnChart");
        await page.keyboard.press("Escape");
        assert.equal(await page.isVisible("#UrnView"), false);
        assert.equal(await page.evaluate(() => document.activeElement.id), "Chart2");
        assert.equal(await page.evaluate(() => document.getElementById("Chart2").getBoundingClientRect().bottom), 800);
    });

    test("real data: the classic sets as velmarine-run --data-set shows them; a bad text refused", async (t) => {
        if (!CommandLine(root)) {
            t.skip("velmarine-run is not built");
            return;
        }
        await Run(page, { lambda: 49, n: 1000, seed: 123456789 });
        const before = await Shown(page);
        const apply = (text, set) => page.evaluate(async ([value, index]) => {
            const panel = document.getElementById("DataView");
            if (panel.hidden) document.getElementById("DataButton").click();
            const shown = !panel.hidden;
            document.getElementById("DataInput").value = value;
            const sets = document.getElementById("DataSet");
            sets.selectedIndex = index;
            sets.dispatchEvent(new Event("change"));
            document.getElementById("DataApply").click();
            return { shown, source: document.getElementById("DataSource").textContent };
        }, [text, set]);
        // Refused: the panel says why and stays; the run on show is untouched.
        await apply("1\n2\n\n4\n5\n6\n3.5\n", 0);
        await page.waitForFunction(() => document.getElementById("DataError").textContent !== "");
        assert.equal(await page.textContent("#DataError"),
            "ligne 7 : « 3.5 » n'est pas un nombre entier ≥ 0");
        assert.equal(await page.isVisible("#DataView"), true);
        assert.deepEqual(await Shown(page), before);
        for (const [i, id] of ["chevaux", "particules", "bombes"].entries()) {
            const want = ReferenceDataSet(root, id);
            const { shown, source } = await apply("", i + 1);
            assert.equal(shown, true);
            assert.notEqual(source, "", `${id}: its source line`);
            await page.waitForFunction(() => !document.documentElement.dataset.busy &&
                document.getElementById("EstimateLine").value !== "" &&
                document.getElementById("DataView").hidden);
            const got = await Shown(page);
            AssertSameFigures(WithoutDurations(got.boxes), WithoutDurations(want.boxes), id);
            assert.equal(got.fit, want.fit, id);
            assert.equal(await page.evaluate(() => document.getElementById("EstimateLine").value),
                want.estimate, id);
            const [values, tally] = await Charted(page);
            assert.equal(values.x.length, 0, `${id}: a frequency table leaves Chart1 empty`);
            AssertChartTally(tally, want.tally, id);
        }
        // The same counts opened from a file ("Ouvrir…") give the same lines.
        await page.click("#DataButton");
        await page.setInputFiles("#DataOpen", { name: "chevaux.csv", mimeType: "text/csv",
            buffer: Buffer.from("0,109\n1,65\n2,22\n3,3\n4,1\n") });
        await page.waitForFunction(() => document.getElementById("DataInput").value !== "");
        await page.click("#DataApply");
        await page.waitForFunction(() => !document.documentElement.dataset.busy &&
            document.getElementById("DataView").hidden);
        assert.equal(await page.evaluate(() => document.getElementById("EstimateLine").value),
            ReferenceDataSet(root, "chevaux").estimate);
        // A link to loaded data carries the data in place of a run's λ, N and seed.
        const hash = await page.evaluate(() => location.hash);
        assert.doesNotMatch(hash, /lambda=|graine=/);
        assert.match(hash, /&donnees=0:109,1:65,2:22,3:3,4:1(&|$)/);
        assert.equal(ReferenceDataSet(root, "chevaux").estimate, "λ̂ = 0,61 ; IC 95 % [0,5066 ; 0,7283]");
        // "Depart" goes back to drawing.
        await Run(page, { lambda: 49, n: 1000, seed: 123456789 });
        assert.deepEqual(WithoutDurations((await Shown(page)).boxes), WithoutDurations(before.boxes));
        assert.equal(await page.evaluate(() => document.getElementById("EstimateLine").value), "");
    });

    test("loaded data: the binomial's box overlays B(n ; λ̂/n); Urne… is greyed and its tip says why", async () => {
        await Run(page, { lambda: 49, n: 1000, seed: 123456789 });
        const urnEntry = async () => {
            await page.click("#Chart2 .u-over", { button: "right" });
            const entry = await page.evaluate(() => {
                const e = document.getElementById("OpenUrn");
                return { disabled: e.disabled, tip: e.title };
            });
            await page.keyboard.press("Escape");
            return entry;
        };
        assert.deepEqual(await urnEntry(), { disabled: false,
            tip: "Montre l'urne du dernier tirage : les cases de chaque valeur et sa part de 64000" });
        await page.evaluate(() => {
            document.getElementById("DataButton").click();
            document.getElementById("DataInput").value = "";
            const sets = document.getElementById("DataSet");
            sets.selectedIndex = 1;
            sets.dispatchEvent(new Event("change"));
            document.getElementById("DataApply").click();
        });
        await page.waitForFunction(() => !document.documentElement.dataset.busy &&
            document.getElementById("EstimateLine").value !== "" &&
            document.getElementById("DataView").hidden);
        const binomial = () => page.evaluate(() => ({
            box: document.getElementById("BinomialN").value,
            line: document.getElementById("BinomialLine").value,
            series: Array.from(window.velmarinePage.charts()[1].u.data[7] ?? []).filter((y) => y != null),
        }));
        await page.fill("#BinomialN", "100");
        const shown = await binomial();
        assert.equal(shown.line, "B(100 ; 0,0061) : écart total 0,001444 (borne 0,002786)");
        // Over the plot window, as the layer computes it; at 0, 200·(1 − p)^100.
        assert.equal(shown.series.length, await page.evaluate(() =>
            window.velmarinePage.bridge.binomial("100").points.y.length));
        assert.ok(shown.series.length >= 5, `${shown.series.length}`);
        assert.ok(Math.abs(shown.series[0] - 200 * (1 - 0.0061) ** 100) < 1e-6, `${shown.series[0]}`);
        // Below λ̂ = 0,61 the box is raised to 1 once left.
        await page.fill("#BinomialN", "0");
        await page.press("#BinomialN", "Tab");
        assert.deepEqual(await binomial().then((b) => [b.box, b.line]),
            ["1", "B(1 ; 0,61) : écart total 0,2786 (borne 0,2786)"]);
        assert.deepEqual(await urnEntry(), { disabled: true,
            tip: "Des données chargées ne sont tirées d'aucune urne : l'urne revient au prochain « Depart »" });
        await page.fill("#BinomialN", "");
        await Run(page, { lambda: 49, n: 1000, seed: 123456789 });
        assert.equal((await urnEntry()).disabled, false);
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
        // The caption line names the completed run, then the header and its values.
        assert.equal(copied.split("\n")[0], "λ = 49 ; N = 1000 ; graine 123456789");
        assert.equal(copied.split("\n").length, 1 + 1000 + 2);
    });

    test("the menu copies and saves the chart as a PNG with the caption line", async () => {
        await Run(page, { lambda: 49, n: 1000, seed: 123456789 });
        await page.click("#Chart2 .u-over", { button: "right" });
        const [download] = await Promise.all([page.waitForEvent("download"), page.click("#SaveImage")]);
        assert.equal(download.suggestedFilename(), "velmarine-diagramme.png");
        const png = readFileSync(await download.path());
        assert.deepEqual([...png.subarray(1, 4)], [0x50, 0x4e, 0x47], "a PNG");
        const chart = await page.locator("#Chart2 .u-wrap > canvas").boundingBox();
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
        assert.equal(await page.evaluate(() => window.velmarinePage.bridge.caption()),
            "λ = 49 ; N = 1000 ; graine 123456789");
    });

    test("Enter on the focused tally chart opens the table", async () => {
        await Run(page, { lambda: 49, n: 1000, seed: 123456789 });
        await page.focus("#Chart2");
        await page.keyboard.press("Enter");
        assert.equal(await page.isVisible("#TableView"), true);
        await page.click("#CloseTable");
    });

    test("Écouter plays the histogram in under 3 s, only when asked, and Escape stops it", async () => {
        await Run(page, { lambda: 49, n: 1000, seed: 123456789 });
        assert.equal(await page.evaluate(() => document.documentElement.dataset.listening), undefined);
        await page.click("#Chart1 .u-over", { button: "right" });
        assert.equal(await page.isHidden("#Listen"), true, "the tally chart's own");
        await page.keyboard.press("Escape");
        await page.click("#Chart2 .u-over", { button: "right" });
        await page.click("#Listen");
        const seconds = Number(await page.evaluate(() => document.documentElement.dataset.listening));
        assert.ok(seconds > 0.5 && seconds < 3, `${seconds} s`);
        await page.keyboard.press("Escape");
        assert.equal(await page.evaluate(() => document.documentElement.dataset.listening), undefined);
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
        assert.equal((await status()).shown, false, "empty, it takes no room");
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
        await said("Copié");
        assert.equal((await status()).shown, true, "the copy that worked says so");
        await page.click("#CloseTable");
        assert.equal(await page.evaluate(() => window.velmarineRejections), 0, "no unhandled rejection");
    });

    test("the calculator: a range, a quantile, a bad q, an emptied bound", async () => {
        const run = { lambda: 49, n: 1000, seed: 123456789 };
        await Run(page, run);
        // The values drawn, from outside the page, to count the run's share.
        const want = await Reference(root, { ...run, decimal: "," });
        const values = DataRows(want.values)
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
        const range = "P(42 ≤ X ≤ 56) : loi 0,7165 (attendu 716,5) ; tirage 0,712 (712 / 1000)";
        assert.equal(count(42, 56), 712);
        const cases = [
            // [RangeFrom, RangeTo, the range line]
            ["42", "", ""],
            ["42", "56", range],
            ["56", "42", range],
            ["", "56", ""],
            ["49", "49", `P(X = 49) : loi 0,05689 (attendu 56,89) ; tirage ${String(count(49, 49) / 1000).replace(".", ",")} (${count(49, 49)} / 1000)`],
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
        // Emptying a bound clears the range and leaves the quantile.
        await page.fill("#RangeTo", "");
        assert.deepEqual(await lines(), ["", quantile]);
        assert.equal(await shade(), null, "no shade without a range");
        // Shift+drag across Chart2 sets both bounds, from either end.
        const at = (key) => page.evaluate((k) => {
            const u = window.velmarinePage.charts()[1].u;
            const over = u.over.getBoundingClientRect();
            return [over.left + u.valToPos(k, "x"), over.top + over.height / 2];
        }, key);
        for (const [start, end] of [[56.2, 41.8], [41.9, 56.3]]) {
            await page.fill("#RangeFrom", "");
            await page.fill("#RangeTo", "");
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
        await page.fill("#RangeFrom", "");
        assert.deepEqual(await lines(), ["", quantile]);
        assert.deepEqual(await page.evaluate(() =>
            [document.getElementById("RangeFrom").value, document.getElementById("RangeTo").value]), ["", "56"]);
        await page.fill("#RangeTo", "");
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
        await page.fill("#RangeFrom", "");
        await page.fill("#RangeTo", "");

        // The binomial's box: below λ it is raised to λ; its line and Series8
        // as velmarine-run --binomial writes them, "Binomiale" in the legend.
        const binomial = () => page.evaluate(() => ({
            box: document.getElementById("BinomialN").value,
            line: document.getElementById("BinomialLine").value,
            series: Array.from(window.velmarinePage.charts()[1].u.data[7] ?? []).filter((y) => y != null),
            legend: [...document.querySelectorAll("#Chart2 .legend > div")]
                .filter((d) => !d.hidden).map((d) => d.textContent),
        }));
        assert.deepEqual(await binomial(), { box: "", line: "", series: [],
            legend: ["Manip", "Gauss", "Poisson"] });
        await page.fill("#BinomialN", "20");
        await page.press("#BinomialN", "Tab");
        const shown = await binomial();
        assert.equal(shown.box, "49");
        assert.deepEqual(shown.legend, ["Manip", "Gauss", "Poisson", "Binomiale"]);
        const report = CommandLineReport(root, ["--lambda", "49", "--n", "1000", "--seed", "123456789",
            "--binomial", "20", "--tally"], { decimal: ",", language: "fr" });
        if (report) {
            assert.equal(shown.line, report.lines.BinomialLine);
            assert.equal(shown.box, report.boxes.BinomialN.text);
            assert.match(shown.line, /^B\(49 ; 1\) : écart total 0,9431 /);
            const at = report.tally.header.indexOf("Binomiale");
            assert.ok(at > 0, report.tally.header.join(" "));
            const column = report.tally.rows.map((row) => Number(row[at].replace(",", ".")));
            assert.equal(shown.series.length, column.length);
            shown.series.forEach((y, i) => assert.ok(Math.abs(y - column[i]) <= 5e-6 * Math.max(1, y),
                `count ${i}: ${y} against ${column[i]}`));
        }
        await page.fill("#BinomialN", "");
        assert.deepEqual(await binomial(), { box: "", line: "", series: [],
            legend: ["Manip", "Gauss", "Poisson"] });
    });

    // Escape closes what it is pressed in, and never erases what was typed:
    // the range, its line, its shade and the address's de= and a= stay.
    test("Escape closes only what it targets; the typed range stays, in the page and its address", async () => {
        await Run(page, { lambda: 49, n: 1000, seed: 123456789 });
        await page.fill("#RangeFrom", "42");
        await page.fill("#RangeTo", "56");
        await page.press("#RangeTo", "Tab");
        const kept = () => page.evaluate(() => ({
            de: document.getElementById("RangeFrom").value,
            a: document.getElementById("RangeTo").value,
            line: document.getElementById("RangeLine").value,
            shaded: !(document.querySelector("#Chart2 .range-shade")?.hidden ?? true),
            address: new URLSearchParams(location.hash.slice(1)).getAll("de").concat(
                new URLSearchParams(location.hash.slice(1)).getAll("a")),
        }));
        const before = await kept();
        assert.match(before.line, /^P\(42 ≤ X ≤ 56\) : loi 0,7165 /);
        assert.deepEqual({ ...before, line: "" }, { de: "42", a: "56", line: "", shaded: true, address: ["42", "56"] });
        const visible = (selector) => () => page.isVisible(selector);
        // [what, how it opens, whether it is open]
        const targets = [
            ["Chart2's menu", () => page.click("#Chart2 .u-over", { button: "right" }), visible("#ChartMenu")],
            ["the Aide panel", () => page.click("#HelpButton"), visible("#HelpView")],
            ["a box's tip", async () => {
                await page.focus("#SpinEdit2");
                await page.keyboard.press("Shift+Tab");
            }, visible("#TipBubble")],
            ["the urn part", async () => {
                await page.click("#Chart2 .u-over", { button: "right" });
                await page.click("#OpenUrn");
                await page.waitForSelector("#UrnView:not([hidden]) #UrnChart canvas");
            }, visible("#UrnView")],
            ["the data panel", () => page.click("#DataButton"), visible("#DataView")],
            ["Chart2's cursor", async () => {
                await page.focus("#Chart2");
                await page.keyboard.press("End");
            }, visible("#Chart2 .cursor")],
            ["nothing, in a bound", () => page.focus("#RangeTo"), async () => true],
            ["nothing, in the quantile box", () => page.focus("#QuantileInput"), async () => true],
        ];
        for (const [what, open, shown] of targets) {
            await open();
            assert.equal(await shown(), true, `${what} opens`);
            await page.keyboard.press("Escape");
            if (!what.startsWith("nothing")) assert.equal(await shown(), false, `Escape closes ${what}`);
            assert.deepEqual(await kept(), before, `Escape in ${what}`);
        }
        // A link copied next carries the range.
        await page.click("#Chart2 .u-over", { button: "right" });
        await page.click("#CopyLink");
        const copied = new URL(await page.evaluate(() => navigator.clipboard.readText()));
        const pairs = new URLSearchParams(copied.hash.slice(1));
        assert.deepEqual([pairs.get("de"), pairs.get("a")], ["42", "56"]);
        await page.fill("#RangeFrom", "");
        await page.fill("#RangeTo", "");
    });

    // Loaded data and new runs never rewrite a typed bound: the line gives the
    // law and the count of the whole range, and says which part of it the
    // plot window leaves out; the shade covers the part shown.
    test("a bound outside the plot window stays as typed, and the range's line says so", async () => {
        await Run(page, { lambda: 49, n: 1000, seed: 123456789 });
        await page.fill("#RangeFrom", "2");
        await page.fill("#RangeTo", "6");
        await page.press("#RangeTo", "Tab");
        const state = () => page.evaluate(() => {
            const u = window.velmarinePage.charts()[1].u;
            const e = document.querySelector("#Chart2 .range-shade");
            const r = e && !e.hidden ? e.getBoundingClientRect() : null;
            const over = u.over.getBoundingClientRect();
            return {
                bounds: [document.getElementById("RangeFrom").value, document.getElementById("RangeTo").value],
                line: document.getElementById("RangeLine").value,
                shade: r && [u.posToVal(r.left - over.left, "x"), u.posToVal(r.right - over.left, "x")],
            };
        });
        // The horse kicks: 0 to 4 deaths a year, plotted from 0 to 5.
        await page.click("#DataButton");
        await page.selectOption("#DataSet", { index: 1 });
        await page.click("#DataApply");
        await page.waitForFunction(() => !document.documentElement.dataset.busy &&
            document.getElementById("EstimateLine").value !== "" && document.getElementById("DataView").hidden);
        const kicks = await state();
        assert.deepEqual(kicks.bounds, ["2", "6"], "à stays 6");
        // P(2 ≤ X ≤ 6) for the law of the data's mean 0,61; 22 + 3 + 1 of the 200 years.
        let law = 0;
        for (let k = 2, term = Math.exp(-0.61) * 0.61 * 0.61 / 2; k <= 6; ++k, term *= 0.61 / k) law += term;
        const m = /^P\(2 ≤ X ≤ 6\) : loi (0,\d+) \(attendu ([\d,]+)\) ; tirage 0,13 \(26 \/ 200\) ; en partie hors du tracé \(0 à 5\)$/
            .exec(kicks.line);
        assert.ok(m, kicks.line);
        assert.ok(Math.abs(Number(m[1].replace(",", ".")) - law) < 5e-5, `${m[1]} against ${law}`);
        assert.ok(kicks.shade && Math.abs(kicks.shade[0] - 1.5) < 0.2 && Math.abs(kicks.shade[1] - 5.5) < 0.2,
            `shaded ${kicks.shade}`);
        // A run plotted far above the range keeps it too, unshaded.
        await Run(page, { lambda: 5000, n: 1000, seed: 7 });
        const far = await state();
        assert.deepEqual(far.bounds, ["2", "6"]);
        assert.match(far.line, /^P\(2 ≤ X ≤ 6\) : loi \S+ \(attendu \S+\) ; tirage 0 \(0 \/ 1000\) ; hors du tracé \(\d+ à \d+\)$/);
        assert.equal(far.shade, null);
        assert.ok(!/nan/i.test(far.line + kicks.line));
        await page.fill("#RangeFrom", "");
        await page.fill("#RangeTo", "");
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
            box: [722 + kStrip.left, 12 + kStrip.top, 86],
            buttons: [
                ["Pause", true, "Suspend le tirage animé, ou le reprend là où il s'est arrêté",
                    722 + kStrip.left, 35 + kStrip.top, 86],
                ["Pas à pas", true, "Tire une seule valeur de plus, le tirage en pause",
                    722 + kStrip.left, 55 + kStrip.top, 86],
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
            const values = DataRows(want.values)
                .map((l) => Number(l.split("\t")[1]));
            for (let speed = 1; speed < kSpeeds.length; ++speed) {
                const what = `${kSpeeds[speed]}`;
                // Paused before the first frame, then two steps.
                await StartAnimated(page, run, speed, "ButtonPause ButtonStep ButtonStep");
                const paced = run.n > 2;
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
                    // A speed change while paused, then on to the end: "au plus vite"
                    // (the rest over a second) from its own run, the rest at once from the others.
                    await page.selectOption("#AnimationSpeed", { index: 3 });
                    await page.click("#ButtonPause");
                    await page.selectOption("#AnimationSpeed", { index: speed === 4 ? 4 : 0 });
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
        await page.$eval("#Edit2", (e) => (e.value = ""));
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
        const values = DataRows(want.values).map((l) => l.split("\t"));
        const tally = DataRows(want.tally).map((l) => l.split("\t"));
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
                const drawn = want.values.split("\n").filter((l) => /^\d+\t/.test(l))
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

    test("the histogram's zoom and pan keep its count axis on 0; the values' chart zooms both axes", async () => {
        await Run(page, { lambda: 49, n: 1000, seed: 123456789 });
        const ranges = () => page.evaluate(() => velmarinePage.charts().map((c) => c.ranges()));
        const [values, tally] = await ranges();
        assert.equal(tally.y.min, 0, "fitted from 0");
        const over = await page.locator("#Chart2 .u-over").boundingBox();
        // [what, wheel delta or drag (dx, dy), where in the plot (share of its width, height)]
        const steps = [["wheel in", -360, [0.7, 0.2]], ["wheel out", 600, [0.3, 0.8]],
            ["wheel in", -240, [0.5, 0.5]], ["drag", [60, -80], [0.5, 0.5]]];
        let last = tally;
        for (const [what, amount, [fx, fy]] of steps) {
            const [x, y] = [over.x + over.width * fx, over.y + over.height * fy];
            await page.mouse.move(x, y);
            if (what === "drag") {
                await page.mouse.down();
                await page.mouse.move(x + amount[0], y + amount[1], { steps: 4 });
                await page.mouse.up();
            } else {
                await page.mouse.wheel(0, amount);
            }
            const now = (await ranges())[1];
            assert.equal(now.y.min, 0, `${what}: the count axis starts at 0`);
            assert.notDeepEqual(now.x, last.x, `${what}: the values axis moves`);
            if (what !== "drag") assert.notEqual(now.y.max, last.y.max, `${what}: the counts scale`);
            last = now;
        }
        const box = await page.locator("#Chart1 .u-over").boundingBox();
        await page.mouse.move(box.x + box.width / 2, box.y + box.height * 0.3);
        await page.mouse.wheel(0, -240);
        assert.ok((await ranges())[0].y.min > values.y.min, "Chart1's values axis zooms around the pointer");
        await page.mouse.dblclick(box.x + box.width / 2, box.y + box.height / 2);
        await page.mouse.dblclick(over.x + over.width / 2, over.y + over.height / 2);
        assert.deepEqual(await ranges(), [values, tally], "a double-click fits again");
    });

    test("the quantile's k is marked on Chart2 while the quantile line names it", async () => {
        await Run(page, { lambda: 49, n: 1000, seed: 123456789 });
        const mark = () => page.evaluate(() => {
            const m = document.querySelector("#Chart2 .quantile-mark");
            if (!m || m.hidden) return null;
            const u = velmarinePage.charts()[1].u;
            const r = m.getBoundingClientRect();
            const over = u.over.getBoundingClientRect();
            return { k: Number(m.dataset.k), centre: (r.left + r.right) / 2 - over.left,
                at: u.valToPos(Number(m.dataset.k), "x"), top: r.top - over.top,
                height: r.height - over.height };
        });
        // [the quantile box's text, the k marked or none]
        for (const [typed, k] of [["0,95", 61], ["0,5", 49], ["", null], ["abc", null], ["0,05", 38],
            ["1", null], ["0.95", 61]]) {
            await page.fill("#QuantileInput", typed);
            const m = await mark();
            if (k === null) {
                assert.equal(m, null, `"${typed}": no mark`);
                continue;
            }
            assert.equal(m.k, k, `"${typed}"`);
            assert.match(await page.evaluate(() => document.getElementById("QuantileLine").value),
                new RegExp(`k = ${k} ;`), "the k the line names");
            assert.ok(Math.abs(m.centre - m.at) < 1.5, `"${typed}": the line at k (${m.centre} vs ${m.at})`);
            assert.deepEqual([m.top, m.height], [0, 0], "across the whole plot");
        }
        // It follows the view, and a new run without a plot takes it away.
        const before = (await mark()).centre;
        const over = await page.locator("#Chart2 .u-over").boundingBox();
        await page.mouse.move(over.x + over.width * 0.2, over.y + over.height / 2);
        await page.mouse.wheel(0, -240);
        const zoomed = await mark();
        assert.ok(zoomed.centre !== before && Math.abs(zoomed.centre - zoomed.at) < 1.5, "it follows the zoom");
        await Run(page, { lambda: 49, n: 1000, seed: 5, plot: false });
        assert.equal(await mark(), null, "no plotted run, no mark");
        await page.fill("#QuantileInput", "");
    });

    test("the legend draws each series as the chart does", async () => {
        // [run, Chart2's legend: [name, kinds, markers]]
        const cases = [
            [{ lambda: 49, n: 1000, seed: 1 },
                [["Manip", "bars", ""], ["Gauss", "points", "square"], ["Poisson", "points", "circle"]]],
            [{ lambda: 50000, n: 60000, seed: 99 },
                [["Manip", "area", ""], ["Gauss", "line", ""], ["Poisson", "line", ""]]],
        ];
        for (const [run, want] of cases) {
            await Run(page, run);
            const icons = await page.evaluate(() => {
                const looks = velmarinePage.bridge.formTable().series;
                const hex = (c) => [1, 3, 5].map((i) => parseInt(c.slice(i, i + 2), 16));
                // The rows shown: "Binomiale" only while its box holds an n.
                return [...document.querySelectorAll("#Chart2 .legend > div:not([hidden])")].map((row) => {
                    const icon = row.querySelector("canvas.icon");
                    const look = looks.find((l) => l.name === icon.dataset.series);
                    const data = icon.getContext("2d").getImageData(0, 0, icon.width, icon.height).data;
                    // Which of the look's colours the icon shows, and whether its
                    // middle pixel is the series' own (a marker's fill, a line's stroke).
                    const has = (rgb, near = 12) => {
                        for (let i = 0; i < data.length; i += 4)
                            if (data[i + 3] > 200 && rgb.every((v, j) => Math.abs(data[i + j] - v) < near)) return true;
                        return false;
                    };
                    const mid = ((icon.height >> 1) * icon.width + (icon.width >> 1)) * 4;
                    const middle = [...data.slice(mid, mid + 3)];
                    const hatch = velmarinePage.bridge.formTable().hatch.colour;
                    const own = look.kind === "line" ? [look.stroke]
                        : look.kind === "bars" ? [look.fill, hatch] : [look.fill];
                    return { name: row.textContent, kind: icon.dataset.kind, marker: icon.dataset.marker,
                        middle: own.some((c) => hex(c).every((v, j) => Math.abs(middle[j] - v) < 12)),
                        // A one-pixel outline, its edges blended into the fill.
                        outline: look.stroked && look.kind !== "line" ? has(hex(look.stroke), 80) : null,
                        hatch: look.kind === "bars" ? has(hex(hatch)) : null };
                });
            });
            assert.deepEqual(icons.map((i) => [i.name, i.kind, i.marker]), want, `λ = ${run.lambda}`);
            for (const i of icons) {
                assert.ok(i.middle, `${i.name}: its own colour in the middle`);
                if (i.outline !== null) assert.ok(i.outline, `${i.name}: its outline`);
                if (i.hatch !== null) assert.ok(i.hatch, `${i.name}: its hatch`);
            }
        }
    });
});

describe("the page's language", () => {
    // The browser's language, the address, and the language the page takes:
    // lang= in the fragment, else in the query, else the first of the
    // browser's languages that has texts, else French; a value without
    // texts is passed over.
    const kCases = [
        { locale: "fr-FR", address: "", want: "fr" },
        { locale: "en-US", address: "", want: "en" },
        { locale: "en-US", address: "#lang=fr", want: "fr" },
        { locale: "fr-FR", address: "#lambda=49&n=1000&lang=en", want: "en" },
        { locale: "fr-FR", address: "?lang=en", want: "en" },
        { locale: "en-US", address: "?lang=en#lang=fr", want: "fr" },
        { locale: "en-US", address: "#lang=tlh", want: "en" },
        { locale: "it-IT", languages: ["it-IT", "en-GB", "fr"], address: "", want: "en" },
        { locale: "it-IT", address: "", want: "fr" },
        { locale: "es-ES", address: "", want: "es" },
        { locale: "de-AT", address: "", want: "de" },
        { locale: "en-US", address: "#lang=de", want: "de" },
    ];
    // What only the language box tells apart while po/en.po copies French.
    const kLanguageLabel = { fr: "Langue", en: "Language", es: "Idioma", de: "Sprache" };
    const kDecimalOf = { fr: ",", en: ".", es: ",", de: "," };
    const run = { lambda: 49, n: 1000, seed: 123456789 };
    for (const c of kCases) {
        const what = `${c.locale}${c.languages ? ` (${c.languages})` : ""} ${c.address || "no lang="}`;
        test(`${what}: ${c.want}, its texts, numbers and copied data`, async () => {
            const browser = await OpenBrowser({ locale: c.locale });
            try {
                await browser.context.grantPermissions(["clipboard-read", "clipboard-write"]);
                if (c.languages)
                    await browser.context.addInitScript((list) =>
                        Object.defineProperty(Navigator.prototype, "languages", { get: () => list }), c.languages);
                const page = await browser.page();
                await Load(page, pageUrl + c.address);
                const shown = await page.evaluate(() => {
                    const box = document.getElementById("LanguageChoice");
                    return {
                        lang: document.documentElement.lang,
                        box: [box.value, box.getAttribute("aria-label"), box.title],
                        names: [...box.options].map((o) => [o.value, o.textContent]),
                        label: document.querySelector('label[for="SpinEdit1"]').textContent,
                        depart: document.getElementById("Button1Depart").textContent,
                        title: document.querySelector("#Chart2 .title").textContent,
                        labels: [...document.querySelectorAll("#controls label:not(.hidden-label)")]
                            .map((l) => l.textContent),
                    };
                });
                const t = Catalogue(root, c.want);
                // The labels two boxes share show once, whatever the language.
                for (const text of ["Bornes du générateur de nb aléa..", "Bornes autorisées du tracé"])
                    assert.equal(shown.labels.filter((l) => l === t(text)).length, 1, text);
                assert.equal(shown.lang, c.want);
                assert.deepEqual(shown.box, [c.want, kLanguageLabel[c.want],
                    t("Langue des textes et des nombres de la page")]);
                assert.deepEqual(shown.names, [["fr", "français"], ["en", "English"], ["es", "español"],
                    ["de", "Deutsch"]], "each language in its own name");
                assert.deepEqual([shown.label, shown.depart, shown.title], [t("nb de points demandés"),
                    t("Depart"), t("Diagramme en batons des valeurs obtenues par le tirage aléatoire")]);

                await Run(page, run);
                const want = await Reference(root, { ...run, decimal: kDecimalOf[c.want], language: c.want });
                const after = await Shown(page);
                assert.deepEqual(WithoutDurations(after.boxes), WithoutDurations(want.boxes), want.source);
                assert.equal(after.fit, want.fit);
                assert.ok(after.boxes.Edit2.includes(kDecimalOf[c.want]), after.boxes.Edit2);
                await page.click("#Chart2 .u-over", { button: "right" });
                await page.click("#CopyData");
                assert.equal(await page.evaluate(() => navigator.clipboard.readText()), want.tally,
                    "the copied tally");
                assert.deepEqual(browser.errors, []);
            } finally {
                await browser.close();
            }
        });
    }

    test("the language box reloads the page in the language chosen, the rest of the address kept", async () => {
        const browser = await OpenBrowser({ locale: "fr-FR" });
        try {
            const page = await browser.page();
            // A link to a run: the run is performed, and kept across the switch.
            const run = "lambda=49&n=1000&graine=5&trace=non";
            await Load(page, `${pageUrl}#${run}`);
            const state = () => page.evaluate(() => ({
                lang: document.documentElement.lang,
                hash: location.hash,
                focused: document.activeElement?.id,
                label: document.getElementById("LanguageChoice").getAttribute("aria-label"),
            }));
            assert.deepEqual(await state(), { lang: "fr", hash: `#${run}`,
                focused: "Button1Depart", label: "Langue" });
            // The status line's own texts follow too: a picture the browser
            // cannot encode.
            for (const [code, label, failure] of [
                ["en", "Language", "Save failed: the picture could not be encoded"],
                ["fr", "Langue", "Enregistrement impossible : l'image n'a pas pu être encodée"],
            ]) {
                await page.focus("#LanguageChoice");
                await Promise.all([page.waitForEvent("load"), page.selectOption("#LanguageChoice", code)]);
                await page.waitForSelector("html[data-ready]", { state: "attached" });
                await page.waitForFunction(() => !document.documentElement.dataset.busy);
                assert.deepEqual(await state(), { lang: code, hash: `#${run}&lang=${code}`,
                    focused: "LanguageChoice", label }, `to ${code}`);
                assert.equal(await page.evaluate(() => document.getElementById("SeedShown").value), "5");
                // The focus goes on from the box as before the switch.
                await page.keyboard.press("Tab");
                assert.equal(await page.evaluate(() => document.activeElement.id), "HelpButton");
                await page.evaluate(() => {
                    HTMLCanvasElement.prototype.toBlob = function (done) { setTimeout(() => done(null), 0); };
                });
                await page.click("#Chart2 .u-over", { button: "right" });
                await page.click("#SaveImage");
                await page.waitForFunction((t) => document.getElementById("Status").textContent === t,
                    failure, { timeout: 10000 });
            }
            assert.deepEqual(browser.errors, []);
        } finally {
            await browser.close();
        }
    });
});

describe("links to a run", () => {
    let browser;
    let page;
    const dialogs = [];
    before(async () => {
        browser = await OpenBrowser({ locale: "fr-FR" });
        await browser.context.grantPermissions(["clipboard-read", "clipboard-write"]);
        page = await browser.page();
        page.on("dialog", (d) => {
            dialogs.push(d.message());
            void d.dismiss();
        });
    });
    after(async () => {
        assert.deepEqual(browser.outside, [], "no request leaves the site");
        assert.deepEqual(browser.errors, [], "no error in the page");
        assert.deepEqual(dialogs, [], "no dialog");
        await browser.close();
    });

    // Opens the page anew at a fragment (a fragment alone would not reload it).
    async function Open(p, fragment) {
        await p.goto("about:blank");
        await Load(p, `${pageUrl}${fragment}`);
    }

    for (const link of kLinks) {
        test(`${link.fragment} opens on its run, as velmarine-run --link performs it`, async () => {
            await Open(page, link.fragment);
            await AssertLinkRun(page, link);
        });
    }

    test("Copier le lien copies the run on screen, whose address opens on the same figures", async () => {
        await Open(page, "#lang=fr");
        assert.equal((await LinkForm(page)).ran, false, "no run without λ, N or seed");
        await Run(page, { lambda: 300, n: 2000 });
        const seed = await page.evaluate(() => document.getElementById("SeedShown").value);
        // The address follows the run shown, its lang kept.
        const fragment = `#lambda=300&n=2000&graine=${seed}&trace=oui&lang=fr`;
        assert.equal(await page.evaluate(() => location.hash), fragment);
        // Then the calculator's range.
        await page.fill("#RangeFrom", "290");
        await page.fill("#RangeTo", "310");
        await page.press("#RangeTo", "Tab");
        const ranged = `#lambda=300&n=2000&graine=${seed}&trace=oui&de=290&a=310&lang=fr`;
        assert.equal(await page.evaluate(() => location.hash), ranged);
        const first = { shown: await Shown(page), charts: await Charted(page) };
        for (const chart of ["Chart1", "Chart2"]) {
            await page.click(`#${chart} .u-over`, { button: "right" });
            await page.click("#CopyLink");
            const copied = await page.evaluate(() => navigator.clipboard.readText());
            assert.equal(copied, `${pageUrl}${ranged}`, chart);
        }
        const other = await browser.context.newPage();
        try {
            await Load(other, `${pageUrl}${ranged}`);
            const second = { shown: await Shown(other), charts: await Charted(other) };
            assert.deepEqual(WithoutDurations(second.shown.boxes), WithoutDurations(first.shown.boxes));
            assert.equal(second.shown.fit, first.shown.fit);
            assert.deepEqual(second.charts, first.charts);
            assert.equal(await other.evaluate(() => document.getElementById("RangeLine").value),
                await page.evaluate(() => document.getElementById("RangeLine").value));
        } finally {
            await other.close();
        }
        // A reload keeps the run.
        await page.reload();
        await page.waitForSelector("html[data-ready]", { state: "attached" });
        await page.waitForFunction(() => !document.documentElement.dataset.busy);
        assert.deepEqual(WithoutDurations((await Shown(page)).boxes), WithoutDurations(first.shown.boxes));
    });

    test("before any run, Copier le lien is not offered", async () => {
        await Open(page, "");
        await page.click("#Chart1 .u-over", { button: "right" });
        assert.equal(await page.evaluate(() => document.getElementById("CopyLink").disabled), true);
        await page.keyboard.press("Escape");
        assert.equal(await page.evaluate(() => location.hash), "");
    });

    // Values a link may carry that the form cannot take: each is ignored
    // or clamped as present/link.h says, and none reaches the page as markup.
    const kStart = { n: "1000", lambda: "49", seed: "", trace: false, animation: 0, de: "", a: "", quantile: "" };
    const kHostile = [
        { fragment: "#lambda=<img src=x onerror=alert(1)>", form: kStart, ran: false },
        { fragment: "#n=1e9", form: kStart, ran: false },
        { fragment: "#graine=-1", form: kStart, ran: false },
        { fragment: "#lambda=%3Cscript%3Ealert(1)%3C/script%3E&n=1e9&graine=-1&trace=<b>", form: kStart,
            ran: false },
        { fragment: `#x=${"<img src=x onerror=alert(1)>".repeat(3600)}`, form: kStart, ran: false },
        { fragment: "#lambda=99999999999999999999&n=-5&graine=12&animation=99&trace=oui",
            form: { ...kStart, lambda: "50000", n: "2", trace: true, animation: 4 }, ran: true },
        { fragment: "#lambda=49&n=100&graine=5&trace=oui&de=abc&a=<img src=x>&quantile=<img src=x onerror=alert(1)>",
            form: { ...kStart, n: "100", trace: true }, ran: true },
        // The binomial's n, the view and the data: refused data is no run,
        // and the rest of the link applies.
        { fragment: "#donnees=<img src=x onerror=alert(1)>&vue=<b>aide</b>&binomiale=<img src=x>", form: kStart,
            ran: false },
        { fragment: "#donnees=0:60001&vue=tableau", form: kStart, ran: false },
        { fragment: "#donnees=chats", form: kStart, ran: false },
        { fragment: `#donnees=${"1,".repeat(1100)}1`, form: kStart, ran: false },
        { fragment: "#lambda=49&n=100&graine=5&trace=oui&donnees=0:1,1&vue=urne%3Cb%3E&binomiale=<b>",
            form: { ...kStart, n: "100", trace: true }, ran: true },
        { fragment: `#lambda=49&n=100&graine=${"9".repeat(100000)}&trace=non`,
            form: { ...kStart, n: "100" }, ran: true },
    ];
    for (const h of kHostile) {
        const what = h.fragment.length > 120 ? `${h.fragment.slice(0, 40)}… (${h.fragment.length} characters)` : h.fragment;
        test(`${what}: ${h.ran ? "clamped or ignored" : "the page as without it"}, nothing injected`, async () => {
            await Open(page, h.fragment);
            const form = await LinkForm(page);
            const { ran, hash, ...values } = form;
            assert.deepEqual(values, h.form);
            assert.equal(ran, h.ran);
            // The address is left as it was until a run shows; then it is the run's.
            if (!h.ran) assert.equal(hash, new URL(`${pageUrl}${h.fragment}`).hash, "the address as it was");
            else assert.ok(hash.length < 200 && !/[<>%]/.test(hash), hash);
            assert.equal(await page.evaluate(() => document.querySelectorAll("img, b").length), 0,
                "no element from the address");
            assert.deepEqual(browser.errors, []);
            assert.deepEqual(dialogs, []);
        });
    }

    // What a lesson shows beyond the boxes: the seed boxes, the lines under
    // Chart2, the binomial's box, the panels and parts open, the address.
    const Lesson = (p) => p.evaluate(() => {
        const value = (id) => document.getElementById(id).value;
        const open = (id) => !document.getElementById(id).hidden;
        return { seed: value("SeedInput"), shown: value("SeedShown"), estimate: value("EstimateLine"),
            range: value("RangeLine"), binomial: value("BinomialN"), binomialLine: value("BinomialLine"),
            table: open("TableView"), urn: open("UrnView"), data: open("DataView"), help: open("HelpView"),
            hash: location.hash };
    });

    test("a link's lesson: its seed shown, not imposed; the binomial's n; the view it left open", async () => {
        const fragment = "#lambda=49&n=1000&graine=123456789&trace=oui&binomiale=100&vue=tableau";
        await Open(page, fragment);
        const opened = await Lesson(page);
        assert.deepEqual({ ...opened, binomialLine: opened.binomialLine !== "" },
            { seed: "", shown: "123456789", estimate: "", range: "", binomial: "100", binomialLine: true,
                table: true, urn: false, data: false, help: false, hash: fragment });
        // The next "Depart" draws a run of its own, which the address follows.
        await page.click("#Button1Depart");
        await page.waitForFunction(() => !document.documentElement.dataset.busy);
        const next = await Lesson(page);
        assert.notEqual(next.shown, "123456789");
        assert.equal(next.hash, fragment.replace("123456789", next.shown));
        // "Rejouer cette graine" puts the link's seed back, right after it opens.
        await Open(page, fragment.replace("vue=tableau", "vue=urne"));
        assert.equal((await Lesson(page)).urn, true);
        await page.click("#ButtonReplay");
        assert.equal((await Lesson(page)).seed, "123456789");
        for (const [view, key] of [["aide", "help"], ["donnees", "data"]]) {
            await Open(page, `#lambda=49&n=100&graine=1&vue=${view}`);
            assert.equal((await Lesson(page))[key], true, view);
            assert.match((await Lesson(page)).hash, new RegExp(`&vue=${view}$`));
        }
    });

    // Every view the layer names for a link, through the one container: it
    // opens in its slot with its heading, one view a slot; Escape inside it
    // closes it alone, the focus goes back to its opener or its chart, and
    // the address drops its "vue=".
    test("every view a link names opens in its slot, and Escape closes it alone", async () => {
        await Open(page, "#lambda=4&n=200&graine=3");
        const views = await page.evaluate(() =>
            window.velmarinePage.bridge.formTable().views.filter((v) => v.link !== null));
        assert.deepEqual(views.map((v) => v.link).sort(), ["aide", "classe", "donnees", "processus", "tableau", "urne"]);
        for (const v of views) {
            await Open(page, `#lambda=4&n=200&graine=3&trace=oui&de=2&a=5&vue=${v.link}`);
            const opened = await page.evaluate((name) => {
                const e = document.getElementById(name);
                return { hidden: e.hidden, inSlot: [...e.classList], heading: e.querySelector("h2").textContent,
                    open: [...document.querySelectorAll("section.view")].filter((x) => !x.hidden).map((x) => x.id) };
            }, v.name);
            assert.equal(opened.hidden, false, v.name);
            assert.ok(opened.inSlot.includes(`view-${v.slot}`), v.name);
            assert.equal(opened.heading, v.title);
            assert.deepEqual(opened.open, [v.name]);
            await page.focus(`#${v.closeName}`);
            await page.keyboard.press("Escape");
            const closed = await page.evaluate(([name, opener, chart]) => ({
                hidden: document.getElementById(name).hidden, focused: document.activeElement.id,
                from: document.getElementById("RangeFrom").value, hash: location.hash,
                expanded: opener ? document.getElementById(opener).getAttribute("aria-expanded") : null,
            }), [v.name, v.opener, v.chart]);
            assert.deepEqual(closed, { hidden: true, focused: v.opener ?? v.chart, from: "2",
                hash: "#lambda=4&n=200&graine=3&trace=oui&de=2&a=5",
                expanded: v.opener ? "false" : null }, v.name);
        }
    });

    // The Poisson process behind the run on show, below both charts.
    test("Processus… from Chart1's menu and from a link: T and p, the counts under the line, the cursor, a bad p, Escape", async () => {
        const Shown = () => page.evaluate(() => {
            const part = window.velmarinePage.process;
            const line = (id) => document.getElementById(id);
            return { hidden: line("ProcessView").hidden, focus: document.activeElement.id, hash: location.hash,
                window: line("ProcessWindow").value, thin: line("ProcessThin").value,
                settings: line("ProcessSettings").value, coloured: line("ProcessColouredLine").value,
                readout: line("ProcessReadout").value, live: line("ProcessReadout").getAttribute("aria-live"),
                canvas: ["role", "tabindex", "aria-label"].map((a) => line("ProcessLine").getAttribute(a)),
                picture: part.picture, values: [...window.velmarinePage.charts()[0].current().ys[0]],
                charts: [...document.querySelectorAll("#ProcessView .small-chart")].map((c) =>
                    [c.id, c.getAttribute("aria-description") !== "", c.querySelector("canvas") !== null]) };
        });
        // Greyed before any run; from the menu once there is one, on the first windows.
        await Open(page, "");
        await page.click("#Chart1 .u-over", { button: "right" });
        assert.deepEqual([await page.textContent("#OpenProcess"), await page.isDisabled("#OpenProcess")],
            ["Processus…", true]);
        await page.keyboard.press("Escape");
        await Open(page, "#lambda=4&n=200&graine=3&trace=oui&de=2&a=5");
        await page.click("#Chart1 .u-over", { button: "right" });
        await page.click("#OpenProcess");
        await page.waitForFunction(() => document.querySelector("#ProcessView .small-chart canvas"));
        let shown = await Shown();
        assert.equal(shown.hidden, false);
        assert.deepEqual([shown.window, shown.thin], ["1", "0,5"]);
        assert.deepEqual(shown.canvas.slice(0, 2), ["img", "0"]);
        assert.match(shown.canvas[2], /^Arrivées au fil du temps de 0 à 10 : \d+ arrivées$/);
        assert.deepEqual(shown.charts.map(([id]) => id), ["ProcessTally", "ProcessGaps", "ProcessColoured", "ProcessRest"]);
        assert.ok(shown.charts.every(([, described, drawn]) => described && drawn), JSON.stringify(shown.charts));
        // The counts under the line are the run's values, Chart1's.
        assert.deepEqual(shown.picture.windows, [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]);
        assert.deepEqual(shown.picture.counts, shown.values.slice(0, 10));
        assert.equal(shown.picture.times.length, shown.values.slice(0, 10).reduce((a, b) => a + b, 0));
        assert.match(shown.hash, /&vue=processus&fenetre=1&couleur=0,5$/);
        // The keyboard's cursor: the first window shown, the next, the last, the first.
        await page.focus("#ProcessLine");
        const readouts = [];
        for (const key of ["ArrowRight", "ArrowRight", "End", "Home"]) {
            await page.keyboard.press(key);
            readouts.push((await Shown()).readout);
        }
        shown = await Shown();
        assert.equal(shown.live, "polite");
        const v = shown.values;
        const window = (w, text) => {
            const m = new RegExp(`^fenêtre ${w} : ${v[w - 1]} arrivées? à (.*)$`).exec(text);
            assert.ok(m, text);
            const times = m[1].split(" ; ").map((t) => Number(t.replace(",", ".")));
            assert.equal(times.length, v[w - 1], text);
            assert.ok(times.every((t, i) => t >= w - 1 && t <= w && (i === 0 || t >= times[i - 1])), text);
        };
        [1, 2, 200, 1].forEach((w, i) => window(w, readouts[i]));
        // A bad p is refused and says why; the last good view stays; never NaN.
        await page.fill("#ProcessThin", "1,5");
        await page.press("#ProcessThin", "Tab");
        const refused = await Shown();
        assert.equal(refused.settings, "une probabilité de 0 à 1, comme 0,3");
        assert.equal(refused.coloured, shown.coloured);
        assert.equal(await page.getAttribute("#ProcessThin", "aria-invalid"), "true");
        await page.fill("#ProcessThin", "0,3");
        await page.selectOption("#ProcessWindow", "2");
        shown = await Shown();
        assert.match(shown.settings, /^λ = 4 ; T = 2 ; p = 0,3 ; /);
        assert.ok(!/nan/i.test(shown.settings + shown.coloured));
        assert.match(shown.hash, /&vue=processus&fenetre=2&couleur=0,3$/);
        // Escape closes the view alone: Chart1 has the focus, what was typed stays.
        await page.focus("#ProcessLine");
        await page.keyboard.press("Escape");
        shown = await Shown();
        assert.deepEqual([shown.hidden, shown.focus, shown.thin, shown.window, shown.hash],
            [true, "Chart1", "0,3", "2", "#lambda=4&n=200&graine=3&trace=oui&de=2&a=5"]);
        assert.equal(await page.inputValue("#RangeFrom"), "2");
        // A link opens the view with its T and p, and the address keeps them.
        const fragment = "#lambda=4&n=200&graine=3&trace=oui&vue=processus&fenetre=2&couleur=0,3";
        await Open(page, fragment);
        shown = await Shown();
        assert.deepEqual([shown.hidden, shown.window, shown.thin, shown.hash], [false, "2", "0,3", fragment]);
        assert.match(shown.settings, /^λ = 4 ; T = 2 ; p = 0,3 ; /);
        // An animated run: the line follows the values drawn so far; no click
        // before "Écouter" is pressed; Escape turns it off, and only that.
        await page.selectOption("#AnimationSpeed", { index: 2 });
        await page.click("#Button1Depart");
        await page.waitForFunction(() => window.velmarinePage.process.picture.to > 20, null, { timeout: 10000 });
        assert.equal(await page.evaluate(() => document.documentElement.dataset.clicking), undefined);
        await page.click("#ProcessListen");
        await page.waitForFunction(() => document.documentElement.dataset.clicking === "1", null, { timeout: 10000 });
        await page.keyboard.press("Escape");
        assert.deepEqual([await page.getAttribute("#ProcessListen", "aria-pressed"), await page.isVisible("#ProcessView")],
            ["false", true]);
        await page.waitForFunction(() => !document.documentElement.dataset.busy, null, { timeout: 30000 });
        assert.equal((await Shown()).picture.to, 200, "the line shows the newest windows at the end");
    });

    // Applies the data panel's text or classic set (its number, 1 for the first).
    const ApplyData = async (p, text, set) => {
        await p.evaluate(([value, index]) => {
            const panel = document.getElementById("DataView");
            if (panel.hidden) document.getElementById("DataButton").click();
            document.getElementById("DataInput").value = value;
            const sets = document.getElementById("DataSet");
            sets.selectedIndex = index;
            sets.dispatchEvent(new Event("change"));
            document.getElementById("DataApply").click();
        }, [text, set]);
        await p.waitForFunction(() => !document.documentElement.dataset.busy &&
            document.getElementById("EstimateLine").value !== "" && document.getElementById("DataView").hidden);
    };
    const CopiedLink = async (p) => {
        await p.evaluate(() => navigator.clipboard.writeText("before"));
        await p.click("#Chart2 .u-over", { button: "right" });
        await p.click("#CopyLink");
        await p.waitForFunction(() => document.getElementById("Status").textContent !== "");
        return { copied: await p.evaluate(() => navigator.clipboard.readText()),
            status: await p.textContent("#Status") };
    };

    test("Copier le lien with data loaded: the data in the link, which opens on the same figures", async () => {
        const rows = [
            { what: "a classic set", text: "", set: 1, range: [2, 5],
                fragment: "#trace=oui&de=2&a=5&donnees=chevaux" },
            { what: "a frequency table", text: "0;109\n1;65\n2;22\n3;3\n4;1\n", set: 0, range: [2, 5],
                fragment: "#trace=oui&de=2&a=5&donnees=0:109,1:65,2:22,3:3,4:1" },
            { what: "a list, in its order", text: "3\n0\n1\n3\n2\n0\n", set: 0, range: [1, 3],
                fragment: "#trace=oui&de=1&a=3&donnees=3,0,1,3,2,0" },
            { what: "a list too long for a link, as its table",
                text: Array.from({ length: 1500 }, (_, i) => String(10 + (i % 7))).join("\n"), set: 0,
                range: [11, 14],
                fragment: "#trace=oui&de=11&a=14&donnees=10:215,11:215,12:214,13:214,14:214,15:214,16:214" },
        ];
        for (const r of rows) {
            await Open(page, "");
            await ApplyData(page, r.text, r.set);
            await page.fill("#RangeFrom", String(r.range[0]));
            await page.fill("#RangeTo", String(r.range[1]));
            await page.press("#RangeTo", "Tab");
            const { copied, status } = await CopiedLink(page);
            assert.equal(copied, `${pageUrl}${r.fragment}`, r.what);
            assert.equal(status, "Copié", r.what);
            const first = { shown: await Shown(page), lesson: await Lesson(page), charts: await Charted(page) };
            assert.equal(first.lesson.hash, r.fragment, `${r.what}: the address follows`);
            const other = await browser.context.newPage();
            try {
                await Load(other, copied);
                const second = { shown: await Shown(other), lesson: await Lesson(other), charts: await Charted(other) };
                assert.deepEqual(WithoutDurations(second.shown.boxes), WithoutDurations(first.shown.boxes), r.what);
                assert.equal(second.shown.fit, first.shown.fit, r.what);
                assert.deepEqual(second.lesson, first.lesson, r.what);
                if (r.what.includes("too long")) {
                    assert.deepEqual(second.charts[1], first.charts[1], r.what);
                    assert.equal(second.charts[0].x.length, 0, `${r.what}: a table has no Chart1`);
                } else {
                    assert.deepEqual(second.charts, first.charts, r.what);
                }
                // The data panel holds what was loaded.
                await other.click("#DataButton");
                assert.deepEqual(await other.evaluate(() => [document.getElementById("DataSet").selectedIndex,
                    document.getElementById("DataInput").value !== ""]), [r.set, r.set === 0]);
            } finally {
                await other.close();
            }
        }
        const set = ReferenceDataSet(root, "chevaux");
        if (set) {
            await Open(page, "#donnees=chevaux");
            AssertSameFigures(WithoutDurations((await Shown(page)).boxes), WithoutDurations(set.boxes), "chevaux");
            assert.equal((await Lesson(page)).estimate, set.estimate);
        }
    });

    test("data too long for a link: Copier le lien says so and copies nothing", async () => {
        await Open(page, "");
        await ApplyData(page, Array.from({ length: 900 }, (_, i) => `${1000 + i};1`).join("\n"), 0);
        const { copied, status } = await CopiedLink(page);
        assert.equal(copied, "before", "nothing copied");
        assert.equal(status,
            "Copie impossible : les données sont trop longues pour tenir dans un lien (2000 caractères au plus)");
        assert.equal(await page.evaluate(() => location.hash), "#trace=oui", "the address: the settings alone");
    });

    test("a link pasted into the open page runs there, without a reload and without a loop", async () => {
        await Open(page, "#lambda=49&n=1000&graine=123456789&trace=oui");
        // Counts the runs the page starts, across what follows.
        await page.evaluate(() => {
            window.unreloaded = true;
            window.runsStarted = 0;
            new MutationObserver(() => {
                if (document.documentElement.dataset.busy) ++window.runsStarted;
            }).observe(document.documentElement, { attributes: true, attributeFilter: ["data-busy"] });
        });
        const settle = async () => {
            await page.waitForFunction(() => window.runsStarted > 0 && !document.documentElement.dataset.busy);
            await page.waitForTimeout(300);
        };
        for (const link of kLinks.slice(1, 3)) {
            await page.evaluate((f) => (window.runsStarted = 0, (location.hash = f)), link.fragment);
            await settle();
            await AssertLinkRun(page, link);
            assert.equal(await page.evaluate(() => window.runsStarted), 1, `${link.fragment}: one run`);
        }
        // Loaded data, with its view, over an animated run in progress.
        await page.evaluate(() => {
            const box = document.getElementById("AnimationSpeed");
            box.selectedIndex = 1;
            box.dispatchEvent(new Event("change"));
            document.getElementById("Button1Depart").click();
        });
        await page.evaluate(() => (window.runsStarted = 0, (location.hash = "#donnees=bombes&vue=tableau")));
        await settle();
        const lesson = await Lesson(page);
        assert.equal(lesson.table, true);
        assert.match(lesson.hash, /&donnees=bombes&vue=tableau$/);
        const set = ReferenceDataSet(root, "bombes");
        if (set) assert.equal(lesson.estimate, set.estimate);
        assert.equal(await page.evaluate(() => window.unreloaded), true, "no reload");
        // A fragment that asks for no run leaves the lesson as it is.
        await page.evaluate(() => (window.runsStarted = 0, (location.hash = "#de=3")));
        await page.waitForTimeout(300);
        assert.equal(await page.evaluate(() => window.runsStarted), 0);
        assert.equal((await Lesson(page)).estimate, lesson.estimate);
    });

    test("Rejouer cette graine imposes the shown seed, and the box says it is in force", async () => {
        await Open(page, "");
        const seedBox = () => page.evaluate(() => {
            const e = document.getElementById("SeedInput");
            return { value: e.value, imposed: e.classList.contains("imposed"), title: e.title,
                background: getComputedStyle(e).backgroundColor,
                place: [...Object.values(e.getBoundingClientRect().toJSON())].map(Math.round) };
        });
        const free = await seedBox();
        assert.equal(free.imposed, false);
        assert.equal(free.title, "Graine du générateur, de 0 à 4294967295 ; vide : une graine nouvelle à chaque tirage");
        assert.deepEqual(await page.evaluate(() => {
            const b = document.getElementById("ButtonReplay");
            return [b.textContent, b.getAttribute("aria-label"), b.title];
        }), ["↺", "Rejouer cette graine",
            "Rejouer cette graine : la recopie dans « graine imposée » pour le prochain tirage"]);
        await Run(page, { lambda: 49, n: 1000 });
        const first = await Shown(page);
        await page.click("#ButtonReplay");
        const imposed = await seedBox();
        assert.equal(imposed.value, first.boxes.SeedShown);
        assert.equal(imposed.imposed, true);
        assert.match(imposed.title, /^Graine imposée : chaque tirage utilise cette graine/);
        assert.notEqual(imposed.background, free.background, "a visible mark");
        assert.deepEqual(imposed.place, free.place, "the box keeps its place and size");
        await page.click("#Button1Depart");
        await page.waitForFunction(() => !document.documentElement.dataset.busy);
        assert.deepEqual(WithoutDurations((await Shown(page)).boxes), WithoutDurations(first.boxes));
        // Emptied, the box is free again.
        await page.fill("#SeedInput", "");
        assert.deepEqual(await seedBox(), free);
    });
});

// The focused element's id and the name Chromium's accessibility tree gives
// it, or null once the focus has left the page.
async function FocusedStop(page, cdp) {
    const { root } = await cdp.send("DOM.getDocument", { depth: 0 });
    const { nodeId } = await cdp.send("DOM.querySelector", { nodeId: root.nodeId, selector: ":focus" });
    if (!nodeId) return null;
    const { nodes } = await cdp.send("Accessibility.getPartialAXTree", { nodeId, fetchRelatives: false });
    return { id: await page.evaluate(() => document.activeElement.id), name: nodes[0]?.name?.value ?? "" };
}

// The page's landmarks in the accessibility tree's order: each one's role,
// name and the ids of the controls a screen reader finds inside it.
async function Landmarks(page, cdp) {
    const { nodes } = await cdp.send("Accessibility.getFullAXTree");
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    const kLandmarks = new Set(["main", "region", "navigation", "complementary", "banner", "contentinfo",
        "form", "search"]);
    const kControls = new Set(["textbox", "spinbutton", "button", "combobox", "radio", "figure"]);
    const idOf = async (n) => {
        const { object } = await cdp.send("DOM.resolveNode", { backendNodeId: n.backendDOMNodeId });
        const { result } = await cdp.send("Runtime.callFunctionOn", { objectId: object.objectId,
            functionDeclaration: "function () { return this.id; }", returnByValue: true });
        return result.value;
    };
    const landmarks = [];
    const walk = async (n) => {
        if (!n.ignored && kLandmarks.has(n.role?.value)) {
            const controls = [];
            const inside = async (m) => {
                for (const c of m.childIds ?? []) {
                    const k = byId.get(c);
                    if (!k) continue;
                    if (!k.ignored && kControls.has(k.role?.value)) controls.push(await idOf(k));
                    await inside(k);
                }
            };
            await inside(n);
            landmarks.push({ role: n.role.value, name: n.name?.value ?? "", controls });
        }
        for (const c of n.childIds ?? []) if (byId.has(c)) await walk(byId.get(c));
    };
    await walk(nodes[0]);
    return landmarks;
}

describe("the link's QR code", () => {
    // The text zbarimg (Debian's zbar-tools), a real decoder, reads off the
    // code's canvas, written out as a PNG.
    const Decoded = async (page) => {
        const png = await page.evaluate(() => document.getElementById("QrCode").toDataURL("image/png"));
        const folder = mkdtempSync(join(tmpdir(), "velmarine-qr-"));
        try {
            writeFileSync(join(folder, "qr.png"), Buffer.from(png.split(",")[1], "base64"));
            return execFileSync("zbarimg", ["--quiet", "--raw", "-Sdisable", "-Sqrcode.enable",
                join(folder, "qr.png")], { encoding: "utf8" });
        } finally {
            rmSync(folder, { recursive: true, force: true });
        }
    };
    // The command line's code of text as rows of 0 and 1, quiet zone included,
    // from the rectangles of its SVG; null without the program.
    const CommandLineModules = (text) => {
        const cli = CommandLine(root);
        if (!cli) return null;
        const svg = execFileSync(cli, ["--qr", text], { encoding: "utf8" });
        const across = Number(/viewBox="0 0 (\d+) /.exec(svg)[1]);
        const dark = Array(across * across).fill("0");
        for (const [, x, y, run] of svg.matchAll(/M(\d+),(\d+)h(\d+)/g))
            for (let i = 0; i < Number(run); ++i) dark[Number(y) * across + Number(x) + i] = "1";
        return { across, modules: dark.join("") };
    };
    const OpenQr = async (page, chart) => {
        await page.click(`#${chart} .u-over`, { button: "right" });
        await page.click("#ShowQr");
        await page.waitForFunction(() => !document.getElementById("QrView").hidden);
    };

    test("1920×1080: either chart's menu shows the link Copier le lien copies, as a code zbarimg reads " +
        "back, the command line's module for module, larger with Projecteur; Escape closes it", async () => {
        const browser = await OpenBrowser({ width: 1920, height: 1080 });
        await browser.context.grantPermissions(["clipboard-read", "clipboard-write"]);
        try {
            const page = await browser.page();
            const sides = [];
            for (const projector of [false, true]) {
                await page.goto("about:blank");
                await Load(page, `${pageUrl}#lang=fr${projector ? "&projecteur=oui" : ""}`);
                await Run(page, { lambda: 49, n: 1000, seed: 123456789 });
                for (const chart of ["Chart1", "Chart2"]) {
                    const what = `${chart}${projector ? ", Projecteur" : ""}`;
                    await page.click(`#${chart} .u-over`, { button: "right" });
                    await page.click("#CopyLink");
                    const copied = await page.evaluate(() => navigator.clipboard.readText());
                    await OpenQr(page, chart);
                    const shown = await page.evaluate(() => {
                        const c = document.getElementById("QrCode");
                        return { side: c.getBoundingClientRect().width, pixels: c.width, hidden: c.hidden,
                            link: document.getElementById("QrLink").textContent,
                            refused: !document.getElementById("QrRefusal").hidden,
                            inView: c.getBoundingClientRect().bottom <= innerHeight };
                    });
                    assert.deepEqual([shown.hidden, shown.refused, shown.inView], [false, false, true], what);
                    assert.equal(shown.link, copied, `${what}: the address under the code`);
                    assert.equal(await Decoded(page), `${copied}\n`, `${what}: the decoded code`);
                    assert.ok(shown.side >= 300, `${what}: ${shown.side} px across`);
                    const cli = CommandLineModules(copied);
                    if (cli) {
                        assert.equal(shown.pixels % cli.across, 0, `${what}: whole pixels a module`);
                        const modules = await page.evaluate((across) => {
                            const c = document.getElementById("QrCode");
                            const step = c.width / across;
                            const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
                            let out = "";
                            for (let y = 0; y < across; ++y)
                                for (let x = 0; x < across; ++x) {
                                    const at = (Math.floor((y + 0.5) * step) * c.width + Math.floor((x + 0.5) * step));
                                    out += d[4 * at] < 128 ? "1" : "0";
                                }
                            return out;
                        }, cli.across);
                        assert.equal(modules, cli.modules, `${what}: the command line's modules`);
                    }
                    sides.push(shown.side);
                    // Escape closes it, and only it; the chart takes the focus back.
                    await page.keyboard.press("Escape");
                    assert.deepEqual(await page.evaluate(() => [document.getElementById("QrView").hidden,
                        document.activeElement.id]), [true, chart], what);
                }
            }
            assert.ok(Math.min(sides[2], sides[3]) > Math.max(sides[0], sides[1]), `sides ${sides}`);
            // Before any run there is no link, so no code.
            await Load(page, pageUrl);
            await page.click("#Chart1 .u-over", { button: "right" });
            assert.equal(await page.evaluate(() => document.getElementById("ShowQr").disabled), true);
            await page.keyboard.press("Escape");
            assert.deepEqual(browser.errors, []);
            assert.deepEqual(browser.outside, []);
        } finally {
            await browser.close();
        }
    });

    test("a link longer than a code holds is refused with the layer's line, and no code is drawn", async () => {
        // The site in a folder deep enough that its address alone passes 2331 bytes.
        const top = mkdtempSync(join(tmpdir(), "velmarine-qr-site-"));
        const deep = join(top, ...Array.from({ length: 10 }, (_, i) => `${i}`.padEnd(240, "q")));
        cpSync(site, deep, { recursive: true });
        const browser = await OpenBrowser({ width: 1280, height: 800 });
        await browser.context.grantPermissions(["clipboard-read", "clipboard-write"]);
        try {
            const page = await browser.page();
            await Load(page, pathToFileURL(join(deep, "index.html")).href);
            await Run(page, { lambda: 4, n: 20, seed: 7 });
            await page.click("#Chart2 .u-over", { button: "right" });
            await page.click("#CopyLink");
            const copied = await page.evaluate(() => navigator.clipboard.readText());
            const length = Buffer.byteLength(copied);
            assert.ok(length > 2331, `${length} bytes`);
            await OpenQr(page, "Chart2");
            assert.deepEqual(await page.evaluate(() => [document.getElementById("QrCode").hidden,
                document.getElementById("QrRefusal").textContent, document.getElementById("QrLink").textContent]),
            [true, `trop long pour un code QR : ${length} octets, au plus 2331`, copied]);
            assert.deepEqual(browser.errors, []);
        } finally {
            await browser.close();
            rmSync(top, { recursive: true, force: true });
        }
    });
});

// The class that draws together: its view against velmarine-run --class.
describe("the class", () => {
    let browser;
    let page;
    before(async () => {
        browser = await OpenBrowser({ locale: "fr-FR" });
        await browser.context.grantPermissions(["clipboard-read", "clipboard-write"]);
        page = await browser.page();
    });
    after(async () => {
        assert.deepEqual(browser.outside, [], "no request leaves the site");
        assert.deepEqual(browser.errors, [], "no error in the page");
        await browser.close();
    });
    const Open = async (fragment) => {
        await page.goto("about:blank");
        await Load(page, `${pageUrl}${fragment}`);
    };
    const Drawn = () => page.waitForFunction(() => !document.documentElement.dataset.classDrawing &&
        document.querySelector("#ClassRows tbody tr") !== null && !document.documentElement.dataset.busy,
    null, { timeout: 60000 });
    // The view as text, as velmarine-run --class writes it.
    const ViewText = () => page.evaluate(() => {
        const line = (id) => document.getElementById(id).value;
        const rows = [...document.querySelectorAll("#ClassRows tr")].map((tr) =>
            [...tr.children].map((c) => c.textContent).join("\t"));
        return [line("ClassCaption"), ...rows, line("ClassMeansLine"), line("ClassCoverageLine"),
            line("ClassFitLine")].join("\n") + "\n";
    });
    const cli = CommandLine(root);
    const ClassText = (args) => cli ? execFileSync(cli, args, { encoding: "utf8",
        env: { ...process.env, LANGUAGE: "", LC_MESSAGES: "", LANG: "", LC_ALL: "fr_FR.UTF-8" } }) : null;
    const Shown = () => page.evaluate(() => ({
        hidden: document.getElementById("ClassView").hidden, focus: document.activeElement.id,
        code: document.getElementById("ClassCode").value, pupils: document.getElementById("ClassPupils").value,
        error: document.getElementById("ClassError").value, caption: document.getElementById("ClassCaption").value,
        means: document.getElementById("ClassMeansLine").value, seed: document.getElementById("SeedShown").value,
        hash: location.hash, rows: document.querySelectorAll("#ClassRows tbody tr").length,
        charts: [...document.querySelectorAll("#ClassView .small-chart")].map((c) =>
            [c.id, c.getAttribute("aria-description") !== "", c.querySelector("canvas") !== null]) }));

    test("Classe… from the menu and from a link: bad input refused, the rows as velmarine-run --class, its link's QR code, Escape", async () => {
        await Open("#lambda=4&n=20&graine=3");
        await page.click("#Chart1 .u-over", { button: "right" });
        await page.click("#OpenClass");
        assert.equal((await Shown()).hidden, false);
        // Refused, with why; what was typed stays, nothing is drawn.
        for (const [code, pupils, error] of [
            ["A-B", "30", "Code de la classe : « A-B » n'est pas admis ; un code de 3 à 12 lettres ou chiffres, comme ABC"],
            ["abc", "1001", "Élèves : « 1001 » n'est pas admis ; un nombre de 1 à 1000"]]) {
            await page.fill("#ClassCode", code);
            await page.fill("#ClassPupils", pupils);
            await page.click("#ClassDraw");
            const shown = await Shown();
            assert.deepEqual([shown.error, shown.code, shown.pupils, shown.rows], [error, code, pupils, 0]);
        }
        // [code, pupils, λ, N, interval]: the rows and lines digit for digit.
        for (const [code, pupils, lambda, n, wald] of [["abc", "30", 4, 20, false], ["Xy7", "12", 1, 5, true]]) {
            await page.fill("#SpinEdit1", String(n));
            await page.fill("#SpinEdit2", String(lambda));
            await page.fill("#ClassCode", code);
            await page.fill("#ClassPupils", pupils);
            await page.selectOption("#ClassInterval", { index: wald ? 1 : 0 });
            await page.click("#ClassDraw");
            await Drawn();
            const expected = ClassText(["--class", code, "--pupils", pupils, "--lambda", String(lambda),
                "--n", String(n), ...(wald ? ["--interval", "wald"] : [])]);
            if (expected) assert.equal(await ViewText(), expected, code);
            const shown = await Shown();
            assert.equal(shown.error, "");
            assert.deepEqual(shown.charts.map(([id]) => id), ["ClassMeans", "ClassIntervals", "ClassTally"]);
            assert.ok(shown.charts.every(([, described, drawn]) => described && drawn), JSON.stringify(shown.charts));
        }
        // The other interval from the same draw: velmarine-run's exact rows.
        await page.selectOption("#ClassInterval", { index: 0 });
        const exact = ClassText(["--class", "XY7", "--pupils", "12", "--lambda", "1", "--n", "5"]);
        if (exact) assert.equal(await ViewText(), exact);
        // The keyboard reads the dots' labels.
        await page.focus("#ClassMeans");
        await page.keyboard.press("Home");
        assert.match(await page.textContent("#ClassMeans .small-readout"), /^élève \d+ : moyenne \d/);
        // The class link, copied, and its QR code read by a real decoder.
        await page.click("#ClassLink");
        const copied = await page.evaluate(() => navigator.clipboard.readText());
        assert.match(copied, /#classe=XY7&eleves=12&lambda=1&n=5$/);
        const png = await page.evaluate(() => document.getElementById("ClassQr").toDataURL("image/png"));
        const folder = mkdtempSync(join(tmpdir(), "velmarine-class-qr-"));
        try {
            writeFileSync(join(folder, "qr.png"), Buffer.from(png.split(",")[1], "base64"));
            assert.equal(execFileSync("zbarimg", ["--quiet", "--raw", "-Sdisable", "-Sqrcode.enable",
                join(folder, "qr.png")], { encoding: "utf8" }).trim(), copied);
        } finally {
            rmSync(folder, { recursive: true, force: true });
        }
        const side = await page.evaluate(() => document.getElementById("ClassQr").getBoundingClientRect().width);
        assert.ok(side >= 300, `${side} px`);
        // Escape closes the view alone: Chart1 has the focus, what was typed stays.
        await page.focus("#ClassCode");
        await page.keyboard.press("Escape");
        let shown = await Shown();
        assert.deepEqual([shown.hidden, shown.focus, shown.code], [true, "Chart1", "Xy7"]);
        assert.doesNotMatch(shown.hash, /vue=|classe=/);
        // A link opens the view on its class, drawn.
        await Open("#lambda=4&n=20&vue=classe&classe=abc&eleves=30");
        await Drawn();
        const fromLink = ClassText(["--class", "ABC", "--pupils", "30", "--lambda", "4", "--n", "20"]);
        if (fromLink) assert.equal(await ViewText(), fromLink);
        shown = await Shown();
        assert.deepEqual([shown.hidden, shown.code, shown.pupils], [false, "ABC", "30"]);
        assert.match(shown.hash, /&vue=classe&classe=ABC&eleves=30$/);
    });

    test("a pupil's row, link and number open their own run with their seed, their words and their interval", async () => {
        // velmarine-run --pupil's seed and lines, for pupil p of ABC at λ = 4, N = 20.
        const Pupil = (p) => {
            const report = CommandLineReport(root, ["--class", "ABC", "--pupil", String(p), "--lambda", "4", "--n", "20"]);
            return report && { seed: report.boxes.SeedShown?.text ?? report.seed, caption: report.lines.PupilCaption,
                interval: report.lines.PupilInterval };
        };
        const Theirs = async (p, why) => {
            const shown = await Shown();
            assert.equal(shown.caption, `classe ABC, élève ${p}`, why);
            assert.match(shown.means, /^Moyenne \d+,\d+ ; IC 95 % de λ \[\d+,\d+ ; \d+,\d+\]$/, why);
            const expected = Pupil(p);
            if (expected) assert.deepEqual([shown.seed, shown.caption, shown.means],
                [String(expected.seed), expected.caption, expected.interval], why);
            return shown;
        };
        await Open("#lambda=4&n=20&vue=classe&classe=ABC&eleves=30");
        await Drawn();
        // A row: tap or click, and Enter.
        const row = (p) => `#ClassRows tbody tr[data-pupil="${p}"]`;
        const seed7 = await page.getAttribute(row(7), "data-seed");
        await page.click(row(7));
        await page.waitForFunction((s) => document.getElementById("SeedShown").value === s &&
            !document.documentElement.dataset.busy, seed7);
        let shown = await Theirs(7, "row 7");
        assert.match(shown.hash, /classe=ABC&eleve=7/);
        const seed8 = await page.getAttribute(row(8), "data-seed");
        await page.focus(row(8));
        await page.keyboard.press("Enter");
        await page.waitForFunction((s) => document.getElementById("SeedShown").value === s &&
            !document.documentElement.dataset.busy, seed8);
        await Theirs(8, "Enter on row 8");
        // A pupil's link, opened, then another pasted into the open page.
        await Open("#classe=abc&eleve=7&lambda=4&n=20");
        shown = await Theirs(7, "a pupil's link");
        assert.equal(shown.seed, seed7);
        await page.evaluate(() => (location.hash = "#classe=ABC&eleve=8&lambda=4&n=20"));
        await page.waitForFunction((s) => document.getElementById("SeedShown").value === s &&
            !document.documentElement.dataset.busy && document.getElementById("ClassCaption").value.endsWith(" 8"), seed8);
        await Theirs(8, "a pupil's link pasted");
        // A pupil's number: their run, no class drawn; another run: the words go.
        await page.fill("#ClassCode", "abc");
        await page.fill("#PupilNumber", "7");
        await page.click("#ClassDraw");
        await page.waitForFunction((s) => document.getElementById("SeedShown").value === s &&
            !document.documentElement.dataset.busy, seed7);
        await Theirs(7, "PupilNumber");
        await page.fill("#SeedInput", "");
        await page.click("#Button1Depart");
        await page.waitForFunction(() => !document.documentElement.dataset.busy &&
            document.getElementById("ClassCaption").value === "");
        assert.doesNotMatch((await Shown()).hash, /eleve=/);
    });
});

describe("the keyboard and a screen reader", () => {
    for (const [locale, names] of [["fr-FR", ["Entrées", "Résultats", "Calcul de probabilités", "Graphiques"]],
        ["en-US", ["Inputs", "Results", "Probability calculator", "Charts"]]]) {
        test(`the landmarks: the inputs, the results, the calculator and the charts (${locale})`, async () => {
            const browser = await OpenBrowser({ locale });
            try {
                const page = await browser.page();
                await Load(page);
                await Run(page, { lambda: 49, n: 1000, seed: 3 });
                const cdp = await page.context().newCDPSession(page);
                const landmarks = await Landmarks(page, cdp);
                assert.deepEqual(landmarks.map((l) => [l.role, l.name]),
                    [["main", "Velmarine"], ...names.map((name) => ["region", name])]);
                const [main, inputs, results, calculator, charts] = landmarks.map((l) => l.controls);
                // Each control in the landmark of its kind, in the order Tab reaches them.
                assert.deepEqual(inputs, ["SpinEdit1", "SpinEdit2", "Button1Depart", "Button2Fin", "Button3Trace",
                    "RadioGroup1_0", "RadioGroup1_1", "SeedInput", "AnimationSpeed", "ButtonPause", "ButtonStep",
                    "DataButton"]);
                assert.deepEqual(results, ["Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8",
                    "Edit9", "Edit10", "Edit13", "Edit11", "Edit12", "Edit14", "SeedShown", "ButtonReplay"]);
                assert.deepEqual(calculator, ["RangeFrom", "RangeTo", "QuantileInput"]);
                assert.deepEqual(charts, ["Chart1", "Chart2", "BinomialN"]);
                // The page's own settings stay in <main>, outside the four.
                const gathered = new Set([...inputs, ...results, ...calculator, ...charts]);
                assert.deepEqual(main.filter((id) => !gathered.has(id)),
                    ["LanguageChoice", "HelpButton", "ProjectorChoice"]);
                // Tab keeps the window's order all the same.
                await page.focus("#Edit1");
                await page.keyboard.press("Tab");
                assert.equal(await page.evaluate(() => document.activeElement.id), "SpinEdit1");
                assert.deepEqual(browser.errors, []);
            } finally {
                await browser.close();
            }
        });
    }

    // Tab from the page's start until the focus leaves the page, with the
    // table shown, then with the urn and the data panel: every stop has an
    // id and a name a screen reader says.
    test("every tab stop has an id and an accessible name", async () => {
        const browser = await OpenBrowser({});
        try {
            const page = await browser.page();
            await Load(page);
            await Run(page, { lambda: 49, n: 1000, seed: 3 });
            const cdp = await page.context().newCDPSession(page);
            // From the first stop: before it, the focus leaves the page.
            const stops = async () => {
                await page.focus("#Edit1");
                await page.keyboard.press("Shift+Tab");
                assert.equal(await FocusedStop(page, cdp), null, "Edit1 is the first stop");
                await page.focus("#Edit1");
                const seen = [await FocusedStop(page, cdp)];
                for (let i = 0; i < 150; ++i) {
                    await page.keyboard.press("Tab");
                    const stop = await FocusedStop(page, cdp);
                    if (!stop || stop.id === seen[0].id) break;
                    seen.push(stop);
                }
                return seen;
            };
            await page.click("#Chart2 .u-over", { button: "right" });
            await page.click("#OpenTable");
            await page.waitForFunction(() => !document.getElementById("TableView").hidden);
            const withTable = await stops();
            await page.click("#Chart2 .u-over", { button: "right" });
            await page.click("#OpenUrn");
            await page.waitForSelector("#UrnView:not([hidden]) #UrnChart canvas");
            await page.click("#DataButton");
            const withUrn = await stops();
            for (const [what, seen] of [["with the table", withTable], ["with the urn and the data panel", withUrn]]) {
                assert.ok(seen.length > 40, `${what}: ${seen.length} stops`);
                assert.deepEqual(seen.filter((s) => s.id === "" || s.name.trim() === ""), [], what);
            }
            const ids = (seen) => seen.map((s) => s.id);
            // After the charts: the binomial's box, then the table's buttons, or the urn's and the panel's.
            assert.deepEqual(ids(withTable).slice(ids(withTable).indexOf("Chart2")), ["Chart2", "BinomialN",
                "CopyTable", "CloseTable", "FitClassTableSort1", "FitClassTableSort2", "FitClassTableSort3",
                "FitClassTableSort4", "FitValueTableSort1", "FitValueTableSort2", "FitValueTableSort3",
                "FitValueTableSort4", "FitValueTableSort5", "FitValueTableSort6"]);
            assert.deepEqual(ids(withUrn).slice(ids(withUrn).indexOf("Chart2")), ["Chart2", "BinomialN",
                "CloseUrn", "UrnChart", "CloseData", "DataInput", "DataSet", "DataOpen", "DataApply"]);
            assert.deepEqual(browser.errors, []);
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
    for (const width of [360, 390, 600, kWideFrom - 1]) {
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

describe("tips without a hover", () => {
    test("a tap or the keyboard's focus shows a box's tip; a tap elsewhere, Escape or leaving hides it", async () => {
        const browser = await OpenBrowser({ width: 390, height: 844, touch: true });
        try {
            const page = await browser.page();
            await Load(page);
            const bubble = () => page.evaluate(() => {
                const b = document.getElementById("TipBubble");
                return b.hidden ? null : b.textContent;
            });
            const title = (id) => page.evaluate((i) => document.getElementById(i).title, id);
            await page.tap("#Edit2");
            assert.equal(await bubble(), await title("Edit2"), "tapped");
            const chart = await page.locator("#Chart1").boundingBox();
            await page.touchscreen.tap(chart.x + chart.width / 2, chart.y + chart.height / 2);
            assert.equal(await bubble(), null, "a tap elsewhere");
            await page.focus("#SeedInput");
            await page.keyboard.press("Tab");
            const focused = await page.evaluate(() => document.activeElement.id);
            assert.equal(await bubble(), await title(focused), `Tab to ${focused}`);
            await page.keyboard.press("Escape");
            assert.equal(await bubble(), null, "Escape");
        } finally {
            await browser.close();
        }
    });

    test("a copy says it worked", async () => {
        const browser = await OpenBrowser({});
        try {
            await browser.context.grantPermissions(["clipboard-read", "clipboard-write"]);
            const page = await browser.page();
            await Load(page);
            await Run(page, { lambda: 49, n: 100, seed: 5 });
            await page.click("#Chart2 .u-over", { button: "right" });
            await page.click("#CopyData");
            await page.waitForFunction(() => document.getElementById("Status").textContent !== "");
            assert.equal(await page.textContent("#Status"), "Copié");
        } finally {
            await browser.close();
        }
    });
});

describe("a chart on a phone", () => {
    test("390 px: a tap on a bar shows its tip, and a vertical swipe over a chart scrolls the page", async () => {
        const browser = await OpenBrowser({ width: 390, height: 844, touch: true });
        try {
            const page = await browser.page();
            await Load(page);
            await Run(page, { lambda: 49, n: 1000, seed: 123456789 });
            await page.locator("#Chart2 .u-over").tap();
            const tip = await page.evaluate(() => {
                const t = document.querySelector(".tip");
                return t && !t.hidden ? t.textContent : "";
            });
            assert.match(tip, /^valeur \d+\ntirages : \d+\nPoisson : /, "the tapped bar's tip");
            // A finger's swipe up from a point of Chart1 on screen.
            await page.evaluate(() => window.scrollTo(0, 0));
            const before = await page.evaluate(() => scrollY);
            const over = await page.locator("#Chart1 .u-over").boundingBox();
            const x = Math.round(over.x + over.width / 2);
            const y = Math.round(Math.min(over.y + over.height - 20, 820));
            assert.equal(await page.evaluate(([px, py]) => document.elementFromPoint(px, py).className,
                [x, y]), "u-over", "the finger is on the chart");
            const cdp = await page.context().newCDPSession(page);
            await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y }] });
            for (let i = 1; i <= 10; ++i)
                await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x, y: y - 25 * i }] });
            await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
            await page.waitForFunction((b) => scrollY > b + 50, before, { timeout: 5000 });
            assert.ok(await page.evaluate(() => scrollY) > before + 50, "the page scrolled");
        } finally {
            await browser.close();
        }
    });
});

describe("a phone's order", () => {
    test("390 px: λ, N and the seed first, then Depart, then the fit line (and loaded data's estimate), then the results", async () => {
        const browser = await OpenBrowser({ width: 390, height: 844, touch: true });
        try {
            const page = await browser.page();
            await Load(page);
            await Run(page, { lambda: 49, n: 1000, seed: 123456789 });
            const tops = await page.evaluate(() => Object.fromEntries(
                ["SpinEdit2", "SpinEdit1", "SeedInput", "Button1Depart", "PhoneFitLine", "Edit2", "Edit1"]
                    .map((id) => [id, document.getElementById(id).getBoundingClientRect().top])));
            assert.ok(Math.max(tops.SpinEdit2, tops.SpinEdit1, tops.SeedInput) < tops.Button1Depart, JSON.stringify(tops));
            assert.ok(tops.Button1Depart < tops.PhoneFitLine, JSON.stringify(tops));
            assert.ok(tops.PhoneFitLine < Math.min(tops.Edit2, tops.Edit1), JSON.stringify(tops));
            assert.equal(await page.textContent("#PhoneFitLine"), await page.textContent("#FitLine"));
            assert.equal(await page.isVisible("#PhoneEstimateLine"), false, "a run has no estimate");
            // Loaded data's estimate line follows the fit line's copy.
            await page.evaluate(() => {
                document.getElementById("DataButton").click();
                const sets = document.getElementById("DataSet");
                sets.selectedIndex = 1;
                sets.dispatchEvent(new Event("change"));
                document.getElementById("DataApply").click();
            });
            await page.waitForFunction(() => !document.documentElement.dataset.busy &&
                document.getElementById("PhoneEstimateLine").textContent !== "");
            assert.equal(await page.textContent("#PhoneEstimateLine"),
                await page.evaluate(() => document.getElementById("EstimateLine").value));
            const below = await page.evaluate(() => ["PhoneFitLine", "PhoneEstimateLine", "Edit2"]
                .map((id) => document.getElementById(id).getBoundingClientRect().top));
            assert.ok(below[0] < below[1] && below[1] < below[2], JSON.stringify(below));
        } finally {
            await browser.close();
        }
    });
});

// What a form's state is made of, to see that a tap changed none of it.
function FormState(page) {
    return page.evaluate(() => JSON.stringify({
        values: [...document.querySelectorAll("input, select, textarea")].map((e) =>
            `${e.id}=${e.type === "radio" ? e.checked : e.value}`),
        pressed: [...document.querySelectorAll("[aria-pressed], [aria-expanded]")].map((e) =>
            `${e.id}:${e.getAttribute("aria-pressed")}/${e.getAttribute("aria-expanded")}`),
        shown: [...document.querySelectorAll("section, #ChartMenu")].map((e) => `${e.id}:${e.hidden}`),
        hash: location.hash, classes: document.documentElement.className,
    }));
}

describe("touch screens: a phone either way up and a tablet", () => {
    // The tablet in English, whose shorter words make narrower items.
    for (const [width, height, locale] of [[390, 844, "fr-FR"], [844, 390, "fr-FR"], [1024, 768, "en-US"]]) {
        test(`${width}×${height}, ${locale}: the layout for a finger, every control at least 44 px, none over another, a tap reaching what it aims at and nothing else`, async () => {
            const browser = await OpenBrowser({ width, height, mobile: true, locale });
            try {
                const page = await browser.page();
                await Load(page);
                await Run(page, { lambda: 49, n: 1000, seed: 123456789 });
                assert.equal(await page.evaluate(() => document.documentElement.classList.contains("wide")),
                    false, "the flowing layout, whatever the width");
                // The controls a finger aims at, with the data panel's, open.
                await page.tap("#DataButton");
                const targets = "#controls :is(input, button, select), #controls fieldset .item, " +
                    ".chart input, #DataView :is(button, select, textarea, .file-button)";
                const small = await page.evaluate((sel) =>
                    [...document.querySelectorAll(sel)]
                        .filter((e) => e.getClientRects().length > 0 && e.type !== "radio" && e.type !== "file")
                        .map((e) => [e.id || e.className || e.textContent, e.getBoundingClientRect()])
                        .filter(([, r]) => r.width < 44 || r.height < 44)
                        .map(([name, r]) => `${name}: ${Math.round(r.width)}×${Math.round(r.height)}`), targets);
                assert.deepEqual(small, []);
                await page.tap("#CloseData");
                const boxes = await ControlBoxes(page);
                assert.deepEqual(Overlapping(boxes), [], "no control over another");
                for (const b of boxes)
                    assert.ok(b.left >= 0 && b.right <= width + 0.5, `${b.id} is whole: ${b.left}..${b.right}`);
                assert.deepEqual(await ControlsUnder(page, "FitLine"), [], "the fit line left free");
                // A tap at the middle of each control (of its content, the
                // room a spin box's text keeps left of its arrows) reaches it.
                const astray = await page.evaluate(() =>
                    [...document.querySelectorAll("#controls :is(input:not([type=radio]), button, select), #controls fieldset .item")]
                        .filter((e) => e.getClientRects().length > 0)
                        .filter((e) => {
                            const r = e.getBoundingClientRect();
                            const style = getComputedStyle(e);
                            const x = (r.left + parseFloat(style.paddingLeft) + r.right - parseFloat(style.paddingRight)) / 2;
                            const y = (r.top + r.bottom) / 2;
                            if (y < 0 || y > innerHeight) return false;
                            const hit = document.elementFromPoint(x, y);
                            return !(hit === e || e.contains(hit));
                        })
                        .map((e) => e.id || e.textContent));
                assert.deepEqual(astray, [], "each control is what a tap at its middle reaches");
                // Taps between the controls, in the strip's gaps, change nothing.
                const gaps = await page.evaluate(() => {
                    const area = document.getElementById("controls").getBoundingClientRect();
                    const found = [];
                    for (let y = area.top + 3; y < Math.min(area.bottom, innerHeight) && found.length < 24; y += 17)
                        for (let x = 3; x < innerWidth && found.length < 24; x += 29) {
                            const hit = document.elementFromPoint(x, y);
                            if (hit && !hit.closest("input, button, select, label, fieldset, [title], .spin, output, p"))
                                found.push([x, y]);
                        }
                    return found;
                });
                assert.ok(gaps.length > 5, `gaps found: ${gaps.length}`);
                const before = await FormState(page);
                for (const [x, y] of gaps) await page.touchscreen.tap(x, y);
                assert.equal(await FormState(page), before, `taps at ${JSON.stringify(gaps)}`);
            } finally {
                await browser.close();
            }
        });
    }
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
            await page.waitForFunction(() => !document.getElementById("TableView").hasAttribute("aria-busy"));
            const r = await page.evaluate(() => {
                const rect = (e) => e.getBoundingClientRect();
                const scroll = document.querySelector("#FitValueTable").parentElement;
                return {
                    chart: rect(document.getElementById("Chart2")).bottom,
                    box: rect(document.getElementById("TableView")),
                    page: document.documentElement.scrollWidth,
                    scroll: [scroll.clientWidth, scroll.scrollWidth],
                    inView: rect(document.getElementById("TableView")).top < innerHeight,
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

describe("Projecteur", () => {
    test("1920×1080: every text at least 20 px, the strip's design at one scale, the charts below it", async () => {
        const browser = await OpenBrowser({ width: 1920, height: 1080 });
        try {
            const page = await browser.page();
            // "oui", as the link's other choices take it ("1" further down).
            await Load(page, `${pageUrl}#projecteur=oui`);
            await Run(page, { lambda: 49, n: 1000, seed: 123456789 });
            await page.fill("#RangeFrom", "45");
            await page.fill("#RangeTo", "55");
            await page.fill("#QuantileInput", "0,95");
            const shown = await page.evaluate(() => {
                const scale = Number(getComputedStyle(document.documentElement).getPropertyValue("--s"));
                const texts = [...document.querySelectorAll(
                    "#controls label:not(.hidden-label), #controls input, #controls button:not([hidden]), " +
                    "#controls select, #controls legend, .chart .title, .chart output, .legend span")]
                    .filter((e) => e.getClientRects().length > 0 && e.textContent + (e.value ?? "") !== "")
                    .map((e) => [e.id || e.textContent, parseFloat(getComputedStyle(e).fontSize)]);
                // Each placed control against its designed place, moved by the
                // strip's offset, times the scale.
                const root = getComputedStyle(document.documentElement);
                const offsets = [parseFloat(root.getPropertyValue("--strip-left")),
                    parseFloat(root.getPropertyValue("--strip-top")), 0, 0];
                const misplaced = [...document.querySelectorAll("#controls .placed")].flatMap((e) => {
                    const r = e.getBoundingClientRect();
                    const want = ["--left", "--top", "--width", "--height"].map((v) => e.style.getPropertyValue(v));
                    const got = [r.left, r.top, r.width, r.height];
                    return want.flatMap((w, i) => w === "" ||
                        Math.abs((parseFloat(w) + offsets[i]) * scale - got[i]) <= 1
                        ? [] : [`${e.id || e.textContent} ${["left", "top", "width", "height"][i]}: ` +
                            `${got[i]}, not (${parseFloat(w)} + ${offsets[i]}) × ${scale}`]);
                });
                const axes = velmarinePage.charts().flatMap((c) => c.u.axes.map((a) => parseFloat(a.font[0])));
                const rect = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
                const strip = Math.max(...[...document.querySelectorAll("#controls .placed")]
                    .map((e) => e.getBoundingClientRect().bottom));
                return { scale, texts, misplaced, axes, strip, chart1: rect("Chart1"), chart2: rect("Chart2"),
                    pressed: document.getElementById("ProjectorChoice").getAttribute("aria-pressed") };
            });
            assert.equal(shown.pressed, "true", "the link turns it on");
            assert.ok(shown.scale >= 20 / 11, `scale ${shown.scale}`);
            assert.ok(shown.texts.length > 60, "the form's texts, the titles, the lines and the legend");
            assert.deepEqual(shown.texts.filter(([, size]) => size < 20), [], "no text under 20 px");
            assert.ok(shown.axes.every((size) => size >= 20), `axis ticks at ${shown.axes}`);
            assert.deepEqual(shown.misplaced, [], "each control at its designed place, one scale");
            assert.deepEqual(Overlapping(await ControlBoxes(page), shown.scale + 0.5), [],
                "no two controls overlap");
            const { chart1, chart2 } = shown;
            assert.equal(chart1.top, chart2.top);
            assert.ok(chart1.top >= shown.strip && chart1.top <= shown.strip + 10 * shown.scale,
                `the charts start under the strip (${chart1.top}, strip ${shown.strip})`);
            assert.deepEqual([chart1.bottom, chart2.bottom, chart2.right], [1080, 1080, 1920],
                "the charts take the rest of the viewport");
            assert.ok(chart1.left === 0 && Math.abs(chart1.right - chart2.left) < 20, "side by side, on the page");
            // The strokes drawn thicker: the bars' 2 px outline at the scale.
            const widths = await page.evaluate(() => velmarinePage.charts()[1].u.series.map((s) => s.width));
            assert.ok(widths[1] >= 2 * shown.scale - 0.01, `the bars' outline at ${widths[1]} px`);
        } finally {
            await browser.close();
        }
    });

    test("1920×1080: the data panel, the table, the urn, the process, the class, the help, the menu and the tips at the same scale, none cut", async () => {
        const browser = await OpenBrowser({ width: 1920, height: 1080 });
        try {
            const page = await browser.page();
            await Load(page, `${pageUrl}#projecteur=1`);
            await Run(page, { lambda: 49, n: 1000, seed: 123456789 });
            const scale = await page.evaluate(() =>
                Number(getComputedStyle(document.documentElement).getPropertyValue("--s")));
            assert.ok(scale >= 20 / 11, `scale ${scale}`);
            // The binomial's box, with the other controls of Chart2's lines.
            const binomial = await page.evaluate(() =>
                document.getElementById("BinomialN").getBoundingClientRect().toJSON());
            assert.ok(binomial.width >= 84 * scale - 1 && binomial.height >= 20 * scale - 1,
                `the binomial's box ${binomial.width}×${binomial.height}`);
            assert.deepEqual(await TextFaults(page, "#Chart2 .binomial-row", 20), []);

            await page.click("#DataButton");
            assert.deepEqual(await TextFaults(page, "#DataView", 20), [], "the data panel");
            assert.deepEqual(await ControlsUnder(page, "DataView"), [], "the panel leaves the strip's controls free");
            await page.click("#CloseData");

            await page.click("#Chart2 .u-over", { button: "right", position: { x: 100, y: 100 } });
            assert.deepEqual(await TextFaults(page, "#ChartMenu", 20), [], "the chart's menu");
            await page.click("#OpenTable");
            await page.waitForFunction(() => !document.getElementById("TableView").hasAttribute("aria-busy"));
            assert.deepEqual(await TextFaults(page, "#TableView", 20), [], "the table");

            await page.click("#Chart2 .u-over", { button: "right", position: { x: 100, y: 100 } });
            await page.click("#OpenUrn");
            assert.deepEqual(await TextFaults(page, "#UrnView", 20), [], "the urn's part");
            // The urn chart's tick texts, as drawn: the height of the first
            // band of ink under its plot (digits stand about 0.7 of their font).
            const ink = await page.evaluate(() => {
                const canvas = document.querySelector("#UrnChart canvas");
                const over = document.querySelector("#UrnChart .u-over").getBoundingClientRect();
                const c = canvas.getBoundingClientRect();
                const ratio = canvas.width / c.width;
                const x = Math.round((over.left - c.left) * ratio);
                const y = Math.round((over.bottom - c.top) * ratio);
                const w = Math.round(over.width * ratio);
                const h = canvas.height - y;
                const data = canvas.getContext("2d").getImageData(x, y, w, h).data;
                const dark = (row) => {
                    for (let i = row * w * 4; i < (row + 1) * w * 4; i += 4)
                        if (data[i + 3] > 200 && data[i] < 100 && data[i + 1] < 100 && data[i + 2] < 100) return true;
                    return false;
                };
                // Past the ticks, which are as dark.
                let row = Math.round(6 * ratio * 2);
                while (row < h && !dark(row)) ++row;
                const first = row;
                while (row < h && dark(row)) ++row;
                return (row - first) / ratio;
            });
            assert.ok(ink >= 0.7 * 20, `the urn chart's tick texts stand ${ink} px`);

            // The process below both charts, its lines and small charts' texts.
            await page.click("#Chart1 .u-over", { button: "right", position: { x: 100, y: 100 } });
            await page.click("#OpenProcess");
            await page.waitForFunction(() => document.querySelector("#ProcessView .small-chart canvas"));
            assert.deepEqual(await TextFaults(page, "#ProcessView", 20), [], "the process's part");
            // The class, drawn: its inputs, lines, charts' legends and rows.
            await page.click("#Chart1 .u-over", { button: "right", position: { x: 100, y: 100 } });
            await page.click("#OpenClass");
            await page.fill("#ClassCode", "ABC");
            await page.click("#ClassDraw");
            await page.waitForFunction(() => document.querySelector("#ClassRows tbody tr") &&
                document.querySelector("#ClassView .small-chart canvas"));
            assert.deepEqual(await TextFaults(page, "#ClassView", 20), [], "the class's part");
            await page.click("#CloseClass");

            // A bar's tip, a box's tip under the keyboard's focus, the help.
            const over = await page.locator("#Chart2 .u-over").boundingBox();
            await page.mouse.move(over.x + over.width / 2, over.y + over.height - 5);
            await page.waitForFunction(() => [...document.querySelectorAll(".tip")].some((t) => !t.hidden));
            assert.deepEqual(await TextFaults(page, ".tip:not([hidden])", 20), [], "a bar's tip");
            await page.focus("#SeedInput");
            await page.keyboard.press("Shift+Tab");
            await page.keyboard.press("Tab");
            assert.equal(await page.isVisible("#TipBubble"), true);
            assert.deepEqual(await TextFaults(page, "#TipBubble", 20), [], "a box's tip");
            await page.click("#HelpButton");
            assert.deepEqual(await TextFaults(page, "#HelpView", 20), [], "the help");
        } finally {
            await browser.close();
        }
    });

    test("the button turns it on and off, the choice kept across a reload", async () => {
        const browser = await OpenBrowser({ width: 1920, height: 1080 });
        try {
            const page = await browser.page();
            await Load(page);
            const state = () => page.evaluate(() => ({
                pressed: document.getElementById("ProjectorChoice").getAttribute("aria-pressed"),
                on: document.documentElement.classList.contains("projector"),
                depart: document.getElementById("Button1Depart").getBoundingClientRect().left,
                ticks: velmarinePage.charts()[1].u.axes[0].font[1],
            }));
            const off = { pressed: "false", on: false, depart: 187 + kStrip.left, ticks: 11 };
            assert.deepEqual(await state(), off, "off at first");
            const name = await page.evaluate(() => {
                const b = document.getElementById("ProjectorChoice");
                return [b.textContent, b.tagName, b.getBoundingClientRect().left];
            });
            assert.deepEqual(name, ["Projecteur", "BUTTON", 816 + kStrip.left],
                "a button beyond the design width, named by its text");
            await page.click("#ProjectorChoice");
            const on = await state();
            assert.deepEqual([on.pressed, on.on], ["true", true]);
            assert.ok(on.depart > 187 * 2 && on.ticks >= 20, `the strip and the axes grow: ${JSON.stringify(on)}`);
            await Load(page);
            assert.deepEqual(await state(), on, "kept across a reload");
            await page.click("#ProjectorChoice");
            assert.deepEqual(await state(), off, "off again");
            await Load(page);
            assert.deepEqual(await state(), off, "and kept so");
        } finally {
            await browser.close();
        }
    });
});

describe("browser zoom, without Projecteur", () => {
    // [CSS viewport, device scale factor]: 1920×1080 at 150 % and 200 %, a
    // 1366×768 screen at 200 %, and a width where the button moves to
    // Chart2's title line.
    for (const [width, height, factor] of [[1280, 720, 1.5], [960, 540, 2], [683, 384, 2], [840, 600, 1]]) {
        test(`${width}×${height} at ${factor * 100} %: no control overlaps another, none cut`, async () => {
            const browser = await OpenBrowser({ width, height, deviceScaleFactor: factor });
            try {
                const page = await browser.page();
                await Load(page);
                await Run(page, { lambda: 49, n: 1000, seed: 1 });
                const boxes = await ControlBoxes(page);
                assert.ok(boxes.length > 25);
                assert.deepEqual(Overlapping(boxes, width >= kWideFrom ? 1.5 : 0.5), [], "no overlap");
                for (const b of boxes)
                    assert.ok(b.left >= 0 && b.right <= width + 0.5, `${b.id} is whole: ${b.left}..${b.right}`);
                const layout = await page.evaluate(() => ({
                    wide: document.documentElement.classList.contains("wide"),
                    scroll: document.documentElement.scrollWidth,
                    charts: ["Chart1", "Chart2"].map((id) => document.getElementById(id).getBoundingClientRect().toJSON()),
                }));
                assert.equal(layout.wide, width >= kWideFrom, "the designed layout wherever the width allows");
                assert.ok(layout.scroll <= width, "no sideways scrolling");
                const controlsBottom = Math.max(...boxes.map((b) => b.bottom));
                if (layout.wide) {
                    const [c1, c2] = layout.charts;
                    // "Projecteur" and "Données…" may sit on Chart2's title line; the other
                    // controls are above the charts.
                    const others = boxes.filter((b) => b.id !== "ProjectorChoice" && b.id !== "DataButton");
                    assert.ok(c1.top >= Math.max(...others.map((b) => b.bottom)), "the charts under the controls");
                    assert.deepEqual([c1.bottom, c2.bottom, c2.right], [height, height, width], "the charts fill the rest");
                } else {
                    assert.ok(layout.charts[0].top >= controlsBottom, "the charts under the flowing controls");
                }
            } finally {
                await browser.close();
            }
        });
    }
});

describe("focus rings on the page", () => {
    // The designed layout at a desktop's size, at its narrowest and with
    // "Projecteur".
    for (const [width, height, hash] of [[1280, 800, ""], [kWideFrom, 612, ""], [1920, 1080, "#projecteur=1"]]) {
        test(`${width}×${height}${hash}: every control Tab reaches lies on the page with its focus ring`, async () => {
            const browser = await OpenBrowser({ width, height });
            try {
                const page = await browser.page();
                await Load(page, `${pageUrl}${hash}`);
                await Run(page, { lambda: 49, n: 1000, seed: 1 });
                const seen = new Set();
                const off = [];
                for (let i = 0; i < 80; ++i) {
                    await page.keyboard.press("Tab");
                    const at = await page.evaluate(() => {
                        const e = document.activeElement;
                        if (!e || e === document.body) return null;
                        const r = e.getBoundingClientRect();
                        const style = getComputedStyle(e);
                        // An "auto" ring is drawn about 2 px wide whatever its width says.
                        const ring = style.outlineStyle === "none" ? 0 : Math.max(0,
                            (style.outlineStyle === "auto" ? Math.max(2, parseFloat(style.outlineWidth)) :
                                parseFloat(style.outlineWidth)) + parseFloat(style.outlineOffset));
                        return { id: e.id || e.textContent, left: r.left - ring, top: r.top - ring,
                            right: r.right + ring, bottom: r.bottom + ring, inView: [innerWidth, innerHeight] };
                    });
                    // Past the last, the browser's own stops, then the first again.
                    if (!at) continue;
                    if (seen.has(at.id)) break;
                    seen.add(at.id);
                    const [w, h] = at.inView;
                    if (at.left < 0 || at.top < 0 || at.right > w || at.bottom > h)
                        off.push(`${at.id}: ${at.left},${at.top}..${at.right},${at.bottom}`);
                }
                assert.ok(seen.has("Chart1") && seen.has("Button1Depart") && seen.size > 30, [...seen].join(" "));
                assert.deepEqual(off, [], "every focus ring inside the viewport");
                // Nor does any label or box of the strip stand past the page's top or left edge.
                const out = await page.evaluate(() => [...document.querySelectorAll("#controls .placed")]
                    .filter((e) => e.getClientRects().length > 0)
                    .filter((e) => e.getBoundingClientRect().top < 0 || e.getBoundingClientRect().left < 0)
                    .map((e) => e.id || e.textContent));
                assert.deepEqual(out, []);
            } finally {
                await browser.close();
            }
        });
    }
});

describe("the layout across the design width", () => {
    test("resized either way, the page takes the layout of its new width", async () => {
        const browser = await OpenBrowser({ width: 1280, height: 800 });
        try {
            const page = await browser.page();
            await Load(page);
            // At the design size itself the charts still fill the viewport.
            for (const [w, height] of [[kWideFrom - 1, 800], [kWideFrom, 612], [390, 844], [1920, 1080],
                [kWideFrom - 1, 700]]) {
                await page.setViewportSize({ width: w, height });
                // The layout changes when the page hears of the new width.
                await page.waitForFunction(([width, wideFrom]) => innerWidth === width &&
                    document.documentElement.classList.contains("wide") === (width >= wideFrom), [w, kWideFrom],
                { timeout: 5000 });
                const r = await page.evaluate(() => {
                    const rect = (id) => document.getElementById(id).getBoundingClientRect();
                    return { depart: [rect("Button1Depart").left, rect("Button1Depart").top],
                        chart1: rect("Chart1"), chart2: rect("Chart2") };
                });
                if (w >= kWideFrom) {
                    assert.deepEqual(r.depart, [187 + kStrip.left, 3 + kStrip.top], `${w}: the designed places`);
                    assert.deepEqual([r.chart1.left, r.chart1.top, r.chart2.top],
                        [-8 + kStrip.left, 101 + kStrip.top, 101 + kStrip.top], `${w}`);
                    assert.equal(r.chart2.right, w, `${w}: Chart2 reaches the right edge`);
                    assert.equal(r.chart2.bottom, height, `${w}: the charts reach the bottom`);
                } else {
                    assert.notDeepEqual(r.depart, [187 + kStrip.left, 3 + kStrip.top], `${w}: the controls flow`);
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

// Serves dir as scripts/web.sh does, at origin; other is the same server
// under another name, so another site for the browser. stop() waits until
// it has stopped.
async function Serve(dir) {
    const server = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
        "--directory", dir], { stdio: ["ignore", "pipe", "pipe"] });
    const stopped = new Promise((resolve) => server.on("exit", resolve));
    const port = await new Promise((resolve, reject) => {
        server.stdout.on("data", (d) => {
            const m = /port ([0-9]+)/.exec(String(d));
            if (m) resolve(Number(m[1]));
        });
        stopped.then(() => reject(new Error("the server stopped")));
    });
    return { origin: `http://127.0.0.1:${port}/`, other: `http://localhost:${port}/`,
        stop: () => (server.kill(), stopped) };
}

// Waits until the page's service worker is active and controls the page.
function Controlled(page) {
    return page.waitForFunction(() => navigator.serviceWorker.controller?.state === "activated",
        null, { timeout: 15000 });
}

// The worker's caches: each one's name and the files it holds, by name.
function Caches(page) {
    return page.evaluate(async () => Promise.all((await caches.keys()).map(async (name) =>
        [name, (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname.slice(1)).sort()])));
}

const kServed = { lambda: 49, n: 1000, seed: 123456789 };

describe("the site on a web server", () => {
    test("served by python3 -m http.server, as scripts/web.sh serves it", async () => {
        const server = await Serve(site);
        const browser = await OpenBrowser();
        try {
            const page = await browser.page();
            const requests = [];
            page.on("request", (r) => requests.push(r.url()));
            await Load(page, server.origin);
            await Run(page, kServed);
            const want = await Reference(root, { ...kServed, decimal: "," });
            assert.deepEqual(WithoutDurations((await Shown(page)).boxes), WithoutDurations(want.boxes));
            assert.deepEqual(requests.filter((u) => !u.startsWith(server.origin)), []);
            assert.deepEqual(browser.errors, [], "every request found its file");
        } finally {
            await browser.close();
            await server.stop();
        }
    });

    test("installable: its manifest, read by chromium, with its icons", async () => {
        const server = await Serve(site);
        const browser = await OpenBrowser();
        try {
            const page = await browser.page();
            await Load(page, server.origin);
            await page.waitForSelector("link[rel=manifest]", { state: "attached" });
            const cdp = await browser.context.newCDPSession(page);
            const read = await cdp.send("Page.getAppManifest");
            assert.equal(read.url, `${server.origin}manifest.webmanifest`);
            assert.deepEqual(read.errors, []);
            const m = read.manifest;
            assert.deepEqual([m.name, m.display, m.startUrl, m.scope, m.themeColor, m.backgroundColor],
                ["Velmarine", "kStandalone", server.origin, server.origin, "rgba(255,255,255,1)",
                    "rgba(255,255,255,1)"]);
            const html = readFileSync(join(site, "index.html"), "utf8");
            assert.equal(m.description, /<meta name="description" content="([^"]*)"/.exec(html)[1]);
            assert.deepEqual(m.icons.map((i) => [i.url, i.sizes, i.type]), [
                [`${server.origin}velmarine-192.png`, "192x192", "image/png"],
                [`${server.origin}velmarine-512.png`, "512x512", "image/png"]]);
            // Chromium offers to install it: nothing it requires is missing.
            await Controlled(page);
            assert.deepEqual((await cdp.send("Page.getInstallabilityErrors")).installabilityErrors, []);
            assert.deepEqual(browser.errors, []);
        } finally {
            await browser.close();
            await server.stop();
        }
    });

    test("offline, with the server stopped, it opens again and runs as online", async () => {
        const server = await Serve(site);
        const browser = await OpenBrowser();
        try {
            const page = await browser.page();
            await Load(page, server.origin);
            await Controlled(page);
            // Every file of the site in one cache, but the worker itself.
            const cached = await Caches(page);
            assert.equal(cached.length, 1);
            assert.deepEqual(cached[0][1], readdirSync(site).filter((f) => f !== "sw.js").sort());
            await Run(page, kServed);
            const online = await Shown(page);
            const want = await Reference(root, { ...kServed, decimal: "," });
            assert.deepEqual(WithoutDurations(online.boxes), WithoutDurations(want.boxes));

            await server.stop();
            await browser.context.setOffline(true);
            const failed = [];
            page.on("requestfailed", (r) => failed.push(r.url()));
            await Load(page, server.origin);
            await Run(page, kServed);
            const offline = await Shown(page);
            assert.deepEqual(WithoutDurations(offline.boxes), WithoutDurations(online.boxes));
            assert.equal(offline.fit, online.fit);
            // The page from its own folder's address too, and with a query.
            await Load(page, `${server.origin}index.html?x=1`);
            assert.deepEqual(failed, []);
            assert.deepEqual(browser.errors, []);
        } finally {
            await browser.close();
            await server.stop();
        }
    });

    test("a new build replaces the old copy at the next visit", async () => {
        const dir = mkdtempSync(join(tmpdir(), "velmarine-site-"));
        cpSync(site, dir, { recursive: true });
        const server = await Serve(dir);
        const browser = await OpenBrowser();
        try {
            const page = await browser.page();
            await Load(page, server.origin);
            await Controlled(page);
            const [[first]] = await Caches(page);
            // The next build: another index.html, so another version in sw.js.
            const sw = readFileSync(join(dir, "sw.js"), "utf8");
            const version = /"([0-9a-f]{16})"/.exec(sw)[1];
            assert.ok(first.endsWith(` ${version}`), first);
            writeFileSync(join(dir, "sw.js"), sw.replace(version, "0123456789abcdef"));
            const html = readFileSync(join(dir, "index.html"), "utf8");
            writeFileSync(join(dir, "index.html"), html.replace("<title>", '<meta name="build" content="next">\n<title>'));
            // The old worker answers this visit; the browser finds the new one,
            // which fetches the new files and drops the old cache.
            await Load(page, server.origin);
            let cached;
            for (let i = 0; i < 150; ++i) {
                cached = await Caches(page);
                if (cached.length === 1 && cached[0][0] !== first) break;
                await page.waitForTimeout(100);
            }
            assert.deepEqual(cached.map(([name]) => name), [first.replace(version, "0123456789abcdef")]);
            await Load(page, server.origin);
            assert.equal(await page.evaluate(() => document.querySelector("meta[name=build]")?.content), "next");
            assert.deepEqual(browser.errors, []);
        } finally {
            await browser.close();
            await server.stop();
            rmSync(dir, { recursive: true, force: true });
        }
    });

    test("runs inside another site's frame, sandboxed or not", async () => {
        const dir = mkdtempSync(join(tmpdir(), "velmarine-site-"));
        cpSync(site, dir, { recursive: true });
        const server = await Serve(dir);
        writeFileSync(join(dir, "frames.html"), `<!DOCTYPE html><title>frames</title><link rel="icon" href="data:,">
<iframe id="plain" src="${server.origin}" width="900" height="700"></iframe>
<iframe id="sandboxed" sandbox="allow-scripts" src="${server.origin}" width="900" height="700"></iframe>`);
        const browser = await OpenBrowser();
        try {
            const page = await browser.page();
            // The framing site, on another origin than the page's.
            await page.goto(`${server.other}frames.html`);
            const want = await Reference(root, { ...kServed, decimal: "," });
            for (const id of ["plain", "sandboxed"]) {
                const frame = await (await page.$(`#${id}`)).contentFrame();
                await frame.waitForSelector("html[data-ready]", { state: "attached", timeout: 15000 });
                await Run(frame, kServed);
                assert.deepEqual(WithoutDurations((await Shown(frame)).boxes), WithoutDurations(want.boxes), id);
            }
            // Neither frame may keep an offline copy (the sandboxed one has no
            // origin of its own): the page says so in the console only.
            assert.deepEqual(browser.errors, []);
        } finally {
            await browser.close();
            await server.stop();
            rmSync(dir, { recursive: true, force: true });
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
        // The installed page's manifest and worker, from the site alone; and
        // any site may still frame the page.
        assert.match(csp, /manifest-src 'self'/);
        assert.match(csp, /worker-src 'self'/);
        assert.doesNotMatch(csp, /frame-ancestors/);
    });

    test("holds the manifest, the service worker and the icons at their sizes", () => {
        const size = (name) => {
            const png = readFileSync(join(site, name));
            assert.equal(png.toString("latin1", 1, 4), "PNG", name);
            return [png.readUInt32BE(16), png.readUInt32BE(20)];
        };
        const manifest = JSON.parse(readFileSync(join(site, "manifest.webmanifest"), "utf8"));
        assert.deepEqual(manifest.icons.map((i) => [i.sizes, size(i.src)]),
            [["192x192", [192, 192]], ["512x512", [512, 512]]]);
        const html = readFileSync(join(site, "index.html"), "utf8");
        const touch = /<link rel="apple-touch-icon" href="([^"]+)">/.exec(html)?.[1];
        assert.deepEqual(size(touch), [180, 180]);
        assert.match(readFileSync(join(site, "sw.js"), "utf8"), /addEventListener\("fetch"/);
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
        // The budget of the site with its views and languages: the process,
        // the class, the QR codes and the Spanish and German catalogues
        // brought it from 389 to 473 kB (243 to 295 kB gzipped).
        assert.ok(total <= 490e3, `${total} bytes`);
        assert.ok(gzipped <= 305e3, `${gzipped} bytes gzipped`);
    });

    for (const locale of ["fr-FR", "en-US"]) {
        test(`axe-core finds no serious or critical violation (${locale})`, async () => {
            // axe is injected into the page, which its own policy forbids: this
            // context alone sets the policy aside.
            const browser = await OpenBrowser({ bypassCSP: true, locale });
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
                // With the urn shown in the table's place.
                await page.click("#Chart2 .u-over", { button: "right" });
                await page.click("#OpenUrn");
                await page.waitForSelector("#UrnView:not([hidden]) #UrnChart canvas");
                await check("with the urn shown");
            } finally {
                await browser.close();
            }
        });
    }
});
