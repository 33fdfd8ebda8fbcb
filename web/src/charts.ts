// SPDX-License-Identifier: GPL-3.0-or-later
// The two charts: uPlot for the scales, axes and the pointer, the markers
// through markerPlugin, the series' looks, legend, hatch and axis frames of
// the presentation layer, the tips and the calculator's shade. Their
// defaults and uPlot's options are in chart_options.ts, their legend in
// chart_legend.ts, their gestures in gestures.ts, their picture for copying
// and saving in picture.ts.

import uPlot from "uplot";

import { ChartLegend } from "./chart_legend";
import { ChartKind, chartOptions, plotSize, scaledHatch } from "./chart_options";
import { allowLookingCloser, allowMenu } from "./gestures";
import { chartPicture } from "./picture";
import { ChartFrame, ChartLooks, Extent } from "./bridge";

export type { ChartKind } from "./chart_options";

// Series1..Series8 in uPlot's order (index 0 is the shared x); Series8, the
// binomial's counts, which the calculator lays over the tally, at kBinomialIndex.
import { kBinomialIndex, kSeriesCount } from "./generated/layer";
export { kSeriesCount };

export interface Range {
    min: number;
    max: number;
}

export interface ChartData {
    // Series<n> at index n - 1 of the chart's own (for Chart1 only Series1).
    x: Float64Array;
    ys: (Float64Array | null)[];
}

export class Chart {
    // Rebuilt when the scale changes (restyle).
    u!: uPlot;
    private data: ChartData = { x: new Float64Array(0), ys: [] };
    private readonly plotBox: HTMLElement;
    onTip: ((key: number) => string) | null = null;
    onMenu: ((clientX: number, clientY: number) => void) | null = null;
    // A Shift+drag across the plot, from key a to key b so far; null: the
    // drag pans as any other.
    onShiftDrag: ((a: number, b: number) => void) | null = null;
    private shade: HTMLElement | null = null;
    // The keys the shaded bars cover.
    private shaded: Range | null = null;
    // The quantile's k, marked by a line across the plot, or none.
    private mark: HTMLElement | null = null;
    private marked: number | null = null;
    // While showAppended draws: the data shown is the previous one with points added.
    private appending = false;
    private legend: ChartLegend | null = null;
    // Every size of the chart's own drawing (fonts, axes, strokes, markers,
    // legend) times this: 1 at the window's sizes, more on a projector.
    private scaleFactor = 1;

    constructor(
        readonly kind: ChartKind,
        readonly figure: HTMLElement,
        private readonly looks: ChartLooks,
        // The axes that frame the chart's points, by the presentation layer's rule.
        private readonly frame: (points: Extent | null) => ChartFrame,
    ) {
        this.plotBox = figure.querySelector(".plot") as HTMLElement;
        this.build({ x: { min: 0, max: 1 }, y: { min: 0, max: 1 } });
        this.followSize();
        allowMenu(this);
    }

    get scale(): number {
        return this.scaleFactor;
    }

    // Draws the chart again at another scale, with the same data, view,
    // range and mark.
    restyle(scale: number): void {
        if (scale === this.scaleFactor) return;
        this.scaleFactor = scale;
        const ranges = this.ranges();
        this.u.destroy();
        this.shade = null;
        this.mark = null;
        this.build(ranges);
    }

    private build(ranges: { x: Range; y: Range }): void {
        const s = this.scaleFactor;
        const own = this.looks.series.filter((l) => l.chart === this.figure.id);
        const hatch = scaledHatch(this.looks.hatch, s);
        const options = chartOptions(this.kind, own, hatch, s, plotSize(this.plotBox),
            () => this.appending, (u) => this.placeShade(u));
        this.u = new uPlot(options, this.alignedData(), this.plotBox);
        this.u.batch(() => {
            this.u.setScale("x", ranges.x);
            this.u.setScale("y", ranges.y);
        });
        this.legend = new ChartLegend(this.u.over, own, s, hatch);
        this.legend.update(this.data.ys);
        allowLookingCloser(this);
    }

    private alignedData(): uPlot.AlignedData {
        const n = this.kind === "values" ? 1 : kSeriesCount - 1;
        const count = this.data.x.length;
        // uPlot reads typed arrays as they are; a series without points is
        // a column of nulls.
        const columns: (Float64Array | null[])[] = [this.data.x];
        for (let i = 0; i < n; ++i) {
            const y = this.data.ys[i];
            columns.push(y ?? new Array<null>(count).fill(null));
        }
        return columns as unknown as uPlot.AlignedData;
    }

