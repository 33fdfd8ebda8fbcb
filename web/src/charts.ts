// SPDX-License-Identifier: GPL-3.0-or-later
// The two charts: uPlot for the scales, axes and the pointer, the markers
// through markerPlugin, the series' looks, legend, hatch and axis frames of
// the presentation layer, the tips and the calculator's shade. Their gestures
// are in gestures.ts, their picture for copying and saving in picture.ts.

import uPlot from "uplot";

import { allowLookingCloser, allowMenu } from "./gestures";
import { MarkerLayer, markerPlugin, MarkerStyle } from "./markers";
import { chartPicture, fontOf } from "./picture";
import { ChartFrame, ChartLooks, Extent, SeriesLook } from "./bridge";

export type ChartKind = "values" | "tally";

// Series1..Series8 in uPlot's order (index 0 is the shared x); Series8, the
// binomial's counts, which the calculator lays over the tally, at kBinomialIndex.
import { kBinomialIndex, kSeriesCount } from "./generated/layer";
export { kSeriesCount };

// A series of points as the marker plugin draws it, its size times scale.
function markerStyleOf(look: SeriesLook, scale: number): MarkerStyle {
    return {
        shape: look.marker === "square" ? "square" : "circle",
        size: look.markerSize * scale,
        fill: look.fill,
        stroke: look.stroked ? look.stroke : null,
    };
}

// Ticks on whole numbers only: ranks, values and counts.
const kWholeSteps: number[] = [];
for (let p = 1; p <= 1e7; p *= 10) kWholeSteps.push(p, 2 * p, 5 * p);

// The bars' brush: their fill, with a line of the hatch colour every
// spacing pixels, as the window's hatch tile.
function hatchPattern(ctx: CanvasRenderingContext2D, fill: string,
    hatch: ChartLooks["hatch"]): CanvasPattern | string {
    const tile = document.createElement("canvas");
    tile.width = tile.height = hatch.spacing;
    const t = tile.getContext("2d");
    if (!t) return fill;
    t.fillStyle = fill;
    t.fillRect(0, 0, hatch.spacing, hatch.spacing);
    t.fillStyle = hatch.colour;
    t.fillRect(0, 0, hatch.spacing, 1);
    return ctx.createPattern(tile, "repeat") ?? fill;
}

// A legend's icon, drawn as the chart draws the series of its name, in
// their drawing order: a marker for points, a line for a line, a hatched bar
// for bars, a box of its fill for an area. Its size and strokes follow the
// chart's scale.
function legendIcon(looks: SeriesLook[], scale: number, hatch: ChartLooks["hatch"]): HTMLCanvasElement {
    const canvas = document.createElement("canvas");
    canvas.className = "icon";
    canvas.dataset.kind = looks.map((l) => l.kind).join(" ");
    canvas.dataset.marker = looks.filter((l) => l.kind === "points").map((l) => l.marker).join(" ");
    const [w, h] = [18 * scale, 11 * scale];
    const ratio = devicePixelRatio || 1;
    canvas.width = Math.round(w * ratio);
    canvas.height = Math.round(h * ratio);
    canvas.style.width = `${w}px`;
    canvas.style.height = `${h}px`;
    const ctx = canvas.getContext("2d");
    if (!ctx) return canvas;
    ctx.scale(ratio, ratio);
    for (const look of looks) drawIcon(ctx, look, w, h, scale, hatch);
    return canvas;
}

