// SPDX-License-Identifier: GPL-3.0-or-later
// The window's form built from the presentation layer's table (FormJson):
// every control at its designed place, under its label, in the window's tab
// order, and the two charts. This file only makes and places; the inputs'
// behaviour, the calculator and the run give the controls their actions.

import { Chart } from "./charts";
import { element, place, showBox } from "./dom";
import { chartRow } from "./views";
import { BoxKey, chartLooks, FormTable, Language, PageTexts, Bridge } from "./bridge";

// A result box, Edit<number>, which the page finds by its key.
export interface ResultBox {
    key: BoxKey;
    number: number;
    input: HTMLInputElement;
}

export interface SpinBox {
    input: HTMLInputElement;
    up: HTMLButtonElement;
    down: HTMLButtonElement;
}

export interface Form {
    table: FormTable;
    root: HTMLElement;
    controls: HTMLElement;
    boxes: ResultBox[];
    // N, then lambda.
    spins: [SpinBox, SpinBox];
    seedInput: HTMLInputElement;
    seedShown: HTMLInputElement;
    // "Rejouer cette graine": copies the shown seed into the seed box.
    replay: HTMLButtonElement;
    radios: HTMLInputElement[];
    depart: HTMLButtonElement;
    fin: HTMLButtonElement;
    trace: HTMLButtonElement;
    // The probability calculator: the range's two bounds and the quantile box.
    rangeFrom: HTMLInputElement;
    rangeTo: HTMLInputElement;
    quantileInput: HTMLInputElement;
    // The binomial's box, "B(n ; λ/n), n =".
    binomialInput: HTMLInputElement;
    // The lines under Chart2's title: the fit's, the estimate's (loaded data
    // only), the range's, the quantile's and the binomial's.
    fitLine: HTMLOutputElement;
    estimateLine: HTMLOutputElement;
    rangeLine: HTMLOutputElement;
    quantileLine: HTMLOutputElement;
    binomialLine: HTMLOutputElement;
    // The live run: the "Animation" box and its two buttons.
    speed: HTMLSelectElement;
    pause: HTMLButtonElement;
    step: HTMLButtonElement;
    resumeCaption: string;
    // "Données…": opens the data panel.
    dataButton: HTMLButtonElement;
    // The page's language box, its items the languages' own names.
    language: HTMLSelectElement;
    values: Chart;
    tally: Chart;
}

// Narrower than the design, the strip's fields flow in the layer's lines
// (FormTable.flow): each field takes its place in its line, and a break
// ends each line but the last. Every field is in the document by then.
export function flowStrip(form: Form): void {
    let order = 0;
    for (const [i, line] of form.table.flow.entries()) {
        for (const name of line) {
            const e = document.getElementById(name);
            const f = e?.parentElement === form.controls ? e : e?.closest<HTMLElement>(".field");
            if (f) f.style.order = String(order++);
        }
        if (i + 1 < form.table.flow.length) {
            const lineBreak = element("div", { class: "line-break" });
            lineBreak.style.order = String(order++);
            form.controls.append(lineBreak);
        }
    }
}

// The result box of that key.
export function boxOf(form: Form, key: BoxKey): HTMLInputElement {
    return form.boxes.find((b) => b.key === key)!.input;
}

// The page's language box: its place and texts, the languages and the one in use.
export interface LanguageBox {
    texts: PageTexts["languageChoice"];
    languages: Language[];
    current: string;
}

