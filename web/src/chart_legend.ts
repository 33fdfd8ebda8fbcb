// SPDX-License-Identifier: GPL-3.0-or-later
// A chart's legend: a box over the plot that names its series, each name
// with an icon drawn as the chart draws the series of that name.

import { ChartLooks, SeriesLook } from "./bridge";
import { chartDefaults, hatchPattern, markerStyleOf } from "./chart_options";

type Hatch = ChartLooks["hatch"];

function drawIcon(ctx: CanvasRenderingContext2D, look: SeriesLook, w: number, h: number,
    scale: number, hatch: Hatch): void {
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
            const inset = chartDefaults.legendIcon.barInset * scale;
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

// A legend's icon, drawn as the chart draws the series of its name, in
// their drawing order: a marker for points, a line for a line, a hatched bar
// for bars, a box of its fill for an area. Its size and strokes follow the
// chart's scale.
function legendIcon(looks: SeriesLook[], scale: number, hatch: Hatch): HTMLCanvasElement {
    const canvas = document.createElement("canvas");
    canvas.className = "icon";
    canvas.dataset.kind = looks.map((l) => l.kind).join(" ");
    canvas.dataset.marker = looks.filter((l) => l.kind === "points").map((l) => l.marker).join(" ");
    const [w, h] = [chartDefaults.legendIcon.width * scale, chartDefaults.legendIcon.height * scale];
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

interface Row {
    // The series of the row's name, with their index among the chart's own.
    looks: { look: SeriesLook; index: number }[];
    icon: HTMLElement;
    row: HTMLElement;
    drawn: Map<string, HTMLCanvasElement>;
}

export class ChartLegend {
    private readonly rows: Row[] = [];

    // The legend of the chart's own series (own), in over, at scale with the
    // hatch at that scale. The names in the legend (inLegend) come first,
    // then those of series that join it only while they hold points (the
    // binomial's). A chart with no name to show has no legend.
    constructor(over: HTMLElement, own: SeriesLook[], private readonly scale: number,
        private readonly hatch: Hatch) {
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
            this.rows.push({ looks, icon, row, drawn: new Map() });
        }
        over.append(box);
    }

    // Each icon as the chart draws its name's series now (ys: the chart's
    // own series' points): those with points, or the legend's own series
    // when none has any.
    update(ys: (ArrayLike<number> | null)[]): void {
        for (const row of this.rows) {
            const shown = row.looks.filter(({ index }) => (ys[index]?.length ?? 0) > 0);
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
                icon = legendIcon(looks, this.scale, this.hatch);
                icon.dataset.series = key;
                row.drawn.set(key, icon);
            }
            row.icon.replaceWith(icon);
            row.icon = icon;
        }
    }
}
