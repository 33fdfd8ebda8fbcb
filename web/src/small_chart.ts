// SPDX-License-Identifier: GPL-3.0-or-later
// A view's small chart as the presentation layer describes it whole
// (present/small_chart.h): its title, its legend, its axes from xLow to
// xHigh and from 0 to yHigh, and each series as its kind says (bars of
// barWidth, markers joined by a thin line, a filled step line, a line,
// markers alone, segments), drawn by uPlot at the page's scale. One image
// for a screen reader, its description the layer's. The dots and segments
// carry labels, which the readout under the chart gives for the one under
// the pointer or the finger, or chosen by the keyboard's arrows (the chart
// focused). Any view's small charts are drawn here.

import uPlot from "uplot";
import { element } from "./dom";
import { fontOf } from "./picture";
import type { SmallChart, SmallSeries } from "./bridge";
import { currentScale } from "./projector";

// "#rrggbb" moved share of the way to white (opaque, as the urn's bars).
export function towardsWhite(hex: string, share: number): string {
    const channel = (i: number) => {
        const c = parseInt(hex.slice(1 + 2 * i, 3 + 2 * i), 16);
        return Math.round(c + (255 - c) * share).toString(16).padStart(2, "0");
    };
    return `#${channel(0)}${channel(1)}${channel(2)}`;
}

// A tick's text: whole numbers as they are, others to three significant
// digits at most, with the page's decimal mark.
function tickText(v: number, decimal: string): string {
    const t = Number.isInteger(v) ? String(v) : String(Number(v.toPrecision(3)));
    return t.replace(".", decimal);
}

// Bars of width w (x units) centred on each x, from 0.
function barPaths(w: number): uPlot.Series.PathBuilder {
    return (u, i, i0, i1) => {
        const path = new Path2D();
        const xs = u.data[0];
        const ys = u.data[i];
        const zero = u.valToPos(0, "y", true);
        for (let j = i0; j <= i1; ++j) {
            const y = ys[j];
            if (y == null) continue;
            const left = u.valToPos(xs[j] - w / 2, "x", true);
            const right = u.valToPos(xs[j] + w / 2, "x", true);
            const top = u.valToPos(y, "y", true);
            path.rect(left, top, Math.max(1, right - left), zero - top);
        }
        return { stroke: path, fill: path };
    };
}

// A series uPlot draws over its one x: none of the labelled kinds, nor a
// line whose x do not rise (the vertical line at λ).
function drawnByUPlot(d: SmallSeries): boolean {
    if (d.kind === "dots" || d.kind === "segments") return false;
    return d.kind !== "line" || d.x.every((x, i) => i === 0 || x > d.x[i - 1]);
}

// A labelled dot or segment, in the order the keyboard reads them.
interface Item {
    label: string;
    colour: string;
    x0: number;
    y0: number;
    x1: number;
    y1: number;
}

// How far (CSS px at scale 1) from the pointer a dot or segment is found;
// a finger's reach is wider.
const kReach = 8;
const kFingerReach = 22;

export class SmallChartView {
    readonly element: HTMLElement;
    // What the chosen dot or segment reads.
    readonly readout: HTMLOutputElement;
    private readonly title: HTMLElement;
    private readonly legend: HTMLElement;
    private readonly plot: HTMLElement;
    private chart: uPlot | null = null;
    private data: SmallChart | null = null;
    private items: Item[] = [];
    private chosen = -1;

    constructor(private readonly decimal: string) {
        this.element = element("div", { class: "small-chart", role: "img", tabindex: "0" });
        this.title = element("div", { class: "title" });
        this.legend = element("div", { class: "small-legend", "aria-hidden": "true" });
        this.plot = element("div", { class: "plot" });
        this.readout = element("output", { class: "small-readout", "aria-live": "polite" });
        this.readout.hidden = true;
        this.element.append(this.title, this.legend, this.plot, this.readout);
        this.element.addEventListener("keydown", (e) => this.key(e));
        this.plot.addEventListener("pointermove", (e) => {
            if (e.pointerType === "mouse") this.pick(e, kReach);
        });
        this.plot.addEventListener("pointerdown", (e) => this.pick(e, e.pointerType === "mouse" ? kReach : kFingerReach));
    }