// The charts' looks and frames come from the presentation layer.
export function buildForm(t: FormTable, bridge: Bridge, languageBox: LanguageBox): Form {
    const root = document.getElementById("Form1")!;
    const controls = element("div", { id: "controls" });
    root.append(controls);

    // Narrower than the design, the fields flow in the layer's order (flowStrip).
    const field = () => {
        const f = element("div", { class: "field" });
        controls.append(f);
        return f;
    };
    const addLabel = (f: HTMLElement, name: string, forId: string) => {
        const l = t.labels.find((x) => x.name === name) ?? (name === t.seedInput.label
            ? { name, text: t.seedInput.labelText, left: 0, top: 0 }
            : { name, text: t.seedShown.labelText, left: 0, top: 0 });
        const label = element("label", { id: name, for: forId }, l.text);
        place(label, l.left, l.top);
        f.append(label);
    };

    // The buttons and the radio group, in the window's tab order further down.
    const buttons = new Map<string, HTMLButtonElement>();
    for (const b of t.buttons) {
        const button = element("button", { id: b.name, type: "button" }, b.caption);
        place(button, b.left, b.top, b.width, b.height);
        if (!b.visible) button.hidden = true;
        buttons.set(b.name, button);
    }
    const group = element("fieldset", { id: t.radioGroup.name });
    place(group, t.radioGroup.left, t.radioGroup.top, t.radioGroup.width, t.radioGroup.height);
    group.append(element("legend", {}, t.radioGroup.caption));
    const radios = t.radioGroup.items.map((item, i) => {
        const id = `${t.radioGroup.name}_${i}`;
        const radio = element("input", { type: "radio", name: t.radioGroup.name, id, value: item });
        radio.checked = i === t.radioGroup.initial;
        const cell = element("span", { class: "item" });
        cell.append(radio, element("label", { for: id }, item));
        group.append(cell);
        return radio;
    });
    // Narrower, the buttons and the radio group come on a line of their own.
    for (const name of ["Button3Trace", t.radioGroup.name, "Button1Depart", "Button2Fin"]) {
        const f = field();
        f.classList.add("head");
        f.append(name === t.radioGroup.name ? group : buttons.get(name)!);
    }

    // The two spin boxes: N and lambda.
    const spins = t.spins.map((s): SpinBox => {
        const f = field();
        addLabel(f, s.label, s.name);
        const wrap = element("span", { class: "spin" });
        place(wrap, s.left, s.top, s.width, s.height);
        const input = element("input", {
            id: s.name,
            type: "text",
            inputmode: "numeric",
            role: "spinbutton",
            autocomplete: "off",
            "aria-valuemin": String(s.minimum),
            "aria-valuemax": String(s.maximum),
            "aria-valuenow": String(s.initial),
            title: s.tip,
            value: String(s.initial),
        });
        const up = element("button", { type: "button", tabindex: "-1", "aria-hidden": "true",
            class: "step up" }, "▴");
        const down = element("button", { type: "button", tabindex: "-1", "aria-hidden": "true",
            class: "step down" }, "▾");
        wrap.append(input, up, down);
        f.append(wrap);
        return { input, up, down };
    });

    // The result boxes, each beside its label; the two pairs that share a
    // label keep it for the first and name the second for screen readers.
    const shared = new Set(t.boxes.filter((b) => b.bound).map((b) => b.label));
    const boxes = t.boxes.map((b): ResultBox => {
        const f = field();
        const input = element("input", {
            id: b.name,
            type: "text",
            autocomplete: "off",
            spellcheck: "false",
            "aria-label": b.accessibleName,
            // A figure to read and copy, not to type: screen readers say so.
            readonly: "",
        });
        input.dataset.tip = b.tip;
        place(input, b.left, b.top, b.width, b.height);
        if (!shared.has(b.label) || b.bound === "mini") {
            addLabel(f, b.label, b.name);
        } else {
            f.append(element("label", { for: b.name, class: "hidden-label" }, b.accessibleName));
        }
        f.append(input);
        showBox(input, b.initialText);
        input.addEventListener("blur", () => (input.scrollLeft = 0));
        return { key: b.key, number: b.number, input };
    });

    // The seed a run is asked to use, and the one it used.
    const seedBox = (s: FormTable["seedShown"], attributes: Record<string, string>) => {
        const f = field();
        addLabel(f, s.label, s.name);
        const input = element("input", { id: s.name, type: "text", ...attributes });
        place(input, s.left, s.top, s.width, s.height);
        f.append(input);
        return input;
    };
    const seedInput = seedBox(t.seedInput, { inputmode: "numeric", autocomplete: "off",
        title: t.seedInput.tip, value: t.seedInput.initialText });
    const seedShown = seedBox(t.seedShown, { autocomplete: "off" });
    seedShown.dataset.tip = t.seedShown.tip;
    showBox(seedShown, t.seedShown.initialText);
    // Beside the shown seed; narrower, it follows the box.
    const r = t.replay;
    const replay = element("button", { id: r.name, type: "button", title: r.tip,
        "aria-label": r.accessibleName }, r.caption);
    place(replay, r.left, r.top, r.width, r.height);
    const replayField = field();
    replayField.append(replay);

    // The probability calculator: the two bounds of a range of values,
    // empty and disabled until a run is plotted, and the quantile box.
    const calculator = new Map<string, HTMLInputElement>();
    for (const c of t.calculator) {
        const f = field();
        const label = element("label", { id: c.label, for: c.name }, c.labelText);
        place(label, c.labelLeft, c.labelTop);
        f.append(label);
        const bound = c.name !== "QuantileInput";
        const input = element("input", bound
            ? { id: c.name, type: "number", step: "1", autocomplete: "off", title: c.tip }
            : { id: c.name, type: "text", inputmode: "decimal", autocomplete: "off",
                spellcheck: "false", title: c.tip });
        input.disabled = bound;
        place(input, c.left, c.top, c.width, c.height);
        f.append(input);
        calculator.set(c.name, input);
    }

    // The live run: the "Animation" box, and its two buttons, disabled
    // unless an animated run is in progress. Asked for less motion, the
    // page starts with "non".
    const a = t.animation;
    const f = field();
    const label = element("label", { id: a.label, for: a.name }, a.labelText);
    place(label, a.labelLeft, a.labelTop);
    const speed = element("select", { id: a.name, title: a.tip });
    for (const item of a.items) speed.append(element("option", {}, item));
    const reduced = matchMedia("(prefers-reduced-motion: reduce)").matches;
    speed.selectedIndex = reduced ? 0 : a.initial;
    place(speed, a.left, a.top, a.width, a.height);
    f.append(label, speed);
    // Narrower, the buttons follow the box on its line.
    const [pause, step] = a.buttons.map((b, i) => {
        const button = element("button", { id: b.name, type: "button", title: b.tip }, b.caption);
        button.disabled = true;
        place(button, b.left, b.top, b.width, b.height);
        const g = field();
        g.classList.add("live");
        g.append(button);
        return button;
    });

    // The charts, and the lines under Chart2's title.
    const charts = element("div", { id: "charts" });
    root.append(charts);
    const [fitName, estimateName, rangeName, quantileName] = t.chartLines;
    const fitLine = element("output", { id: fitName, "aria-live": "polite" });
    const estimateLine = element("output", { id: estimateName, "aria-live": "polite" });
    const rangeLine = element("output", { id: rangeName, "aria-live": "polite",
        class: "calculator-line" });
    const quantileLine = element("output", { id: quantileName, "aria-live": "polite",
        class: "calculator-line" });
    // The views that open a row under a chart's title: the binomial's.
    const rows = t.views.filter((v) => v.slot === "chartRow").map((view) => ({ view, ...chartRow(view) }));
    const makeChart = (index: number) => {
        const c = t.charts[index];
        const figure = element("figure", {
            id: c.name,
            class: "chart",
            tabindex: "0",
            "aria-labelledby": `${c.name}Title`,
        });
        const title = element("figcaption", { id: `${c.name}Title`,
            class: index === 0 ? "title center" : "title" }, c.title);
        figure.append(title);
        if (index === 1) figure.append(fitLine, estimateLine, rangeLine, quantileLine);
        for (const r of rows) if (r.view.chart === c.name) figure.append(r.row);
        figure.append(element("div", { class: "plot" }));
        charts.append(figure);
        const kind = index === 0 ? "values" : "tally";
        return new Chart(kind, figure, chartLooks(t), (points) => bridge.chartFrame(kind, points));
    };
    const values = makeChart(0);
    const tally = makeChart(1);
    const binomialRow = rows.find((r) => r.view.name === "BinomialView")!;
    const binomialInput = binomialRow.row.querySelector("input")!;
    const binomialLine = binomialRow.lines[0];

    // "Données…", right of the live run's buttons.
    const d = t.data;
    const dataButton = element("button", { id: d.name, type: "button", title: d.tip,
        "aria-haspopup": "dialog" }, d.caption);
    place(dataButton, d.left, d.top, d.width, d.height);
    field().append(dataButton);

    // The window's tab order, as the order of the fields in the document
    // (their places come from the style sheet, not from that order). The
    // charts follow the controls.
    const byName = (name: string): HTMLElement | null => {
        const m = /^(\w+)\.(\d)$/.exec(name);
        return m ? radios[Number(m[2])] ?? null : document.getElementById(name);
    };
    for (const name of t.tabOrder) {
        const g = byName(name)?.closest(".field");
        if (g && g.parentElement === controls) controls.append(g);
    }

    // The page's language box, the page's own control, after the window's.
    const l = languageBox.texts;
    const language = element("select", { id: l.name, "aria-label": l.label, title: l.tip });
    for (const { code, name } of languageBox.languages)
        language.append(element("option", { value: code, lang: code.replace("_", "-") }, name));
    language.value = languageBox.current;
    place(language, l.left, l.top, l.width, l.height);
    field().append(language);

    return {
        table: t,
        root,
        controls,
        boxes,
        spins: [spins[0], spins[1]],
        seedInput,
        seedShown,
        replay,
        radios,
        depart: buttons.get("Button1Depart")!,
        fin: buttons.get("Button2Fin")!,
        trace: buttons.get("Button3Trace")!,
        rangeFrom: calculator.get("RangeFrom")!,
        rangeTo: calculator.get("RangeTo")!,
        quantileInput: calculator.get("QuantileInput")!,
        binomialInput,
        fitLine,
        estimateLine,
        rangeLine,
        quantileLine,
        binomialLine,
        speed,
        pause,
        step,
        resumeCaption: a.resumeCaption,
        dataButton,
        language,
        values,
        tally,
    };
}

