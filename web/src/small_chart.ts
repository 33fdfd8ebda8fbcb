// SPDX-License-Identifier: GPL-3.0-or-later
// A view's small chart as the presentation layer describes it whole
// (present/small_chart.h): its title, its legend, its axes from xLow to
// xHigh and from 0 to yHigh, and each series as its kind says (bars of
// barWidth, markers joined by a thin line, a filled step line, a line),
// drawn by uPlot at the page's scale. One image for a screen reader, its
// description the layer's. Any view's small charts are drawn here.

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

export class SmallChartView {
    readonly element: HTMLElement;
    private readonly title: HTMLElement;
    private readonly legend: HTMLElement;
    private readonly plot: HTMLElement;
    private chart: uPlot | null = null;
    private data: SmallChart | null = null;

    constructor(private readonly decimal: string) {
        this.element = element("div", { class: "small-chart", role: "img", tabindex: "0" });
        this.title = element("div", { class: "title" });
        this.legend = element("div", { class: "small-legend", "aria-hidden": "true" });
        this.plot = element("div", { class: "plot" });
        this.element.append(this.title, this.legend, this.plot);
    }

    // Shows the chart c; draw() then draws it at the box's size.
    set(c: SmallChart): void {
        this.data = c;
        this.element.id = c.name;
        this.title.textContent = c.title;
        this.element.setAttribute("aria-label", c.title);
        this.element.setAttribute("aria-description", c.description);
        this.element.title = c.description;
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
                case "line":
                    return { ...common, width: 1.5 * s };
            }
        };
        // The series over one x: each one's points, none where it has none.
        const data: uPlot.AlignedData = c.series.length > 0
            ? uPlot.join(c.series.map((d) => [d.x, d.y] as uPlot.AlignedData)) : [[]];
        this.chart = new uPlot({
            width, height,
            legend: { show: false },
            cursor: { show: false },
            scales: {
                x: { time: false, auto: false, range: () => [c.xLow, c.xHigh] },
                y: { auto: false, range: () => [0, c.yHigh] },
            },
            axes: [axis(c.xAxis, c.wholeX, false), axis(c.yAxis, false, true)],
            series: [{}, ...c.series.map(series)],
        }, data, this.plot);
    }
}
