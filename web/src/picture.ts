// SPDX-License-Identifier: GPL-3.0-or-later
// A chart as a picture for copying and saving, as the page shows it.

import type { Chart } from "./charts";

// The charts' text, for their axes and their picture, at a scale of the
// window's 11 px: whole pixels, as uPlot reads the size's digits.
export function fontOf(scale: number): string {
    return `${Math.round(11 * scale)}px "Liberation Sans", Arial, "DejaVu Sans", sans-serif`;
}

// The chart as a picture for copying and saving: its title, the caption
// line under it, the fit line (Chart2), then the plot, on white, at the
// screen's pixel ratio.
export function chartPicture(chart: Chart, caption: string): HTMLCanvasElement {
    const ratio = chart.u.ctx.canvas.width / chart.u.width || 1;
    const lines: { text: string; align: CanvasTextAlign }[] = [];
    const title = chart.figure.querySelector(".title") as HTMLElement;
    const align: CanvasTextAlign = title.classList.contains("center") ? "center" : "left";
    lines.push({ text: title.textContent ?? "", align });
    if (caption !== "") lines.push({ text: caption, align });
    // The fit line, then the calculator's lines, as the chart shows them.
    for (const line of chart.figure.querySelectorAll("output"))
        if (line.textContent) lines.push({ text: line.textContent, align: "left" });
    const font = fontOf(chart.scale);
    const lineHeight = 16 * chart.scale;
    const width = chart.u.width;
    const height = chart.u.height + lines.length * lineHeight + 4;
    const canvas = document.createElement("canvas");
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
    const ctx = canvas.getContext("2d")!;
    ctx.scale(ratio, ratio);
    ctx.fillStyle = "#ffffff";
    ctx.fillRect(0, 0, width, height);
    ctx.fillStyle = "#000000";
    ctx.font = font;
    ctx.textBaseline = "middle";
    lines.forEach((l, i) => {
        ctx.textAlign = l.align;
        ctx.fillText(l.text, l.align === "center" ? width / 2 : 4, 3 + lineHeight * (i + 0.5));
    });
    const top = lines.length * lineHeight + 4;
    ctx.drawImage(chart.u.ctx.canvas, 0, top, width, chart.u.height);
    const base = chart.u.root.querySelector(".u-wrap")!.getBoundingClientRect();
    // The calculator's range is HTML over the plot: shade it as the page does.
    const shade = chart.u.over.querySelector(".range-shade") as HTMLElement | null;
    if (shade && !shade.hidden) {
        const box = shade.getBoundingClientRect();
        const x = box.left - base.left;
        const y = box.top - base.top + top;
        const look = getComputedStyle(shade);
        ctx.fillStyle = look.backgroundColor;
        ctx.fillRect(x, y, box.width, box.height);
        ctx.strokeStyle = look.borderLeftColor;
        ctx.lineWidth = 1;
        ctx.setLineDash([3, 2]);
        ctx.beginPath();
        for (const edge of [x + 0.5, x + box.width - 0.5]) {
            ctx.moveTo(edge, y);
            ctx.lineTo(edge, y + box.height);
        }
        ctx.stroke();
        ctx.setLineDash([]);
    }
    // The quantile's mark, HTML too.
    const mark = chart.u.over.querySelector(".quantile-mark") as HTMLElement | null;
    if (mark && !mark.hidden) {
        const box = mark.getBoundingClientRect();
        ctx.fillStyle = getComputedStyle(mark).backgroundColor;
        ctx.fillRect(box.left - base.left, box.top - base.top + top, box.width, box.height);
    }
    // The legend is HTML over the plot: draw it too.
    const legend = chart.u.over.querySelector(".legend") as HTMLElement | null;
    if (legend) {
        const box = legend.getBoundingClientRect();
        const lx = box.left - base.left;
        const ly = box.top - base.top + top;
        ctx.fillStyle = "#ffffff";
        ctx.fillRect(lx, ly, box.width, box.height);
        ctx.strokeStyle = "#000000";
        ctx.lineWidth = 1;
        ctx.strokeRect(lx + 0.5, ly + 0.5, box.width - 1, box.height - 1);
        ctx.textAlign = "left";
        for (const row of legend.children) {
            const icon = row.children[0] as HTMLCanvasElement;
            const label = row.children[1] as HTMLElement;
            const ib = icon.getBoundingClientRect();
            const lb = label.getBoundingClientRect();
            ctx.drawImage(icon, ib.left - base.left, ib.top - base.top + top, ib.width, ib.height);
            ctx.fillStyle = "#000000";
            ctx.fillText(
                label.textContent ?? "",
                lb.left - base.left,
                lb.top - base.top + top + lb.height / 2,
            );
        }
    }
    return canvas;
}
