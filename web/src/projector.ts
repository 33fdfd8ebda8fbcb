// SPDX-License-Identifier: GPL-3.0-or-later
// "Projecteur": a toggle button right of the language box, beyond the design
// width so that no control of the form moves. On, the designed layout grows
// by one factor, the style sheet's --s: the control strip keeps its design
// at that scale, and so do the panels, the table, the urn, the help, the
// menus and the tips, each of whose sizes the style sheet writes times --s;
// the charts, below the strip, draw their fonts, axes, strokes, markers and
// legend at the same scale and take the rest of the viewport, and so does
// the urn's chart (onScaleChange). The flowing layout (narrow or touch
// screens) stays at 1. The choice is kept for the next visit; a link with
// projecteur=1 after its # turns it on.

import { Chart } from "./charts";
import { element, place } from "./dom";
import { designedStripOffset, onLayoutChange } from "./form";
import { PageTexts } from "./bridge";

// The page's scale now, and who draws at it besides the two charts.
let pageScale = 1;
const scaleListeners: ((scale: number) => void)[] = [];
export function currentScale(): number {
    return pageScale;
}
export function onScaleChange(listener: (scale: number) => void): void {
    scaleListeners.push(listener);
}

const kStored = "velmarine-projecteur";

// The strip's share of the viewport's height at most, so that the charts
// keep most of it on a screen wider than it is high.
const kStripShare = 0.3;

function stored(): boolean {
    try {
        return localStorage.getItem(kStored) === "1";
    } catch {
        return false;  // no storage (a private window, a file's page in some browsers)
    }
}

function store(on: boolean): void {
    try {
        localStorage.setItem(kStored, on ? "1" : "0");
    } catch {
        // The choice then lasts as long as the page.
    }
}

export class Projector {
    readonly button: HTMLButtonElement;
    private on: boolean;
    private scale = 1;
    // The strip's width with the button, and its height (the charts' top).
    private readonly stripWidth: number;

    // linkAsks: the address asks for the projector, as the layer reads it
    // (projecteur=1 or oui).
    constructor(texts: PageTexts["projectorChoice"], controls: HTMLElement,
        private readonly stripHeight: () => number, private readonly charts: Chart[], linkAsks: boolean) {
        this.on = linkAsks || stored();
        this.stripWidth = designedStripOffset().left + texts.left + texts.width + 4;
        this.button = element("button", { id: texts.name, type: "button", title: texts.tip,
            "aria-pressed": String(this.on) }, texts.label);
        place(this.button, texts.left, texts.top, texts.width, texts.height);
        const field = element("div", { class: "field" });
        field.append(this.button);
        controls.append(field);
        this.button.addEventListener("click", () => {
            this.on = !this.on;
            store(this.on);
            this.button.setAttribute("aria-pressed", String(this.on));
            this.apply();
        });
        // While a window's edge is dragged, once a frame.
        let pending = false;
        addEventListener("resize", () => {
            if (pending) return;
            pending = true;
            requestAnimationFrame(() => {
                pending = false;
                this.apply();
            });
        });
        onLayoutChange(() => this.apply());
        this.apply();
    }

    get shown(): boolean {
        return this.on;
    }

    // The scale for the viewport: the strip as wide as the viewport, at most
    // its share of the height; none narrower than the strip, where the
    // controls keep their designed sizes, nor where they flow.
    private scaleFor(): number {
        if (!this.on || !document.documentElement.classList.contains("wide")) return 1;
        const height = designedStripOffset().top + this.stripHeight();
        const s = Math.min(innerWidth / this.stripWidth, (innerHeight * kStripShare) / height);
        return Math.max(1, Math.floor(s * 100) / 100);
    }

    private apply(): void {
        const root = document.documentElement;
        // Narrower than the strip with the button, the button goes to the
        // right end of Chart2's title line, where its title leaves room.
        root.classList.toggle("projector-tucked", innerWidth < this.stripWidth);
        const s = this.scaleFor();
        root.classList.toggle("projector", s > 1);
        root.style.setProperty("--s", String(s));
        if (s === this.scale) return;
        this.scale = pageScale = s;
        for (const chart of this.charts) chart.restyle(s);
        for (const listener of scaleListeners) listener(s);
    }
}