    hasPoints(): boolean {
        return this.data.ys.some((y) => y != null && y.length > 0);
    }

    current(): ChartData {
        return this.data;
    }

    // Replaces what the chart shows and fits the axes to it, or sets them to
    // the given ranges (a live run keeps its axes steady as points arrive).
    show(data: ChartData, ranges?: { x: Range; y: Range }): void {
        this.data = data;
        const r = ranges ?? this.fitted();
        // One draw for the data and the fitted axes together.
        this.u.batch(() => {
            this.u.setData(this.alignedData(), false);
            this.u.setScale("x", r.x);
            this.u.setScale("y", r.y);
        });
        this.legend?.update(this.data.ys);
    }

    // As show, for data that is the data shown with points added at its end
    // (a live run's values): the markers already drawn stay.
    showAppended(data: ChartData, ranges: { x: Range; y: Range }): void {
        this.appending = true;
        try {
            this.show(data, ranges);
        } finally {
            this.appending = false;
        }
    }

    clear(): void {
        this.show({ x: new Float64Array(0), ys: [] });
    }

    // The ranges that show the whole run, as a fill leaves them.
    fitted(): { x: Range; y: Range } {
        let xmin = Infinity;
        let xmax = -Infinity;
        let ymin = Infinity;
        let ymax = -Infinity;
        const { x, ys } = this.data;
        for (const y of ys) {
            if (!y || y.length === 0) continue;
            for (let i = 0; i < y.length; ++i) {
                if (x[i] < xmin) xmin = x[i];
                if (x[i] > xmax) xmax = x[i];
                if (y[i] < ymin) ymin = y[i];
                if (y[i] > ymax) ymax = y[i];
            }
        }
        return this.frame(xmin <= xmax
            ? { keyLow: xmin, keyHigh: xmax, valueLow: ymin, valueHigh: ymax }
            : null);
    }

    fit(): void {
        const r = this.fitted();
        this.setRanges(r.x, r.y);
    }

    setRanges(x: Range, y: Range): void {
        this.u.batch(() => {
            this.u.setScale("x", x);
            this.u.setScale("y", y);
        });
    }

    ranges(): { x: Range; y: Range } {
        const s = this.u.scales;
        return { x: { min: s.x.min!, max: s.x.max! }, y: { min: s.y.min!, max: s.y.max! } };
    }

    // Zooms both axes by factor around the point (px, py), CSS px in the
    // plot area.
    zoomAt(px: number, py: number, factor: number): void {
        const about = { x: this.u.posToVal(px, "x"), y: this.u.posToVal(py, "y") };
        this.lookCloser(about, factor, { x: 0, y: 0 });
    }

    // Moves the view by (dx, dy) CSS px, as the pointer dragging the content.
    panBy(dx: number, dy: number): void {
        const { x, y } = this.ranges();
        const w = this.u.bbox.width / devicePixelRatio || 1;
        const h = this.u.bbox.height / devicePixelRatio || 1;
        const shift = { x: -((x.max - x.min) * dx) / w, y: ((y.max - y.min) * dy) / h };
        this.lookCloser({ x: 0, y: 0 }, 1, shift);
    }

    // A zoom and a drag: each axis scaled by factor about a point that stays
    // in place, then moved by shift (axis units). The tally's counts keep
    // their foot at 0: its count axis scales from there and no drag moves it.
    private lookCloser(about: { x: number; y: number }, factor: number,
        shift: { x: number; y: number }): void {
        const counts = this.kind === "tally";
        const moved = (r: Range, at: number, by: number): Range =>
            ({ min: at - (at - r.min) * factor + by, max: at + (r.max - at) * factor + by });
        const { x, y } = this.ranges();
        this.setRanges(moved(x, about.x, shift.x), moved(y, counts ? 0 : about.y, counts ? 0 : shift.y));
    }

    private followSize(): void {
        const resize = () => {
            const size = plotSize(this.plotBox);
            if (size.width !== this.u.width || size.height !== this.u.height) this.u.setSize(size);
        };
        new ResizeObserver(resize).observe(this.plotBox);
        resize();
    }

