// SPDX-License-Identifier: GPL-3.0-or-later
// The urn of the completed run, below the tally chart, as the presentation
// layer describes it (bridge.urn): a uPlot bar chart of the slots each
// value holds against its share 64000·P(X = k), the urn's figures and why a
// value has the slots it has. "Fermer l'urne" or Escape inside it closes it.
// This file only places and draws.

import uPlot from "uplot";
import { fontOf } from "./picture";
import { Bridge, UrnData, ViewDescription } from "./bridge";
import { ViewPanel } from "./views";
import { currentScale, onScaleChange } from "./projector";

// "#rrggbb" moved share of the way to white: an opaque fill under the line,
// which a picture copied off the canvas keeps as shown.
function towardsWhite(hex: string, share: number): string {
    const channel = (i: number) => {
        const c = parseInt(hex.slice(1 + 2 * i, 3 + 2 * i), 16);
        return Math.round(c + (255 - c) * share).toString(16).padStart(2, "0");
    };
    return `#${channel(0)}${channel(1)}${channel(2)}`;
}

export class UrnPart {
    readonly panel: ViewPanel;
    readonly element: HTMLElement;
    private readonly caption: HTMLElement;
    private readonly figure: HTMLElement;
    private readonly plotBox: HTMLElement;
    private readonly figures: HTMLElement;
    private readonly why: HTMLElement;
    private chart: uPlot | null = null;
    private data: UrnData;

    constructor(private readonly bridge: Bridge, view: ViewDescription) {
        const d = (this.data = bridge.urn());
        this.panel = new ViewPanel(view);
        this.element = this.panel.element;
        this.panel.canOpen = () => bridge.hasUrn();
        this.panel.onShow = () => {
            this.data = this.bridge.urn();
            this.fill();
        };
        this.panel.onHide = () => {
            this.chart?.destroy();
            this.chart = null;
        };

        this.caption = document.createElement("p");
        this.caption.id = "UrnCaption";
        this.caption.className = "note";
        // The chart is one image for a screen reader, reached by the keyboard,
        // its description the layer's.
        this.figure = document.createElement("div");
        this.figure.id = "UrnChart";
        this.figure.className = "urn-chart";
        this.figure.tabIndex = 0;
        this.figure.setAttribute("role", "img");
        this.figure.setAttribute("aria-label", d.chartTitle);
        const title = document.createElement("div");
        title.className = "title";
        title.textContent = d.chartTitle;
        // The legend, one swatch a series, beside the title.
        const legend = document.createElement("div");
        legend.className = "urn-legend";
        legend.setAttribute("aria-hidden", "true");
        for (const [name, colour, kind] of [[d.slotsName, d.slotsColour, "bar"],
            [d.shareName, d.shareColour, "line"]] as const) {
            const item = document.createElement("span");
            const swatch = document.createElement("span");
            swatch.className = `swatch ${kind}`;
            swatch.style.setProperty("--colour", colour);
            item.append(swatch, name);
            legend.append(item);
        }
        this.plotBox = document.createElement("div");
        this.plotBox.className = "plot";
        this.figure.append(title, legend, this.plotBox);
        const text = document.createElement("div");
        text.className = "text";
        this.figures = document.createElement("ul");
        this.figures.id = "UrnFigures";
        this.why = document.createElement("p");
        this.why.id = "UrnWhy";
        text.append(this.figures, this.why);
        const body = document.createElement("div");
        body.className = "body";
        body.append(this.figure, text);
        this.element.append(this.caption, body);
        addEventListener("resize", () => {
            if (this.shown) this.draw();
        });
        // "Projecteur" on or off: the chart's texts and strokes at the new scale.
        onScaleChange(() => {
            if (this.shown) this.draw();
        });
        this.fill();
    }

    get shown(): boolean {
        return !this.element.hidden;
    }

    // Shows the urn of the completed run, and moves to it.
    show(): void {
        this.panel.show();
        this.draw();
    }

    hide(): void {
        this.panel.hide();
    }

    // A run has completed or the page went back to the last one: the urn,
    // while shown, follows it.
    follow(): void {
        if (!this.shown) return;
        this.data = this.bridge.urn();
        this.fill();
        this.draw();
    }

    // The tally chart makes room for the part while it shows (the style sheet).
    private fill(): void {
        const d = this.data;
        this.caption.textContent = d.caption;
        this.caption.hidden = d.caption === "";
        this.figures.replaceChildren(...d.figures.map((line) => {
            const li = document.createElement("li");
            li.textContent = line;
            return li;
        }));
        this.why.textContent = d.why;
        this.figure.setAttribute("aria-description", d.description);
        this.figure.title = d.description;
    }

    // The chart at the box's size and the page's scale: bars of slots, the
    // shares as a line, with markers while they stay apart.
    private draw(): void {
        this.chart?.destroy();
        this.chart = null;
        const d = this.data;
        const width = Math.floor(this.plotBox.clientWidth);
        const height = Math.floor(this.plotBox.clientHeight);
        if (width < 50 || height < 50) return;
        const s = currentScale();
        const font = fontOf(s);
        const top = Math.max(1, ...d.slots, ...d.shares) * 1.05;
        const low = d.values.length > 0 ? d.values[0] - 0.5 : 0;
        const high = d.values.length > 0 ? d.values[d.values.length - 1] + 0.5 : 1;
        const axis = (label: string): uPlot.Axis => ({
            font, labelFont: font, label, stroke: "#000000", labelSize: 16 * s,
            // uPlot's own room for the ticks' texts, at the scale.
            size: 50 * s, gap: 5 * s,
            grid: { show: true, stroke: "#e0e0e0", width: s },
            ticks: { show: true, stroke: "#000000", width: s, size: 4 * s },
            // Whole numbers without a group separator, as the charts above write them.
            values: (_u, splits) => splits.map((v) => String(Math.round(v))),
        });
        // Outlined bars and markers while they stay apart; a wide urn's bars
        // are their fill alone, under the shares' line.
        const few = d.values.length <= 120;
        const options: uPlot.Options = {
            width, height,
            legend: { show: false },
            cursor: { show: false },
            scales: {
                x: { time: false, auto: false, range: () => [low, high] },
                y: { auto: false, range: () => [0, top] },
            },
            axes: [axis(d.valueAxis), axis(d.slotsAxis)],
            series: [
                {},
                {
                    stroke: d.slotsColour, fill: towardsWhite(d.slotsColour, 0.56), width: few ? s : 0,
                    paths: uPlot.paths.bars!({ size: [0.8, Infinity], align: 0 }),
                    points: { show: false },
                },
                {
                    stroke: d.shareColour, width: 1.5 * s,
                    points: { show: few, size: 5 * s, fill: d.shareColour },
                },
            ],
        };
        this.chart = new uPlot(options, [d.values, d.slots, d.shares], this.plotBox);
    }
}