function drawIcon(ctx: CanvasRenderingContext2D, look: SeriesLook, w: number, h: number,
    scale: number, hatch: ChartLooks["hatch"]): void {
    switch (look.kind) {
        case "points": {
            const m = markerStyleOf(look, scale);
            const half = m.size / 2 - (m.stroke ? 0.5 : 0);
            ctx.beginPath();
            if (m.shape === "circle") ctx.arc(w / 2, h / 2, half, 0, 2 * Math.PI);
            else ctx.rect(w / 2 - half, h / 2 - half, 2 * half, 2 * half);
            ctx.fillStyle = m.fill;
            ctx.fill();
            if (m.stroke) {
                ctx.lineWidth = 1;
                ctx.strokeStyle = m.stroke;
                ctx.stroke();
            }
            break;
        }
        case "bars": {
            const inset = 2 * scale;
            ctx.fillStyle = hatchPattern(ctx, look.fill, hatch);
            ctx.fillRect(inset, 1, w - 2 * inset, h - 1);
            ctx.lineWidth = look.strokeWidth * scale;
            ctx.strokeStyle = look.stroke;
            ctx.strokeRect(inset, 1, w - 2 * inset, h - 1);
            break;
        }
        case "area":
            ctx.fillStyle = look.fill;
            ctx.fillRect(0, 0, w, h);
            break;
        case "line":
            ctx.fillStyle = look.stroke;
            ctx.fillRect(0, h / 2 - (look.strokeWidth * scale) / 2, w, look.strokeWidth * scale);
            break;
    }
}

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
    private shaded: { low: number; high: number } | null = null;
    // The quantile's k, marked by a line across the plot, or none.
    private mark: HTMLElement | null = null;
    private marked: number | null = null;
    // While showAppended draws: the data shown is the previous one with points added.
    private appending = false;
    // The legend's rows, each with the series of its name and where its icon goes.
    private legendRows: { looks: { look: SeriesLook; index: number }[]; icon: HTMLElement;
        row: HTMLElement; drawn: Map<string, HTMLCanvasElement> }[] = [];
    private legendHatch: ChartLooks["hatch"] = { colour: "#000000", spacing: 1 };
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
        const looks = this.looks;
        const s = this.scaleFactor;
        const values = this.kind === "values";
        // The chart's series in order; index i is uPlot's series i + 1.
        const own = looks.series.filter((l) => l.chart === this.figure.id);
        const layers: MarkerLayer[] = own
            .map((look, i) => ({ look, series: i + 1 }))
            .filter(({ look }) => look.kind === "points")
            .map(({ look, series }) => ({ series, style: markerStyleOf(look, s) }));
        const hatch = { colour: looks.hatch.colour, spacing: Math.max(1, Math.round(looks.hatch.spacing * s)) };
        const none = () => null;
        const axisFont = fontOf(s);
        const grid = values
            ? { show: false }
            : { show: true, stroke: "#c0c0c0", width: s, dash: [s, 2 * s] };
        const axis = (side: "x" | "y"): uPlot.Axis => ({
            font: axisFont,
            stroke: "#000000",
            incrs: kWholeSteps,
            grid,
            ticks: { show: true, stroke: "#000000", width: s, size: side === "x" && values ? 0 : 4 * s },
            values: (_u, splits) => splits.map((v) => String(Math.round(v))),
            // Chart1's value axis is wider, as the window's, so that its labels stay
            // clear of the chart's left edge.
            size: (side === "y" ? (values ? 58 : 50) : 30) * s,
            gap: 3 * s,
        });
        // Points are drawn by the marker plugin; bars with their hatch; an
        // area down to 0.
        const seriesOf = (look: SeriesLook): uPlot.Series => {
            const line = { stroke: look.stroke, width: look.strokeWidth * s, points: { show: false } };
            switch (look.kind) {
                case "points":
                    return { paths: none, points: { show: false } };
                case "bars":
                    return {
                        ...line,
                        fill: (u: uPlot) => hatchPattern(u.ctx, look.fill, hatch),
                        paths: uPlot.paths.bars!({ size: [look.barWidth, Infinity], align: 0 }),
                    };
                case "area":
                    return { ...line, fill: look.fill };
                case "line":
                    return line;
            }
        };
        const series: uPlot.Series[] = [{}, ...own.map(seriesOf)];
        const options: uPlot.Options = {
            width: Math.max(50, Math.floor(this.plotBox.clientWidth)),
            height: Math.max(50, Math.floor(this.plotBox.clientHeight)),
            legend: { show: false },
            cursor: {
                x: false,
                y: false,
                points: { show: false },
                drag: { x: false, y: false, setScale: false },
            },
            scales: {
                x: { time: false, auto: false, range: (_u, min, max) => [min, max] },
                y: { auto: false, range: (_u, min, max) => [min, max] },
            },
            axes: [axis("x"), axis("y")],
            series,
            padding: [8 * s, (values ? 18 : 14) * s, 0, 0],
            plugins: [markerPlugin(() => layers, () => this.appending)],
            hooks: { draw: [(u) => this.placeShade(u)] },
        };
        this.u = new uPlot(options, this.alignedData(), this.plotBox);
        this.u.batch(() => {
            this.u.setScale("x", ranges.x);
            this.u.setScale("y", ranges.y);
        });
        this.addLegend(own, hatch);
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
        this.updateLegend();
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
    // plot area. The tally's counts keep their foot at 0: its count axis
    // scales from there, and only its values axis follows the point.
    zoomAt(px: number, py: number, factor: number): void {
        const { x, y } = this.ranges();
        const cx = this.u.posToVal(px, "x");
        const cy = this.kind === "tally" ? 0 : this.u.posToVal(py, "y");
        this.setRanges(
            { min: cx - (cx - x.min) * factor, max: cx + (x.max - cx) * factor },
            { min: cy - (cy - y.min) * factor, max: cy + (y.max - cy) * factor },
        );
    }

    // Moves the view by (dx, dy) CSS px, as the pointer dragging the
    // content; the tally's count axis stays on its foot at 0.
    panBy(dx: number, dy: number): void {
        const { x, y } = this.ranges();
        const w = this.u.bbox.width / devicePixelRatio || 1;
        const h = this.u.bbox.height / devicePixelRatio || 1;
        const sx = ((x.max - x.min) * dx) / w;
        const sy = this.kind === "tally" ? 0 : ((y.max - y.min) * dy) / h;
        this.setRanges({ min: x.min - sx, max: x.max - sx }, { min: y.min + sy, max: y.max + sy });
    }

    // The legend names the series in it (inLegend); each icon draws the
    // series of that name that the chart shows (updateLegend).
    private addLegend(own: SeriesLook[], hatch: ChartLooks["hatch"]) {
        this.legendRows = [];
        this.legendHatch = hatch;
        // The names in the legend, then those of series that join it only
        // while they hold points (the binomial's).
        const entries = own.filter((l) => l.inLegend);
        for (const l of own)
            if (l.legendName !== "" && !entries.some((e) => e.legendName === l.legendName)) entries.push(l);
        if (entries.length === 0) return;
        const box = document.createElement("div");
        box.className = "legend";
        box.setAttribute("aria-hidden", "true");
        for (const e of entries) {
            const row = document.createElement("div");
            const icon = document.createElement("span");
            const label = document.createElement("span");
            label.textContent = e.legendName;
            row.append(icon, label);
            box.append(row);
            const looks = own.map((look, index) => ({ look, index }))
                .filter(({ look }) => look.legendName === e.legendName);
            this.legendRows.push({ looks, icon, row, drawn: new Map() });
        }
        this.u.over.append(box);
        this.updateLegend();
    }

    // Each icon as the chart draws its name's series now: those with
    // points, or the legend's own series when none has any.
    private updateLegend(): void {
        for (const row of this.legendRows) {
            const shown = row.looks.filter(({ index }) => (this.data.ys[index]?.length ?? 0) > 0);
            // A name of no series in the legend shows only while one holds points.
            row.row.hidden = shown.length === 0 && !row.looks.some(({ look }) => look.inLegend);
            const listed = row.looks.filter(({ look }) => look.inLegend);
            const looks = (shown.length > 0 ? shown : listed.length > 0 ? listed : row.looks)
                .map(({ look }) => look);
            const key = looks.map((l) => l.name).join(" ");
            if (row.icon.dataset.series === key) continue;
            // Each icon is drawn once at the chart's scale: a run's clear and
            // plot switch between the same two.
            let icon = row.drawn.get(key);
            if (!icon) {
                icon = legendIcon(looks, this.scaleFactor, this.legendHatch);
                icon.dataset.series = key;
                row.drawn.set(key, icon);
            }
            row.icon.replaceWith(icon);
            row.icon = icon;
        }
    }

    private followSize(): void {
        const resize = () => {
            const w = Math.max(50, Math.floor(this.plotBox.clientWidth));
            const h = Math.max(50, Math.floor(this.plotBox.clientHeight));
            if (w !== this.u.width || h !== this.u.height) this.u.setSize({ width: w, height: h });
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
        this.updateLegend();
    }

    // Shades the bars of the values low..high, or none.
    setShade(range: { low: number; high: number } | null): void {
        this.shaded = range;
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
        const left = r ? Math.max(0, u.valToPos(r.low - 0.5, "x")) : 0;
        const right = r ? Math.min(width, u.valToPos(r.high + 0.5, "x")) : 0;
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
