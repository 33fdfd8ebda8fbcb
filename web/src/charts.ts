// SPDX-License-Identifier: GPL-3.0-or-later
// The two charts: uPlot for the scales, axes and the pointer, the markers
// through markerPlugin, the series' looks, legend, hatch and axis frames of
// the presentation layer, the tips and the calculator's shade. Their gestures
// are in gestures.ts, their picture for copying and saving in picture.ts.

import uPlot from "uplot";

import { allowLookingCloser } from "./gestures";
import { MarkerLayer, markerPlugin, MarkerStyle } from "./markers";
import { chartPicture, kFont } from "./picture";
import { ChartFrame, ChartLooks, Extent, SeriesLook } from "./presenter";

export type ChartKind = "values" | "tally";

// Series1..Series7 in uPlot's order (index 0 is the shared x).
export const kSeriesCount = 7;

// A series of points as the marker plugin draws it.
function markerStyleOf(look: SeriesLook): MarkerStyle {
    return {
        shape: look.marker === "square" ? "square" : "circle",
        size: look.markerSize,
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

// A legend's entry: a line of the series' stroke, or a box of its fill.
interface LegendEntry {
    name: string;
    colour: string;
    fill: boolean;
    width: number;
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
    readonly u: uPlot;
    private data: ChartData = { x: new Float64Array(0), ys: [] };
    private readonly plotBox: HTMLElement;
    onTip: ((key: number) => string) | null = null;
    onMenu: ((clientX: number, clientY: number) => void) | null = null;
    // A Shift+drag across the plot, from key a to key b so far; null: the
    // drag pans as any other.
    onShiftDrag: ((a: number, b: number) => void) | null = null;
    private shade: HTMLElement | null = null;
    private shaded: { low: number; high: number } | null = null;
    // While showAppended draws: the data shown is the previous one with points added.
    private appending = false;

    constructor(
        readonly kind: ChartKind,
        readonly figure: HTMLElement,
        looks: ChartLooks,
        // The axes that frame the chart's points, by the presentation layer's rule.
        private readonly frame: (points: Extent | null) => ChartFrame,
    ) {
        this.plotBox = figure.querySelector(".plot") as HTMLElement;
        const values = kind === "values";
        // The chart's series in order; index i is uPlot's series i + 1.
        const own = looks.series.filter((s) => s.chart === figure.id);
        const layers: MarkerLayer[] = own
            .map((look, i) => ({ look, series: i + 1 }))
            .filter(({ look }) => look.kind === "points")
            .map(({ look, series }) => ({ series, style: markerStyleOf(look) }));
        const legend: LegendEntry[] = own
            .filter((s) => s.inLegend)
            .map((s) => s.kind === "area"
                ? { name: s.legendName, colour: s.fill, fill: true, width: s.strokeWidth }
                : { name: s.legendName, colour: s.stroke, fill: false, width: s.strokeWidth });
        const none = () => null;
        const axisFont = kFont;
        const grid = values
            ? { show: false }
            : { show: true, stroke: "#c0c0c0", width: 1, dash: [1, 2] };
        const axis = (side: "x" | "y"): uPlot.Axis => ({
            font: axisFont,
            stroke: "#000000",
            incrs: kWholeSteps,
            grid,
            ticks: { show: true, stroke: "#000000", width: 1, size: side === "x" && values ? 0 : 4 },
            values: (_u, splits) => splits.map((v) => String(Math.round(v))),
            // Chart1's left edge lies beyond the page's, as the window's: room for it.
            size: side === "y" ? (values ? 58 : 50) : 30,
            gap: 3,
        });
        // Points are drawn by the marker plugin; bars with their hatch; an
        // area down to 0.
        const seriesOf = (look: SeriesLook): uPlot.Series => {
            const line = { stroke: look.stroke, width: look.strokeWidth, points: { show: false } };
            switch (look.kind) {
                case "points":
                    return { paths: none, points: { show: false } };
                case "bars":
                    return {
                        ...line,
                        fill: (u: uPlot) => hatchPattern(u.ctx, look.fill, looks.hatch),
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
            width: 300,
            height: 300,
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
            padding: [8, values ? 18 : 14, 0, 0],
            plugins: [markerPlugin(() => layers, () => this.appending)],
            hooks: { draw: [() => this.placeShade()] },
        };
        this.u = new uPlot(options, this.alignedData(), this.plotBox);
        this.u.batch(() => {
            this.u.setScale("x", { min: 0, max: 1 });
            this.u.setScale("y", { min: 0, max: 1 });
        });
        this.addLegend(legend);
        this.followSize();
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

    // Zooms both axes by factor around the point (px, py), CSS px in the plot area.
    zoomAt(px: number, py: number, factor: number): void {
        const { x, y } = this.ranges();
        const cx = this.u.posToVal(px, "x");
        const cy = this.u.posToVal(py, "y");
        this.setRanges(
            { min: cx - (cx - x.min) * factor, max: cx + (x.max - cx) * factor },
            { min: cy - (cy - y.min) * factor, max: cy + (y.max - cy) * factor },
        );
    }

    // Moves the view by (dx, dy) CSS px, as the pointer dragging the content.
    panBy(dx: number, dy: number): void {
        const { x, y } = this.ranges();
        const w = this.u.bbox.width / devicePixelRatio || 1;
        const h = this.u.bbox.height / devicePixelRatio || 1;
        const sx = ((x.max - x.min) * dx) / w;
        const sy = ((y.max - y.min) * dy) / h;
        this.setRanges({ min: x.min - sx, max: x.max - sx }, { min: y.min + sy, max: y.max + sy });
    }

    private addLegend(entries: LegendEntry[]) {
        if (entries.length === 0) return;
        const box = document.createElement("div");
        box.className = "legend";
        box.setAttribute("aria-hidden", "true");
        for (const e of entries) {
            const row = document.createElement("div");
            const icon = document.createElement("span");
            icon.className = e.fill ? "icon fill" : "icon";
            icon.style.setProperty("--colour", e.colour);
            icon.style.setProperty("--width", `${e.width}px`);
            const label = document.createElement("span");
            label.textContent = e.name;
            row.append(icon, label);
            box.append(row);
        }
        this.u.over.append(box);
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

    // Shades the bars of the values low..high, or none.
    setShade(range: { low: number; high: number } | null): void {
        this.shaded = range;
        this.placeShade();
    }

    private placeShade(): void {
        if (!this.u) return;
        if (!this.shade) {
            this.shade = document.createElement("div");
            this.shade.className = "range-shade";
            this.shade.setAttribute("aria-hidden", "true");
            this.u.over.prepend(this.shade);
        }
        const width = this.u.over.clientWidth;
        const r = this.shaded;
        const left = r ? Math.max(0, this.u.valToPos(r.low - 0.5, "x")) : 0;
        const right = r ? Math.min(width, this.u.valToPos(r.high + 0.5, "x")) : 0;
        this.shade.hidden = !r || !(right > left);
        if (this.shade.hidden) return;
        this.shade.style.left = `${left}px`;
        this.shade.style.width = `${right - left}px`;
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
