// SPDX-License-Identifier: GPL-3.0-or-later
// The charts read from the keyboard, and what a screen reader hears of the
// page besides its controls. A chart that has the focus shows a cursor, a
// vertical line that the arrow keys move value by value (Chart2) or draw by
// draw (Chart1), Page Up and Page Down by a tenth of the span, Home and End
// to its ends; it shows the tip a hover shows there, and a polite live
// region (ChartReadout) says its words. "+" and "−" zoom about it, Escape
// takes it away. Each chart's description follows what it shows; the end of
// a run is announced; an animated run's progress shows at the right of
// Chart1's title, and the space bar pauses and resumes it.

import { Chart } from "./charts";
import { element } from "./dom";
import { Form } from "./form";
import { CursorKey, Bridge, Shown } from "./bridge";

const kCursorKeys: Record<string, CursorKey> = {
    ArrowLeft: CursorKey.Previous,
    ArrowRight: CursorKey.Next,
    PageUp: CursorKey.PageBack,
    PageDown: CursorKey.PageForward,
    Home: CursorKey.First,
    End: CursorKey.Last,
};
const kZoomKeys: Record<string, boolean> = { "+": true, "=": true, "-": false, "−": false };

// A text a screen reader hears without seeing it.
function offscreen(id: string, live: "polite" | "off"): HTMLElement {
    const e = element("div", { id, class: "offscreen", "aria-live": live, "aria-atomic": "true" });
    document.body.append(e);
    return e;
}

class ChartCursor {
    private at: number | null = null;
    private readonly line: HTMLElement;

    constructor(
        private readonly chart: Chart,
        private readonly bridge: Bridge,
        private readonly readout: HTMLElement,
        // The cursor stays this far inside the view when it walks out of it:
        // the layer's frame margin.
        private readonly followMargin: number,
    ) {
        this.line = element("div", { class: "cursor", "aria-hidden": "true" });
        const s = this.line.style;
        s.position = "absolute";
        s.top = s.bottom = "0";
        s.width = "0";
        s.borderLeft = "1px dashed #000000";
        s.pointerEvents = "none";
        this.line.hidden = true;
        chart.u.over.append(this.line);
        // The line follows a zoom, a pan and a new frame.
        (chart.u.hooks.draw ??= []).push(() => this.place());
        const figure = chart.figure;
        figure.addEventListener("keydown", (e) => this.key(e));
        // Reached from the keyboard, the chart shows its cursor; a click that
        // focuses it to drag it does not.
        figure.addEventListener("focus", () => {
            if (!figure.matches(":focus-visible")) return;
            if (this.at === null) this.move(CursorKey.First);
            else this.show();
        });
        figure.addEventListener("blur", () => chart.hideTip());
    }

    // Where the cursor may stand: Chart1's draws, Chart2's plot window (the
    // values so far while an animated run shows them); none on an empty chart.
    private span(): { low: number; high: number } | null {
        if (!this.chart.hasPoints()) return null;
        const x = this.chart.current().x;
        if (this.chart.kind === "tally" && !this.bridge.animating()) return this.bridge.bounds();
        return x.length > 0 ? { low: Math.round(x[0]), high: Math.round(x[x.length - 1]) } : null;
    }

    // The point's height at the cursor: the draw's value, or the tally's count.
    private height(key: number): number {
        const { x, ys } = this.chart.current();
        const i = x.indexOf(key);
        const y = ys.find((s) => s && s.length > i);
        return i >= 0 && y ? y[i] : 0;
    }

    private key(e: KeyboardEvent): void {
        if (e.ctrlKey || e.altKey || e.metaKey) return;
        const move = kCursorKeys[e.key];
        if (move !== undefined) {
            e.preventDefault();
            this.move(move);
        } else if (e.key in kZoomKeys) {
            e.preventDefault();
            this.zoom(kZoomKeys[e.key]);
        } else if (e.key === "Escape" && this.at !== null) {
            // Escape leaves the cursor, and only that.
            e.preventDefault();
            e.stopPropagation();
            this.clear();
        }
    }

    private move(key: CursorKey): void {
        const span = this.span();
        if (!span) {
            this.clear();
            return;
        }
        const at = this.bridge.movedCursor(span, this.at, key);
        this.at = at;
        // The view follows the cursor, keeping its span.
        const { x, y } = this.chart.ranges();
        const width = x.max - x.min;
        const margin = this.followMargin;
        if (at - margin < x.min)
            this.chart.setRanges({ min: at - margin, max: at - margin + width }, y);
        else if (at + margin > x.max)
            this.chart.setRanges({ min: at + margin - width, max: at + margin }, y);
        this.show();
    }