// How far the designed strip is moved right and down so that all of it lies
// on the page: the designed form lets Chart1's left edge and a few labels
// above the first row overhang the window's client area, whose frame hides
// them there. Every designed place (controls, labels, charts) moves by the
// same offset, so none moves relative to another.
export interface StripOffset {
    left: number;
    top: number;
}

// The least left and top of every place the table gives, at any depth.
function stripOffset(t: FormTable): StripOffset {
    let left = 0;
    let top = 0;
    const visit = (v: unknown): void => {
        if (Array.isArray(v)) {
            v.forEach(visit);
        } else if (v !== null && typeof v === "object") {
            const o = v as Record<string, unknown>;
            for (const [l, tp] of [["left", "top"], ["labelLeft", "labelTop"]]) {
                if (typeof o[l] === "number" && typeof o[tp] === "number") {
                    left = Math.min(left, o[l] as number);
                    top = Math.min(top, o[tp] as number);
                }
            }
            Object.values(o).forEach(visit);
        }
    };
    visit(t);
    return { left: -left, top: -top };
}

// The offset of the table followDesignWidth was given.
let strip: StripOffset = { left: 0, top: 0 };
export function designedStripOffset(): StripOffset {
    return strip;
}

// The charts fill the room under the controls, sharing the viewport's width
// as the window's charts share its client area, less the strip's offset. The
// style sheet takes their left edges, widths and top, and brings them down
// to the bottom edge, so the height asked for is none: at no width do they
// keep the window's designed size and leave the right of the page empty.
// Narrower than the design, the layout stacks them (CSS).
export function placeCharts(bridge: Bridge): void {
    const offset = strip;
    const [c1, c2] = bridge.chartPlaces(innerWidth - offset.left, 0);
    const root = document.documentElement.style;
    root.setProperty("--chart1-left", `${c1.left + offset.left}px`);
    root.setProperty("--chart1-width", `${c1.width}px`);
    root.setProperty("--chart2-left", `${c2.left + offset.left}px`);
    root.setProperty("--chart2-width", `${c2.width}px`);
    root.setProperty("--charts-top", `${c1.top}px`);
}