    // The labelled item nearest the pointer, within reach, becomes the chosen one.
    private pick(e: PointerEvent, reach: number): void {
        const u = this.chart;
        if (!u || this.items.length === 0) return;
        const box = u.over.getBoundingClientRect();
        const px = e.clientX - box.left, py = e.clientY - box.top;
        let best = -1, bestDistance = reach * currentScale();
        this.items.forEach((it, i) => {
            const ax = u.valToPos(it.x0, "x"), ay = u.valToPos(it.y0, "y");
            const bx = u.valToPos(it.x1, "x"), by = u.valToPos(it.y1, "y");
            const dx = bx - ax, dy = by - ay;
            const length = dx * dx + dy * dy;
            const t = length > 0 ? Math.max(0, Math.min(1, ((px - ax) * dx + (py - ay) * dy) / length)) : 0;
            const distance = Math.hypot(px - ax - t * dx, py - ay - t * dy);
            if (distance <= bestDistance) {
                bestDistance = distance;
                best = i;
            }
        });
        if (best >= 0 && best !== this.chosen) this.choose(best);
    }

    // The arrows step through the labelled items, Home and End to either end.
    private key(e: KeyboardEvent): void {
        const n = this.items.length;
        if (n === 0) return;
        const next: Record<string, number> = { ArrowRight: this.chosen + 1, ArrowDown: this.chosen + 1,
            ArrowLeft: this.chosen - 1, ArrowUp: this.chosen - 1, Home: 0, End: n - 1 };
        if (!(e.key in next)) return;
        e.preventDefault();
        this.choose(Math.max(0, Math.min(n - 1, this.chosen < 0 ? 0 : next[e.key])));
    }

    private choose(i: number): void {
        this.chosen = i;
        this.readout.value = i >= 0 ? this.items[i].label : "";
        this.readout.hidden = i < 0;
        this.chart?.redraw(false, false);
    }

    // The chosen item's label ("" when none), for the tests.
    get chosenLabel(): string {
        return this.chosen >= 0 ? this.items[this.chosen].label : "";
    }

    // The dots and segments, and the lines uPlot does not draw, on the plot.
    private drawOwn(u: uPlot): void {
        const c = this.data;
        if (!c) return;
        const s = currentScale() * (devicePixelRatio || 1);
        const g = u.ctx;
        const { left, top, width, height } = u.bbox;
        g.save();
        g.beginPath();
        g.rect(left, top, width, height);
        g.clip();
        const X = (v: number) => u.valToPos(v, "x", true);
        const Y = (v: number) => u.valToPos(v, "y", true);
        for (const d of c.series) {
            if (drawnByUPlot(d)) continue;
            g.strokeStyle = d.colour;
            g.fillStyle = d.colour;
            if (d.kind === "dots") {
                const r = 2.5 * s;
                g.beginPath();
                d.x.forEach((x, i) => {
                    g.moveTo(X(x) + r, Y(d.y[i]));
                    g.arc(X(x), Y(d.y[i]), r, 0, 2 * Math.PI);
                });
                g.fill();
            } else if (d.kind === "segments") {
                g.lineWidth = Math.max(1, Math.min(2 * s, (height / Math.max(1, c.yHigh)) * 0.7));
                g.beginPath();
                for (let i = 0; i + 1 < d.x.length; i += 2) {
                    g.moveTo(X(d.x[i]), Y(d.y[i]));
                    g.lineTo(X(d.x[i + 1]), Y(d.y[i + 1]));
                }
                g.stroke();
            } else {
                g.lineWidth = 1.5 * s;
                g.beginPath();
                d.x.forEach((x, i) => (i === 0 ? g.moveTo(X(x), Y(d.y[i])) : g.lineTo(X(x), Y(d.y[i]))));
                g.stroke();
            }
        }
        const it = this.items[this.chosen];
        if (it) {
            // The chosen one ringed in black.
            g.strokeStyle = "#000000";
            g.lineWidth = 1.5 * s;
            g.beginPath();
            if (it.x0 === it.x1 && it.y0 === it.y1) {
                g.arc(X(it.x0), Y(it.y0), 5 * s, 0, 2 * Math.PI);
            } else {
                const pad = 4 * s;
                const x0 = Math.min(X(it.x0), X(it.x1)) - pad, x1 = Math.max(X(it.x0), X(it.x1)) + pad;
                const y0 = Math.min(Y(it.y0), Y(it.y1)) - pad, y1 = Math.max(Y(it.y0), Y(it.y1)) + pad;
                g.rect(x0, y0, x1 - x0, y1 - y0);
            }
            g.stroke();
        }
        g.restore();
    }

