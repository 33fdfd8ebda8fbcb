// SPDX-License-Identifier: GPL-3.0-or-later
// Every default of the two charts in one place: their sizes, fonts, axes,
// grid, padding, cursor and scales, and each series' look as the
// presentation layer gives it (present/chart_looks.h), made into uPlot's
// options. Sizes are the window's, CSS px at scale 1; the chart's scale (a
// projector's) multiplies every one of them.

import uPlot from "uplot";

import { ChartLooks, SeriesLook } from "./bridge";
import { MarkerLayer, markerPlugin, MarkerStyle } from "./markers";
import { fontOf } from "./picture";

export type ChartKind = "values" | "tally";

// Ticks on whole numbers only: ranks, values and counts.
const kWholeSteps: number[] = [];
for (let p = 1; p <= 1e7; p *= 10) kWholeSteps.push(p, 2 * p, 5 * p);

export const chartDefaults = {
    // The plot's least width and height, whatever room its box leaves.
    minSize: 50,
    axis: {
        stroke: "#000000",
        steps: kWholeSteps,
        tickSize: 4,
        // Chart1's keys, the draws' ranks, have no ticks, as the window's.
        valuesKeyTickSize: 0,
        gap: 3,
        // The room for each axis's labels: Chart1's value axis is wider, as
        // the window's, so that its labels stay clear of the chart's left edge.
        keySize: 30,
        valueSize: { values: 58, tally: 50 } as Record<ChartKind, number>,
    },
    // Chart2's dotted grid; Chart1 has none.
    grid: { shown: { values: false, tally: true } as Record<ChartKind, boolean>, stroke: "#c0c0c0",
        width: 1, dash: [1, 2] },
    // Above the plot and at its right, so that the last labels show whole.
    padding: { top: 8, right: { values: 18, tally: 14 } as Record<ChartKind, number> },
    // A legend's icon and the inset of its bar from the icon's sides.
    legendIcon: { width: 18, height: 11, barInset: 2 },
    // No crosshair, no uPlot points under the pointer and no uPlot drag:
    // the page's own gestures zoom, pan and select (gestures.ts).
    cursor: {
        x: false,
        y: false,
        points: { show: false },
        drag: { x: false, y: false, setScale: false },
    },
};

// A series of points as the marker plugin draws it, its size times scale.
export function markerStyleOf(look: SeriesLook, scale: number): MarkerStyle {
    return {
        shape: look.marker === "square" ? "square" : "circle",
        size: look.markerSize * scale,
        fill: look.fill,
        stroke: look.stroked ? look.stroke : null,
    };
}

// The bars' brush: their fill, with a line of the hatch colour every
// spacing pixels, as the window's hatch tile.
export function hatchPattern(ctx: CanvasRenderingContext2D, fill: string,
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

// The hatch at a scale, its spacing in whole pixels.
export function scaledHatch(hatch: ChartLooks["hatch"], scale: number): ChartLooks["hatch"] {
    return { colour: hatch.colour, spacing: Math.max(1, Math.round(hatch.spacing * scale)) };
}

// A series as uPlot draws it: points by the marker plugin, bars with their
// hatch, an area down to 0, a line.
function seriesOf(look: SeriesLook, scale: number, hatch: ChartLooks["hatch"]): uPlot.Series {
    const line = { stroke: look.stroke, width: look.strokeWidth * scale, points: { show: false } };
    switch (look.kind) {
        case "points":
            return { paths: () => null, points: { show: false } };
        case "bars": {
            // Made once for the plot's canvas, at its first draw.
            let brush: CanvasPattern | string | null = null;
            return {
                ...line,
                fill: (u: uPlot) => (brush ??= hatchPattern(u.ctx, look.fill, hatch)),
                paths: uPlot.paths.bars!({ size: [look.barWidth, Infinity], align: 0 }),
            };
        }
        case "area":
            return { ...line, fill: look.fill };
        case "line":
            return line;
    }
}

function axisOf(kind: ChartKind, side: "x" | "y", s: number): uPlot.Axis {
    const a = chartDefaults.axis;
    const g = chartDefaults.grid;
    return {
        font: fontOf(s),
        stroke: a.stroke,
        incrs: a.steps,
        grid: g.shown[kind] ? { show: true, stroke: g.stroke, width: g.width * s,
            dash: g.dash.map((d) => d * s) } : { show: false },
        ticks: { show: true, stroke: a.stroke, width: s,
            size: (side === "x" && kind === "values" ? a.valuesKeyTickSize : a.tickSize) * s },
        values: (_u, splits) => splits.map((v) => String(Math.round(v))),
        size: (side === "y" ? a.valueSize[kind] : a.keySize) * s,
        gap: a.gap * s,
    };
}

// The plot's size in a box of the given size, as uPlot is given it.
export function plotSize(box: HTMLElement): { width: number; height: number } {
    return {
        width: Math.max(chartDefaults.minSize, Math.floor(box.clientWidth)),
        height: Math.max(chartDefaults.minSize, Math.floor(box.clientHeight)),
    };
}

// uPlot's options for a chart of the given series (own: the chart's own, in
// order; uPlot's series i + 1) at scale s, its markers stamped (appending:
// whether the data drawn is the last with points added) and draw called
// after each of its draws.
export function chartOptions(kind: ChartKind, own: SeriesLook[], hatch: ChartLooks["hatch"],
    s: number, size: { width: number; height: number }, appending: () => boolean,
    draw: (u: uPlot) => void): uPlot.Options {
    const layers: MarkerLayer[] = own
        .map((look, i) => ({ look, series: i + 1 }))
        .filter(({ look }) => look.kind === "points")
        .map(({ look, series }) => ({ series, style: markerStyleOf(look, s) }));
    const p = chartDefaults.padding;
    return {
        ...size,
        legend: { show: false },
        // A copy each: uPlot keeps and changes the options it is given.
        cursor: structuredClone(chartDefaults.cursor),
        // The axes are set by the page, never fitted by uPlot.
        scales: {
            x: { time: false, auto: false, range: (_u, min, max) => [min, max] },
            y: { auto: false, range: (_u, min, max) => [min, max] },
        },
        axes: [axisOf(kind, "x", s), axisOf(kind, "y", s)],
        series: [{}, ...own.map((look) => seriesOf(look, s, hatch))],
        padding: [p.top * s, p.right[kind] * s, 0, 0],
        plugins: [markerPlugin(() => layers, appending)],
        hooks: { draw: [draw] },
    };
}