    // The binomial's counts over the plot window (the tally's x), or none;
    // the count axis grows to top so that they show whole.
    setBinomial(y: Float64Array | null, top: number): void {
        if (!y && this.data.ys[kBinomialIndex] == null) return;
        const ys = this.data.ys.slice();
        while (ys.length <= kBinomialIndex) ys.push(null);
        ys[kBinomialIndex] = y && y.length === this.data.x.length ? y : null;
        this.data = { x: this.data.x, ys };
        const yScale = this.u.scales.y;
        this.u.batch(() => {
            this.u.setData(this.alignedData(), false);
            if (ys[kBinomialIndex] && yScale.max != null && top > yScale.max)
                this.u.setScale("y", { min: yScale.min ?? 0, max: top });
        });
        this.legend?.update(this.data.ys);
    }

    // Shades the bars of the values low..high, or none: the keys they cover,
    // as the layer frames bars of those values.
    setShade(range: { low: number; high: number } | null): void {
        this.shaded = range
            ? this.frame({ keyLow: range.low, keyHigh: range.high, valueLow: 0, valueHigh: 0 }).x
            : null;
        this.placeShade();
    }

    // Marks the value k with a line across the plot, or takes the mark away.
    setQuantileMark(k: number | null): void {
        this.marked = k;
        this.placeShade();
    }

    // The shade and the mark are HTML over the plot, placed at each draw
    // (u: the plot being drawn, which during restyle is not yet this.u).
    private placeShade(u: uPlot | undefined = this.u): void {
        if (!u) return;
        if (!this.shade || this.shade.parentElement !== u.over) {
            this.shade = document.createElement("div");
            this.shade.className = "range-shade";
            this.shade.setAttribute("aria-hidden", "true");
            u.over.prepend(this.shade);
        }
        if (!this.mark || this.mark.parentElement !== u.over) {
            this.mark = document.createElement("div");
            this.mark.className = "quantile-mark";
            this.mark.setAttribute("aria-hidden", "true");
            u.over.prepend(this.mark);
        }
        // The plot area's width as uPlot set it, without asking the page for
        // its layout (which a run has just changed).
        const set = parseFloat(u.over.style.width);
        const width = Number.isFinite(set) ? set : u.over.clientWidth;
        const r = this.shaded;
        const left = r ? Math.max(0, u.valToPos(r.min, "x")) : 0;
        const right = r ? Math.min(width, u.valToPos(r.max, "x")) : 0;
        this.shade.hidden = !r || !(right > left);
        if (!this.shade.hidden) {
            this.shade.style.left = `${left}px`;
            this.shade.style.width = `${right - left}px`;
        }
        const k = this.marked;
        const at = k === null ? NaN : u.valToPos(k, "x");
        this.mark.hidden = !(at >= 0 && at <= width);
        if (!this.mark.hidden) {
            this.mark.dataset.k = String(k);
            this.mark.style.left = `${at}px`;
            this.mark.style.setProperty("--thickness", `${2 * this.scaleFactor}px`);
        }
    }

    private tip: HTMLElement | null = null;

    // The tip of the key under a mouse pointer, from onTip.
    showTip(e: PointerEvent): void {
        const text = this.hasPoints() && this.onTip ? this.onTip(this.u.posToVal(e.offsetX, "x")) : "";
        this.showTipText(text, e.clientX, e.clientY);
    }

    // A tip near the client point (clientX, clientY): the pointer's, or the
    // keyboard cursor's (reader.ts). An empty text hides it.
    showTipText(text: string, clientX: number, clientY: number): void {
        if (text === "") {
            this.hideTip();
            return;
        }
        if (!this.tip) {
            this.tip = document.createElement("div");
            this.tip.className = "tip";
            this.tip.setAttribute("role", "tooltip");
            document.body.append(this.tip);
        }
        this.tip.textContent = text;
        this.tip.hidden = false;
        const r = this.tip.getBoundingClientRect();
        const left = Math.min(clientX + 14, innerWidth - r.width - 2);
        const top = clientY + 18 + r.height > innerHeight ? clientY - r.height - 6 : clientY + 18;
        this.tip.style.left = `${Math.max(0, left)}px`;
        this.tip.style.top = `${Math.max(0, top)}px`;
    }

    hideTip(): void {
        if (this.tip) this.tip.hidden = true;
    }

    // The chart as a picture for copying and saving (picture.ts).
    picture(caption: string): HTMLCanvasElement {
        return chartPicture(this, caption);
    }
}