    // "+" and "−": both axes about the cursor's point, or the view's middle
    // without a cursor; Chart2's counts keep their foot at 0.
    private zoom(zoomIn: boolean): void {
        const axes = this.chart.ranges();
        const key = this.at ?? (axes.x.min + axes.x.max) / 2;
        const height = this.at !== null ? this.height(this.at) : (axes.y.min + axes.y.max) / 2;
        const r = this.bridge.keyZoom(this.chart.kind, zoomIn, axes, key, height);
        this.chart.setRanges(r.x, r.y);
        if (this.at !== null) this.show();
    }

    // Takes the cursor away: Escape, or the chart emptied or replaced.
    clear(): void {
        if (this.at === null) return;
        this.at = null;
        this.line.hidden = true;
        this.chart.hideTip();
        this.readout.textContent = "";
    }

    private place(): void {
        if (this.at === null) return;
        const left = this.chart.u.valToPos(this.at, "x");
        this.line.hidden = !(left >= 0 && left <= this.chart.u.over.clientWidth);
        this.line.style.left = `${left}px`;
    }

    private show(): void {
        if (this.at === null) return;
        this.place();
        const u = this.chart.u;
        const rect = u.over.getBoundingClientRect();
        const within = (v: number, high: number) => Math.min(Math.max(v, 0), high);
        const left = within(u.valToPos(this.at, "x"), rect.width);
        const top = within(u.valToPos(this.height(this.at), "y"), rect.height);
        this.chart.showTipText(this.chart.onTip?.(this.at) ?? "", rect.left + left, rect.top + top);
        this.readout.textContent = this.chart.kind === "values"
            ? this.bridge.valueReadout(this.at)
            : this.bridge.tallyReadout(this.at);
    }
}

// Gives the charts their cursors and descriptions, the page its run-end
// announcement, live count and space bar; returns what follows each step of
// a run (PageRun's onShown).
export function allowReading(bridge: Bridge, form: Form): (s: Shown) => void {
    const readout = offscreen("ChartReadout", "polite");
    const runEnd = offscreen("RunAnnouncement", "polite");
    const charts = [form.values, form.tally];
    const cursors = charts.map((c) => new ChartCursor(c, bridge, readout, form.table.frameMargin));

    const descriptions = charts.map((chart) => {
        const d = element("div", { id: `${chart.figure.id}Description`, hidden: "" });
        chart.figure.append(d);
        chart.figure.setAttribute("aria-describedby", d.id);
        return d;
    });
    const describe = () => charts.forEach((chart, i) => {
        descriptions[i].textContent =
            bridge.chartDescription(chart.kind, chart.hasPoints(), form.fitLine.value);
    });
    describe();

    // On the right of Chart1's title line, over it: the title stays the
    // chart's name. It changes every frame, so it is not announced.
    const a = form.table.animation.liveCount;
    const count = element("output", { id: a.name, "aria-live": "off", "aria-label": a.accessibleName });
    count.style.alignSelf = "flex-end";
    count.style.marginTop = "-16px";
    count.style.display = "none";
    form.values.figure.querySelector(".title")!.after(count);
    const showCount = (running: boolean) => {
        count.style.display = running ? "" : "none";
        count.value = running ? bridge.liveCount() : "";
    };

    // The space bar pauses and resumes an animated run, as "Pause" does,
    // unless a control that takes the space has the focus.
    document.addEventListener("keydown", (e) => {
        if (e.key !== " " || e.ctrlKey || e.altKey || e.metaKey || e.repeat || form.pause.disabled) return;
        const at = e.target instanceof Element ? e.target : null;
        if (at?.closest("input, textarea, select, button, a[href], [contenteditable]")) return;
        e.preventDefault();
        form.pause.click();
    });

    return (s: Shown) => {
        if (s.clear) cursors.forEach((c) => c.clear());
        if (s.clear || s.values || s.tally) describe();
        if (s.live) showCount(s.live.running);
        else if (s.frame) count.value = bridge.liveCount();
        if (s.trace) runEnd.textContent = bridge.runEndAnnouncement();
    };
}