// Whether a touch screen is the main pointer: the layout for a finger then,
// at any width.
const coarse = matchMedia("(pointer: coarse)");

// Who follows the layout's changes (the projector's scale, which only the
// designed layout takes).
const layoutListeners: (() => void)[] = [];
export function onLayoutChange(listener: () => void): void {
    layoutListeners.push(listener);
}

// Where the designed strip fits (the form's design width and the strip's
// offset) and a mouse or a pen aims, the page keeps the window's layout
// (html.wide in the style sheet); narrower, or on a touch screen, the
// controls flow with room for a finger. The style sheet's media queries
// could not read the width from the table.
export function followDesignWidth(t: FormTable): StripOffset {
    const width = chartLooks(t).designSize.width;
    const offset = (strip = stripOffset(t));
    const root = document.documentElement;
    root.style.setProperty("--design-width", `${width}px`);
    root.style.setProperty("--strip-left", `${offset.left}px`);
    root.style.setProperty("--strip-top", `${offset.top}px`);
    const wide = matchMedia(`(min-width: ${width + offset.left}px)`);
    const follow = () => {
        const was = root.classList.contains("wide");
        root.classList.toggle("wide", wide.matches && !coarse.matches);
        if (root.classList.contains("wide") !== was) for (const listener of layoutListeners) listener();
    };
    wide.addEventListener("change", follow);
    coarse.addEventListener("change", follow);
    follow();
    return offset;
}
