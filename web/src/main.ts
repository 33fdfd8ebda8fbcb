// SPDX-License-Identifier: GPL-3.0-or-later
// The page: the window's form built from the presentation layer's table, and
// the steps of "Depart", "Fin" and "Tracé". Every figure and text comes from
// the WebAssembly module (core.ts); this file only places, shows and waits.

import "uplot/dist/uPlot.min.css";
import "./style.css";

import { Chart, ChartData, kSeriesCount } from "./charts";
import { Core, FormTable } from "./core";
import { ChartMenu } from "./menu";
import { FitTableView } from "./table";

// The marks of the browser's language, as the window follows its locale.
const kDecimal: "," | "." = /^fr\b/i.test(navigator.language) ? "," : ".";

function Element<K extends keyof HTMLElementTagNameMap>(
    tag: K,
    attributes: Record<string, string> = {},
    text?: string,
): HTMLElementTagNameMap[K] {
    const e = document.createElement(tag);
    for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
    if (text !== undefined) e.textContent = text;
    return e;
}

// Puts e at its designed place (wide layout); the narrow layout ignores it.
function Place(e: HTMLElement, left: number, top: number, width?: number, height?: number) {
    e.classList.add("placed");
    e.style.setProperty("--left", `${left}px`);
    e.style.setProperty("--top", `${top}px`);
    if (width !== undefined) e.style.setProperty("--width", `${width}px`);
    if (height !== undefined) e.style.setProperty("--height", `${height}px`);
}

const nextTask = () => new Promise<void>((resolve) => setTimeout(resolve, 0));
// The live run's clock, in seconds.
const nowSeconds = () => performance.now() / 1000;

class Page {
    private readonly table: FormTable;
    private readonly boxes = new Map<number, HTMLInputElement>();
    private readonly spins: HTMLInputElement[] = [];
    private readonly seedInput: HTMLInputElement;
    private readonly seedShown: HTMLInputElement;
    private readonly radios: HTMLInputElement[] = [];
    private readonly trace: HTMLButtonElement;
    private fitLine!: HTMLOutputElement;
    private rangeLine!: HTMLOutputElement;
    private quantileLine!: HTMLOutputElement;
    private readonly rangeFrom: HTMLInputElement;
    private readonly rangeTo: HTMLInputElement;
    private readonly quantileInput: HTMLInputElement;
    // Whether the calculator reads a plotted run (its bounds are enabled).
    private calculating = false;
    private readonly values: Chart;
    private readonly tally: Chart;
    private readonly fitTable: FitTableView;
    private busy = false;
    private stopRequested = false;
    // The live run: the "Animation" box, its two buttons and their captions.
    private readonly speed: HTMLSelectElement;
    private readonly pauseButton: HTMLButtonElement;
    private readonly stepButton: HTMLButtonElement;
    private readonly pauseCaption: string;
    private readonly resumeCaption: string;
    // The animated run in progress: what "Fin" puts back, the pending frame,
    // and the end of its wait (true once every value is shown).
    private animation: { before: Snapshot; frame: number; done: (complete: boolean) => void } | null =
        null;
    // Chart1's points of the live run so far, in arrays of the run's length,
    // and the lowest and highest value among them.
    private liveX = new Float64Array(0);
    private liveY = new Float64Array(0);
    private liveLow = Infinity;
    private liveHigh = -Infinity;
    private liveFramed = -1;
    // Counts the runs started, so that a run overtaken by a new "Depart" leaves the page alone.
    private runs = 0;
    // The time of each live frame's work (ms) and between frames, the last
    // few thousand, for the benchmark.
    readonly frameTimes: number[] = [];
    readonly frameIntervals: number[] = [];