    // Shows the chart c; draw() then draws it at the box's size.
    set(c: SmallChart): void {
        this.data = c;
        this.element.id = c.name;
        this.title.textContent = c.title;
        this.element.setAttribute("aria-label", c.title);
        this.element.setAttribute("aria-description", c.description);
        this.element.title = c.description;
        // The labelled items: the dots left to right, the segments bottom to top.
        const dots: Item[] = [], segments: Item[] = [];
        for (const d of c.series) {
            if (d.kind === "dots")
                d.x.forEach((x, i) => dots.push({ label: d.labels[i] ?? "", colour: d.colour, x0: x, y0: d.y[i],
                    x1: x, y1: d.y[i] }));
            else if (d.kind === "segments")
                for (let i = 0; 2 * i + 1 < d.x.length; ++i)
                    segments.push({ label: d.labels[i] ?? "", colour: d.colour, x0: d.x[2 * i], y0: d.y[2 * i],
                        x1: d.x[2 * i + 1], y1: d.y[2 * i + 1] });
        }
        dots.sort((a, b) => a.x0 - b.x0 || a.y0 - b.y0);
        segments.sort((a, b) => a.y0 - b.y0 || a.x0 - b.x0);
        this.items = [...dots, ...segments];
        if (this.items.length > 0) this.element.setAttribute("aria-keyshortcuts", "ArrowLeft ArrowRight Home End");
        else this.element.removeAttribute("aria-keyshortcuts");
        this.chosen = -1;
        this.readout.value = "";
        this.readout.hidden = true;
        this.legend.replaceChildren(...c.series.map((s) => {
            const swatch = element("span", { class: `swatch ${s.kind}` });
            swatch.style.setProperty("--colour", s.colour);
            const item = element("span");
            item.append(swatch, s.name);
            return item;
        }));
    }

    destroy(): void {
        this.chart?.destroy();
        this.chart = null;
    }

    draw(): void {
        this.destroy();
        const c = this.data;
        const width = Math.floor(this.plot.clientWidth);
        const height = Math.floor(this.plot.clientHeight);
        if (!c || width < 50 || height < 50) return;
        const s = currentScale();
        const font = fontOf(s);
        // An axis as wide as its longest tick text (the y axis) or one line high (x).
        const axis = (label: string, whole: boolean, y: boolean): uPlot.Axis => ({
            font, labelFont: font, label, stroke: "#000000", labelSize: 14 * s, labelGap: 0, gap: 3 * s,
            size: (_u, values) => y ? (Math.max(1, ...(values ?? []).map((v) => v.length)) * 6.5 + 10) * s : 22 * s,
            grid: { show: true, stroke: "#e0e0e0", width: s },
            ticks: { show: true, stroke: "#000000", width: s, size: 4 * s },
            ...(whole ? { incrs: [1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 1e4, 2e4, 5e4, 1e5] } : {}),
            values: (_u, splits) => splits.map((v) => tickText(v, this.decimal)),
        });
        const series = (d: SmallSeries): uPlot.Series => {
            const common = { stroke: d.colour, spanGaps: true, points: { show: false } };
            switch (d.kind) {
                case "bars":
                    return { ...common, width: s, fill: towardsWhite(d.colour, 0.56), paths: barPaths(c.barWidth) };
                case "points":
                    return { ...common, width: s, points: { show: true, size: 5 * s, fill: d.colour } };
                case "steps":
                    return { ...common, width: 1.5 * s, fill: towardsWhite(d.colour, 0.7),
                        paths: uPlot.paths.stepped!({ align: 1 }) };
                default:
                    return { ...common, width: 1.5 * s };
            }
        };
        // The series over one x: each one's points, none where it has none;
        // the others are drawn on top (drawOwn).
        const drawn = c.series.filter(drawnByUPlot);
        const data: uPlot.AlignedData = drawn.length > 0
            ? uPlot.join(drawn.map((d) => [d.x, d.y] as uPlot.AlignedData)) : [[]];
        this.chart = new uPlot({
            width, height,
            legend: { show: false },
            cursor: { show: false },
            scales: {
                x: { time: false, auto: false, range: () => [c.xLow, c.xHigh] },
                y: { auto: false, range: () => [0, c.yHigh] },
            },
            axes: [axis(c.xAxis, c.wholeX, false), axis(c.yAxis, false, true)],
            series: [{}, ...drawn.map(series)],
            hooks: { draw: [(u) => this.drawOwn(u)] },
        }, data, this.plot);
    }
}