    constructor(private readonly core: Core) {
        core.setDecimal(kDecimal);
        this.table = core.formTable();
        const t = this.table;
        const form = document.getElementById("Form1")!;
        const controls = Element("div", { id: "controls" });
        form.append(controls);

        // Narrower than the design, the fields flow in reading order: by
        // rows of the designed form, then from left to right.
        const field = (left = 0, top = 0) => {
            const f = Element("div", { class: "field" });
            const row = top < 25 ? 0 : top < 45 ? 1 : top < 70 ? 2 : 3;
            f.style.order = String(row * 1000 + left);
            controls.append(f);
            return f;
        };
        const addLabel = (f: HTMLElement, name: string, forId: string) => {
            const l = t.labels.find((x) => x.name === name) ?? (name === t.seedInput.label
                ? { name, text: t.seedInput.labelText, left: 0, top: 0 }
                : { name, text: t.seedShown.labelText, left: 0, top: 0 });
            const label = Element("label", { id: name, for: forId }, l.text);
            Place(label, l.left, l.top);
            f.append(label);
        };

        // The buttons and the radio group, in the window's tab order further down.
        const buttons = new Map<string, HTMLButtonElement>();
        for (const b of t.buttons) {
            const button = Element("button", { id: b.name, type: "button" }, b.caption);
            Place(button, b.left, b.top, b.width, b.height);
            if (!b.visible) button.hidden = true;
            buttons.set(b.name, button);
        }
        this.trace = buttons.get("Button3Trace")!;
        const group = Element("fieldset", { id: t.radioGroup.name });
        Place(group, t.radioGroup.left, t.radioGroup.top, t.radioGroup.width, t.radioGroup.height);
        group.append(Element("legend", {}, t.radioGroup.caption));
        t.radioGroup.items.forEach((item, i) => {
            const id = `${t.radioGroup.name}_${i}`;
            const radio = Element("input", { type: "radio", name: t.radioGroup.name, id, value: item });
            radio.checked = i === t.radioGroup.initial;
            this.radios.push(radio);
            const cell = Element("span", { class: "item" });
            cell.append(radio, Element("label", { for: id }, item));
            group.append(cell);
        });
        // Narrower, the buttons and the radio group come first, on a line of their own.
        ["Button3Trace", t.radioGroup.name, "Button1Depart", "Button2Fin"].forEach((name, i) => {
            const f = field();
            f.classList.add("head");
            f.style.order = String(i - 5);
            f.append(name === t.radioGroup.name ? group : buttons.get(name)!);
        });
        const lineBreak = Element("div", { class: "line-break" });
        lineBreak.style.order = "-1";
        controls.append(lineBreak);

        // The two spin boxes: N and lambda.
        t.spins.forEach((s, i) => {
            const f = field(s.left, s.top);
            addLabel(f, s.label, s.name);
            const wrap = Element("span", { class: "spin" });
            Place(wrap, s.left, s.top, s.width, s.height);
            const input = Element("input", {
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
            const up = Element("button", { type: "button", tabindex: "-1", "aria-hidden": "true",
                class: "step up" }, "▴");
            const down = Element("button", { type: "button", tabindex: "-1", "aria-hidden": "true",
                class: "step down" }, "▾");
            wrap.append(input, up, down);
            f.append(wrap);
            this.spins.push(input);
            this.spinBehaviour(input, (i + 1) as 1 | 2, s.minimum, s.maximum, up, down);
        });

        // The result boxes, each beside its label; the two pairs that share a
        // label keep it for the first and name the second for screen readers.
        const shared = new Set(t.boxes.filter((b) => b.bound).map((b) => b.label));
        for (const b of t.boxes) {
            const f = field(b.left, b.top);
            const input = Element("input", {
                id: b.name,
                type: "text",
                autocomplete: "off",
                spellcheck: "false",
                "aria-label": b.accessibleName,
            });
            input.dataset.tip = b.tip;
            Place(input, b.left, b.top, b.width, b.height);
            if (!shared.has(b.label) || b.bound === "mini") {
                addLabel(f, b.label, b.name);
            } else {
                f.append(Element("label", { for: b.name, class: "hidden-label" }, b.accessibleName));
            }
            f.append(input);
            this.boxes.set(b.number, input);
            this.showBox(input, b.initialText);
            input.addEventListener("blur", () => (input.scrollLeft = 0));
        }

        // The seed a run is asked to use, and the one it used.
        {
            const s = t.seedInput;
            const f = field(s.left, s.top);
            addLabel(f, s.label, s.name);
            this.seedInput = Element("input", {
                id: s.name, type: "text", inputmode: "numeric", autocomplete: "off", title: s.tip,
                value: s.initialText,
            });
            Place(this.seedInput, s.left, s.top, s.width, s.height);
            f.append(this.seedInput);
            this.seedBehaviour(this.seedInput);
        }
        {
            const s = t.seedShown;
            const f = field(s.left, s.top);
            addLabel(f, s.label, s.name);
            this.seedShown = Element("input", { id: s.name, type: "text", autocomplete: "off" });
            this.seedShown.dataset.tip = s.tip;
            Place(this.seedShown, s.left, s.top, s.width, s.height);
            f.append(this.seedShown);
            this.showBox(this.seedShown, s.initialText);
        }

        // The probability calculator: the two bounds of a range of values,
        // empty and disabled until a run is plotted, and the quantile box.
        const calculator = new Map<string, HTMLInputElement>();
        for (const c of t.calculator) {
            const f = field(c.left, c.top);
            const label = Element("label", { id: c.label, for: c.name }, c.labelText);
            Place(label, c.labelLeft, c.labelTop);
            f.append(label);
            const bound = c.name !== "QuantileInput";
            const input = Element("input", bound
                ? { id: c.name, type: "number", step: "1", autocomplete: "off", title: c.tip }
                : { id: c.name, type: "text", inputmode: "decimal", autocomplete: "off",
                    spellcheck: "false", title: c.tip });
            input.disabled = bound;
            Place(input, c.left, c.top, c.width, c.height);
            f.append(input);
            calculator.set(c.name, input);
        }
        this.rangeFrom = calculator.get("RangeFrom")!;
        this.rangeTo = calculator.get("RangeTo")!;
        this.quantileInput = calculator.get("QuantileInput")!;
        for (const bound of [this.rangeFrom, this.rangeTo]) {
            bound.addEventListener("input", () => this.updateRange());
            // Leaving a bound brings it to a whole value of the plot window.
            bound.addEventListener("change", () => {
                const span = this.core.bounds();
                if (span && bound.value !== "") {
                    const v = Math.round(Number(bound.value));
                    bound.value = String(Math.min(span.high, Math.max(span.low, v)));
                }
                this.updateRange();
            });
        }
        this.quantileInput.addEventListener("input", () => this.updateQuantile());
        // Échap takes the range away, wherever the focus is.
        addEventListener("keydown", (e) => {
            if (e.key === "Escape") this.clearRange();
        });

        // The live run: the "Animation" box, and its two buttons, disabled
        // unless an animated run is in progress. Asked for less motion, the
        // page starts with "non".
        {
            const a = t.animation;
            const f = field(a.left, a.top);
            const label = Element("label", { id: a.label, for: a.name }, a.labelText);
            Place(label, a.labelLeft, a.labelTop);
            this.speed = Element("select", { id: a.name, title: a.tip });
            for (const item of a.items) this.speed.append(Element("option", {}, item));
            const reduced = matchMedia("(prefers-reduced-motion: reduce)").matches;
            this.speed.selectedIndex = reduced ? 0 : a.initial;
            Place(this.speed, a.left, a.top, a.width, a.height);
            f.append(label, this.speed);
            // Narrower, the buttons follow the box on its line.
            const [pause, step] = a.buttons.map((b, i) => {
                const button = Element("button", { id: b.name, type: "button", title: b.tip }, b.caption);
                button.disabled = true;
                Place(button, b.left, b.top, b.width, b.height);
                const g = field(b.left, b.top);
                g.classList.add("live");
                g.style.order = String(Number(f.style.order) + 1 + i);
                g.append(button);
                return button;
            });
            this.pauseButton = pause;
            this.stepButton = step;
            this.pauseCaption = pause.textContent ?? "";
            this.resumeCaption = a.resumeCaption;
            this.speed.addEventListener("change", () => {
                if (this.animation) this.core.liveSetSpeed(this.speed.selectedIndex, nowSeconds());
            });
            pause.addEventListener("click", () => {
                if (!this.animation) return;
                this.core.liveTogglePause(nowSeconds());
                this.showPaused();
            });
            step.addEventListener("click", () => {
                if (!this.animation) return;
                this.core.liveStep(nowSeconds());
                this.showPaused();
            });
        }

        // The charts.
        const charts = Element("div", { id: "charts" });
        form.append(charts);
        const legendStyle: Record<number, { colour: string; fill: boolean; width: number }> = {
            3: { colour: "#ff0000", fill: true, width: 8 },
            4: { colour: "#0000ff", fill: false, width: 3 },
            7: { colour: "#00ff00", fill: false, width: 2 },
        };
        const makeChart = (index: number) => {
            const c = t.charts[index];
            const figure = Element("figure", {
                id: c.name,
                class: "chart",
                tabindex: "0",
                "aria-labelledby": `${c.name}Title`,
            });
            const title = Element("figcaption", { id: `${c.name}Title`,
                class: index === 0 ? "title center" : "title" }, c.title);
            figure.append(title);
            if (index === 1) {
                this.fitLine = Element("output", { id: "FitLine", "aria-live": "polite" });
                figure.append(this.fitLine);
                this.rangeLine = Element("output", { id: "RangeLine", "aria-live": "polite",
                    class: "calculator-line" });
                this.quantileLine = Element("output", { id: "QuantileLine", "aria-live": "polite",
                    class: "calculator-line" });
                figure.append(this.rangeLine, this.quantileLine);
            }
            figure.append(Element("div", { class: "plot" }));
            charts.append(figure);
            const legend = t.series
                .filter((s) => s.chart === c.name && s.inLegend)
                .map((s) => ({ name: s.legendName, ...legendStyle[s.number] }));
            return new Chart(index === 0 ? "values" : "tally", figure, legend);
        };
        this.values = makeChart(0);
        this.tally = makeChart(1);
        // While a live run is shown, the tips and the menu read it.
        this.values.onTip = (key) => core.valueTip(key);
        this.tally.onTip = (key) => core.tallyTip(key);
        // Shift+drag across the tally sets both bounds.
        this.tally.onShiftDrag = (a, b) => {
            const range = this.calculating ? core.draggedRange(a, b) : null;
            if (!range) return;
            this.rangeFrom.value = String(range.low);
            this.rangeTo.value = String(range.high);
            this.updateRange();
        };
        // The table behind the fit line, below the charts, shown from Chart2's menu.
        this.fitTable = new FitTableView(core);
        form.append(this.fitTable.element);
        const menu = new ChartMenu(t.tableAction);
        for (const chart of [this.values, this.tally]) {
            chart.onMenu = (x, y) =>
                menu.open(x, y, {
                    hasData: chart.hasPoints(),
                    data: () => (chart.kind === "values" ? core.valuesData() : core.tallyData()),
                    picture: () => chart.picture(core.caption()),
                    fileName: chart.kind === "values" ? "velmarine-valeurs.png"
                        : "velmarine-diagramme.png",
                    table: chart.kind === "tally" ? () => this.fitTable.show() : undefined,
                });
        }
        this.placeCharts();
        addEventListener("resize", () => this.placeCharts());

        // The window's tab order, as the order of the fields in the document
        // (their places come from the style sheet, not from that order). The
        // charts follow the controls.
        const byName = (name: string): HTMLElement | null => {
            const m = /^(\w+)\.(\d)$/.exec(name);
            return m ? this.radios[Number(m[2])] ?? null : document.getElementById(name);
        };
        for (const name of t.tabOrder) {
            const f = byName(name)?.closest(".field");
            if (f && f.parentElement === controls) controls.append(f);
        }
        buttons.get("Button1Depart")!.addEventListener("click", () => void this.depart());
        buttons.get("Button2Fin")!.addEventListener("click", () => this.fin());
        this.trace.addEventListener("click", () => void this.replot());
        for (const input of [...this.spins, this.seedInput])
            input.addEventListener("keydown", (e) => {
                if (e.key === "Enter") {
                    input.dispatchEvent(new Event("change"));
                    void this.depart();
                }
            });
        buttons.get("Button1Depart")!.focus();
        // When the page became usable, ms after navigation started (the benchmark reads it).
        document.documentElement.dataset.ready = performance.now().toFixed(1);
    }

    // The window's charts fill the room under the controls, sharing the width
    // in their designed proportion; narrower, the layout stacks them (CSS).
    private placeCharts(): void {
        const [c1, c2] = this.table.charts;
        const overlap = c1.left + c1.width - 1 - c2.left + 1;
        const widths = innerWidth - c1.left + overlap;
        const w1 = Math.round((widths * c1.width) / (c1.width + c2.width));
        const root = document.documentElement.style;
        root.setProperty("--chart1-left", `${c1.left}px`);
        root.setProperty("--chart1-width", `${w1}px`);
        root.setProperty("--chart2-left", `${c1.left + w1 - overlap}px`);
        root.setProperty("--chart2-width", `${widths - w1}px`);
        root.setProperty("--charts-top", `${c1.top}px`);
    }

    // A figure in a box from its first character; a figure too wide for its
    // box shows whole in its tooltip, under the box's description.
    private showBox(box: HTMLInputElement, text: string): void {
        box.value = text;
        box.scrollLeft = 0;
        const tip = box.dataset.tip ?? "";
        const whole = box.scrollWidth > box.clientWidth + 1 ? text.trim() : "";
        box.title = whole === "" ? tip : tip === "" ? whole : `${tip}\n${whole}`;
    }

    // The spin boxes' rules: a keystroke that leaves the text unreadable or
    // above the maximum is refused; leaving the box brings its value into the
    // range (empty: the minimum). Arrows step by one.
    private spinBehaviour(input: HTMLInputElement, box: 1 | 2, min: number, max: number,
        up: HTMLButtonElement, down: HTMLButtonElement): void {
        let accepted = input.value;
        const acceptable = (text: string) => {
            const trimmed = text.trim();
            if (trimmed === "") return true;
            if (!/^\+?[0-9]+$/.test(trimmed)) return false;
            return Number(trimmed.replace("+", "")) <= max;
        };
        input.addEventListener("input", () => {
            if (acceptable(input.value)) {
                accepted = input.value;
            } else {
                const caret = Math.max(0, (input.selectionStart ?? 1) - (input.value.length - accepted.length));
                input.value = accepted;
                input.setSelectionRange(caret, caret);
            }
        });
        const correct = () => {
            const value = this.core.readSpin(input.value, box);
            input.value = accepted = String(value);
            input.setAttribute("aria-valuenow", input.value);
        };
        input.addEventListener("change", correct);
        input.addEventListener("blur", correct);
        const step = (by: number) => {
            const value = Math.min(max, Math.max(min, this.core.readSpin(input.value, box) + by));
            input.value = accepted = String(value);
            input.setAttribute("aria-valuenow", input.value);
        };
        input.addEventListener("keydown", (e) => {
            if (e.key === "ArrowUp" || e.key === "ArrowDown") {
                e.preventDefault();
                step(e.key === "ArrowUp" ? 1 : -1);
            }
        });
        up.addEventListener("click", () => step(1));
        down.addEventListener("click", () => step(-1));
    }

    // The seed box lets through only what reads as a seed, or nothing.
    private seedBehaviour(input: HTMLInputElement): void {
        let accepted = input.value;
        input.addEventListener("input", () => {
            if (this.core.seedAcceptable(input.value)) {
                accepted = input.value;
            } else {
                const caret = Math.max(0, (input.selectionStart ?? 1) - (input.value.length - accepted.length));
                input.value = accepted;
                input.setSelectionRange(caret, caret);
            }
        });
    }

    private readSpins(): { n: number; lambda: number } {
        return { n: this.core.readSpin(this.spins[0].value, 1),
            lambda: this.core.readSpin(this.spins[1].value, 2) };
    }

    // What a run changes, to put back when "Fin" stops it.
    private snapshot() {
        return {
            boxes: [...this.boxes].map(([n, b]) => [n, b.value] as const),
            seed: this.seedShown.value,
            fit: this.fitLine.value,
            trace: this.trace.hidden,
            values: this.values.current(),
            valuesRanges: this.values.ranges(),
            tally: this.tally.current(),
            tallyRanges: this.tally.ranges(),
            calculating: this.calculating,
        };
    }

    private restore(s: Snapshot): void {
        for (const [n, text] of s.boxes) this.showBox(this.boxes.get(n)!, text);
        this.showBox(this.seedShown, s.seed);
        this.fitLine.value = s.fit;
        this.trace.hidden = s.trace;
        this.values.show(s.values);
        this.values.setRanges(s.valuesRanges.x, s.valuesRanges.y);
        this.tally.show(s.tally);
        this.tally.setRanges(s.tallyRanges.x, s.tallyRanges.y);
        if (s.calculating) this.showCalculator();
        else this.clearCalculator();
        this.fitTable.follow(this.tally.hasPoints());
    }

    private clearCharts(): void {
        this.values.clear();
        this.tally.clear();
        this.fitLine.value = "";
        this.core.clearPlot();
        this.clearCalculator();
        this.fitTable.follow(false);
    }

    // The calculator over the plotted run: the bounds over its plot window
    // (a bound outside it is brought in), and both lines.
    private showCalculator(): void {
        const span = this.core.bounds();
        this.calculating = span !== null;
        for (const bound of [this.rangeFrom, this.rangeTo]) {
            bound.disabled = !span;
            if (!span) continue;
            bound.min = String(span.low);
            bound.max = String(span.high);
            if (bound.value !== "")
                bound.value = String(Math.min(span.high, Math.max(span.low, Number(bound.value))));
        }
        this.updateRange();
        this.updateQuantile();
    }

    private clearCalculator(): void {
        this.calculating = false;
        for (const bound of [this.rangeFrom, this.rangeTo]) bound.disabled = true;
        this.updateRange();
        this.updateQuantile();
    }

    // Échap: no range.
    clearRange(): void {
        this.rangeFrom.value = "";
        this.rangeTo.value = "";
        this.updateRange();
    }

    private updateRange(): void {
        const [a, b] = [this.rangeFrom.value, this.rangeTo.value];
        const set = this.calculating && a !== "" && b !== "";
        const [x, y] = [Math.round(Number(a)), Math.round(Number(b))];
        this.rangeLine.value = set ? this.core.rangeLine(x, y) : "";
        this.tally.setShade(set ? { low: Math.min(x, y), high: Math.max(x, y) } : null);
    }

    private updateQuantile(): void {
        this.quantileLine.value = this.calculating ? this.core.quantileLine(this.quantileInput.value) : "";
    }

    // "Depart": a run, with a pause between its steps in which "Fin" can stop
    // it. During an animated run it starts anew, and "Fin" then puts back
    // what the page showed before the first.
    async depart(): Promise<void> {
        const overtaken = this.animation?.before;
        if (this.busy && !overtaken) return;
        this.endAnimation(false);
        const run = ++this.runs;
        this.busy = true;
        this.stopRequested = false;
        document.documentElement.dataset.busy = "1";
        const before = overtaken ?? this.snapshot();
        const stopped = () => {
            if (run !== this.runs) return true;
            if (!this.stopRequested) return false;
            this.restore(before);
            return true;
        };
        try {
            const start = performance.now();
            for (const box of this.boxes.values()) this.showBox(box, " ");
            this.showBox(this.seedShown, " ");
            await nextTask();
            if (stopped()) return;

            for (const spin of this.spins) spin.dispatchEvent(new Event("change"));
            const { n, lambda } = this.readSpins();
            const seed = this.core.seedFor(this.seedInput.value);
            this.core.draw(lambda, n, seed);
            this.showBox(this.seedShown, this.core.seedText(seed));
            this.clearCharts();
            await nextTask();
            if (stopped()) return;

            const animated = this.speed.selectedIndex !== 0;
            if (!animated) {
                this.core.tally();
                await nextTask();
                if (stopped()) return;
            } else {
                // The live run tallies the values as it shows them.
                const complete = await this.animate(lambda, before);
                if (stopped() || !complete) return;
            }

            this.core.finish(lambda);
            for (const [number, box] of this.boxes) {
                if (number === 3) this.showBox(box, this.core.seconds(performance.now() - start));
                else if (number !== 14) this.showBox(box, this.core.boxText(number));
            }
            this.trace.hidden = false;
            if (this.radios[0].checked) {
                const t0 = performance.now();
                this.fillCharts();
                this.showBox(this.boxes.get(14)!, this.core.seconds(performance.now() - t0));
            } else if (animated) {
                // A run left unplotted ends with the charts cleared, as the plain run leaves them.
                this.clearCharts();
            }
        } finally {
            if (run === this.runs) {
                this.busy = false;
                this.stopRequested = false;
                delete document.documentElement.dataset.busy;
            }
        }
    }

    // "Fin": stops a run in progress; the page then shows the last completed run.
    fin(): void {
        if (!this.busy) return;
        this.stopRequested = true;
        this.endAnimation(false);
    }

    // The live run over the drawn values, a frame of the display at a time;
    // true once every value is shown, false when it is stopped.
    private animate(lambda: number, before: Snapshot): Promise<boolean> {
        return new Promise<boolean>((done) => {
            this.core.liveStart(lambda, this.speed.selectedIndex, nowSeconds());
            this.liveLow = Infinity;
            this.liveHigh = -Infinity;
            this.liveFramed = -1;
            const animation = { before, frame: 0, done };
            this.animation = animation;
            this.pauseButton.disabled = this.stepButton.disabled = false;
            this.showPaused();
            let last = -1;
            const tick = (time: number) => {
                if (this.animation !== animation) return;
                const t0 = performance.now();
                this.core.liveAdvance(t0 / 1000);
                // The frame that completes the run is not drawn: the plain
                // run's end replaces it in this same task.
                if (this.core.liveComplete()) {
                    this.endAnimation(true);
                    return;
                }
                if (this.core.liveShown() !== this.liveFramed) {
                    this.showFrame();
                    Keep(this.frameTimes, performance.now() - t0);
                    if (last >= 0) Keep(this.frameIntervals, time - last);
                }
                last = time;
                animation.frame = requestAnimationFrame(tick);
            };
            animation.frame = requestAnimationFrame(tick);
        });
    }

    // Ends the animated run in progress, if any: complete, or stopped.
    private endAnimation(complete: boolean): void {
        const a = this.animation;
        if (!a) return;
        this.animation = null;
        cancelAnimationFrame(a.frame);
        this.core.liveStop();
        this.pauseButton.disabled = this.stepButton.disabled = true;
        this.showPaused();
        a.done(complete);
    }

    private showPaused(): void {
        const paused = this.animation !== null && this.core.livePaused();
        this.pauseButton.textContent = paused ? this.resumeCaption : this.pauseCaption;
    }

    // A frame of the live run: its new values appended to Chart1, whose keys
    // span the whole run; Chart2 for the values so far, its counts up to the
    // frame's top; the four boxes that follow the values.
    private showFrame(): void {
        const f = this.core.liveFrame();
        this.liveFramed = f.shown;
        if (this.liveX.length !== f.total) {
            this.liveX = new Float64Array(f.total);
            this.liveY = new Float64Array(f.total);
        }
        const at = f.newX.length > 0 ? f.newX[0] - 1 : 0;
        this.liveX.set(f.newX, at);
        this.liveY.set(f.newY, at);
        for (const v of f.newY) {
            if (v < this.liveLow) this.liveLow = v;
            if (v > this.liveHigh) this.liveHigh = v;
        }
        const n = f.shown;
        this.values.showAppended({ x: this.liveX.subarray(0, n), ys: [this.liveY.subarray(0, n)] }, {
            x: { min: 0.5, max: f.total + 0.5 },
            y: n > 0 ? { min: this.liveLow - 0.5, max: this.liveHigh + 0.5 } : { min: 0, max: 1 },
        });
        const ys: (Float64Array | null)[] = new Array<Float64Array | null>(kSeriesCount - 1).fill(null);
        let x: Float64Array = new Float64Array(0);
        for (const s of f.tally) {
            ys[s.number - 2] = s.points.y;
            x = s.points.x;
        }
        this.tally.show({ x, ys }, {
            x: x.length > 0 ? { min: x[0] - 0.5, max: x[x.length - 1] + 0.5 } : { min: 0, max: 1 },
            y: { min: 0, max: f.tallyTop > 0 ? f.tallyTop * 1.05 : 1 },
        });
        for (const [box, text] of f.figures) {
            const input = this.boxes.get(box);
            if (input) this.showBox(input, text);
        }
    }

    // "Tracé": plots the last completed run again.
    async replot(): Promise<void> {
        if (this.busy) return;
        this.busy = true;
        try {
            const t0 = performance.now();
            this.clearCharts();
            await nextTask();
            this.fillCharts();
            this.showBox(this.boxes.get(14)!, this.core.seconds(performance.now() - t0));
        } finally {
            this.busy = false;
        }
    }

    // The two charts, for the benchmark.
    charts(): [Chart, Chart] {
        return [this.values, this.tally];
    }

    // Both charts and the fit line from the completed run; the normal counts
    // are scaled by what the points box shows now.
    fillCharts(): void {
        this.core.plot(this.readSpins().n);
        const s1 = this.core.series(1);
        this.values.show({ x: s1.x, ys: [s1.y] });
        const ys: (Float64Array | null)[] = [];
        let x: Float64Array = new Float64Array(0);
        for (let n = 2; n <= kSeriesCount; ++n) {
            const s = this.core.series(n);
            ys.push(s.x.length > 0 ? s.y : null);
            if (s.x.length > 0) x = s.x;
        }
        const data: ChartData = { x, ys };
        this.tally.show(data);
        this.fitLine.value = this.core.fitLine();
        this.showCalculator();
        this.fitTable.follow(true);
    }
}

type Snapshot = ReturnType<Page["snapshot"]>;

// Adds a sample to a list that keeps the last few thousand.
function Keep(list: number[], sample: number): void {
    if (list.length >= 4096) list.shift();
    list.push(sample);
}

Core.load().then(
    (core) => {
        const page = new Page(core);
        // For the tests and the benchmark.
        (window as unknown as { velmarinePage: Page }).velmarinePage = page;
    },
    (error: unknown) => {
        document.body.textContent = `Velmarine n'a pas pu démarrer : ${String(error)}`;
    },
);
