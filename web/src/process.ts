// SPDX-License-Identifier: GPL-3.0-or-later
// "Processus": the Poisson process behind the run on show, below the
// charts, as the presentation layer describes it (present/process.h,
// present/process_picture.h): its settings (the window length, the
// colours' p, "Écouter"), the time line of the arrivals, which paints only
// the layer's picture of it and zooms and pans by the layer's rules, the
// keyboard cursor's readout, the view's lines and its four small charts.
// During an animated run the line grows with the values drawn, and with
// "Écouter" on each arrival clicks; the lines and charts follow the run
// when it completes. This file only places, draws and listens.

import { element } from "./dom";
import { fontOf } from "./picture";
import type { Bridge, LinePicture, LineRange, ProcessData, ViewDescription } from "./bridge";
import { SmallChartView } from "./small_chart";
import { makeControl, ViewPanel } from "./views";
import { currentScale, onScaleChange } from "./projector";

const kArrival = "#000000";
const kColoured = "#e67800";
const kBorder = "#909090";
const kCursor = "#dbe9fb";
// "+" and "−", and a wheel notch of 120 (as the charts' 0.85 a notch).
const kKeyZoom = 1.25;
const kNotch = 0.85;
// Clicks a frame at most: beyond, a run at that pace is a hiss anyway.
const kMostClicks = 400;

// "Écouter": a short click at each time given, in seconds from now.
class Clicks {
    private context: AudioContext | null = null;
    private click: AudioBuffer | null = null;
    private sources: AudioBufferSourceNode[] = [];

    // On the person's press of "Écouter": a browser lets sound start only then.
    ready(): void {
        this.context ??= new AudioContext();
        void this.context.resume();
    }

    play(delays: number[]): void {
        const c = this.context;
        if (!c) return;
        if (!this.click) {
            // 3 ms of a decaying square wave.
            const n = Math.round(c.sampleRate * 0.003);
            this.click = c.createBuffer(1, n, c.sampleRate);
            const d = this.click.getChannelData(0);
            for (let i = 0; i < n; ++i) d[i] = (i % 8 < 4 ? 0.4 : -0.4) * (1 - i / n);
        }
        const now = c.currentTime + 0.02;
        for (const delay of delays.slice(0, kMostClicks)) {
            const source = c.createBufferSource();
            source.buffer = this.click;
            source.connect(c.destination);
            source.onended = () => {
                source.disconnect();
                this.sources = this.sources.filter((x) => x !== source);
            };
            source.start(now + delay);
            this.sources.push(source);
        }
    }

    stop(): void {
        for (const s of this.sources) {
            try {
                s.stop();
            } catch {
                // Already ended.
            }
            s.disconnect();
        }
        this.sources = [];
    }
}

export class ProcessPart {
    readonly panel: ViewPanel;
    readonly element: HTMLElement;
    readonly windowChoice: HTMLSelectElement;
    readonly thin: HTMLInputElement;
    readonly listen: HTMLButtonElement;
    readonly line: HTMLCanvasElement;
    private readonly lines = new Map<string, HTMLOutputElement>();
    private readonly charts: SmallChartView[] = [];
    private range: LineRange = { from: 0, to: 1 };
    private cursor = 0;
    private p = 0.5;
    // The picture the line shows (the tests read it).
    picture: LinePicture | null = null;
    private frame = 0;
    private windows = 0;
    private readonly clicks = new Clicks();
    private lastGrowth = 0;
    // During a live run the line shows the newest windows until the
    // person moves it elsewhere (back to the end, it follows again).
    private following = false;
    // Called when the settings change (the page's link follows them).
    onChange: () => void = () => {};

    constructor(private readonly bridge: Bridge, view: ViewDescription, decimal: string) {
        this.panel = new ViewPanel(view);
        this.element = this.panel.element;
        this.panel.canOpen = () => bridge.processWindows() > 0;
        // The line opens at once on the first windows; the lines and charts,
        // which take longer at a high λ, come after that frame.
        this.panel.onShow = () => {
            this.document.classList.add("process-open");
            this.range = bridge.lineInitial();
            this.cursor = 0;
            this.readout();
            this.windows = bridge.processWindows();
            this.following = bridge.animating();
            requestAnimationFrame(() => this.drawLine());
            setTimeout(() => this.refresh());
        };
        this.panel.onHide = () => {
            this.document.classList.remove("process-open");
            this.stopSound();
            for (const c of this.charts) c.destroy();
        };
        // The settings in the bar, before the close button.
        const controls: HTMLElement[] = [];
        let select: HTMLSelectElement | null = null;
        let input: HTMLInputElement | null = null;
        let toggle: HTMLButtonElement | null = null;
        for (const c of view.controls) {
            const { label, control } = makeControl(c);
            if (c.kind === "sound") {
                toggle = control as HTMLButtonElement;
                controls.push(control);
                continue;
            }
            const field = element("span", { class: "field" });
            if (label) field.append(label);
            field.append(control);
            controls.push(field);
            if (control instanceof HTMLSelectElement) select = control;
            else if (control instanceof HTMLInputElement) input = control;
        }
        this.windowChoice = select!;
        this.thin = input!;
        this.listen = toggle!;
        this.panel.addToBar(...controls);
        for (const c of [this.windowChoice, this.thin])
            c.addEventListener("change", () => {
                this.refresh();
                this.onChange();
            });
        this.thin.addEventListener("keydown", (e) => {
            if (e.key === "Enter") this.refresh();
        });
        this.listen.addEventListener("click", () => {
            const on = this.listen.getAttribute("aria-pressed") !== "true";
            this.listen.setAttribute("aria-pressed", String(on));
            if (on) this.clicks.ready();
            else this.clicks.stop();
        });
        // Escape turns the clicks off, and only that, wherever the focus is.
        addEventListener("keydown", (e) => {
            if (e.key === "Escape" && this.sounding()) {
                e.stopPropagation();
                this.stopSound();
            }
        }, true);

        for (const name of view.lines)
            this.lines.set(name, element("output", { id: name, class: "process-line",
                ...(name === "ProcessReadout" ? { "aria-live": "polite" } : {}) }));
        const line = (name: string) => this.lines.get(name)!;
        // The time line: one image, reached by the keyboard, whose cursor the readout reads.
        this.line = element("canvas", { id: "ProcessLine", role: "img", tabindex: "0",
            "aria-keyshortcuts": "ArrowLeft ArrowRight PageUp PageDown Home End + -" });
        const strip = element("div", { class: "process-strip" });
        strip.append(this.line);
        const chartRow = element("div", { class: "process-charts" });
        for (let i = 0; i < 4; ++i) {
            this.charts.push(new SmallChartView(decimal));
            chartRow.append(this.charts[i].element);
        }
        const text = element("div", { class: "process-text" });
        for (const name of ["ProcessSettings", "ProcessLoaded", "ProcessWindowsLine", "ProcessGapLine",
            "ProcessMeanGapLine", "ProcessColouredLine", "ProcessRestLine"])
            if (this.lines.has(name)) text.append(line(name));
        const body = element("div", { class: "process-body" });
        body.append(line("ProcessCaption"), strip, line("ProcessReadout"), chartRow, text);
        this.element.append(body);
        this.lineGestures();
        this.line.addEventListener("keydown", (e) => this.key(e));
        addEventListener("resize", () => this.redraw());
        onScaleChange(() => this.redraw());
    }

    private get document(): HTMLElement {
        return document.documentElement;
    }

    get shown(): boolean {
        return this.panel.shown;
    }

    show(): void {
        this.panel.show();
        this.drawLine();
    }

    hide(): void {
        this.panel.hide();
    }

    // The settings a link gives: the window length as its choice writes it, and p.
    setSettings(window: string | undefined, thin: string | undefined): void {
        const i = window === undefined ? -1 : [...this.windowChoice.options].findIndex((o) => o.text === window);
        if (i >= 0) this.windowChoice.selectedIndex = i;
        if (thin !== undefined) this.thin.value = thin;
        if (this.shown) this.refresh();
    }

    // The settings for the page's link: "fenetre" and "couleur".
    linkPairs(): [string, string][] {
        return [["fenetre", this.windowChoice.value], ["couleur", this.thin.value]];
    }

    // Another run is shown (completed, or the last one again after "Fin"):
    // the view, while open, follows it from its first windows.
    follow(): void {
        if (!this.shown) return;
        this.refresh();
        // A live run's end keeps showing its newest windows; another run
        // opens on its first.
        const n = this.bridge.processWindows();
        const span = this.range.to - this.range.from;
        this.range = this.following ? this.bridge.lineClamp({ from: n - span, to: n })
            : n === this.windows ? this.bridge.lineClamp(this.range) : this.bridge.lineInitial();
        this.following = false;
        this.windows = n;
        if (this.cursor > n) this.cursor = 0;
        this.readout();
        this.drawLine();
    }

    private readout(): void {
        this.lines.get("ProcessReadout")!.value = this.cursor > 0 ? this.bridge.windowReadout(this.cursor) : "";
    }

    // A frame of an animated run: the line grows with the values drawn so
    // far, showing the newest while it showed the end, and the new windows'
    // arrivals click when "Écouter" is on.
    grow(): void {
        if (!this.shown) return;
        const before = this.windows;
        const n = (this.windows = this.bridge.processWindows());
        if (n < before) {
            this.range = this.bridge.lineInitial();
            this.following = true;
        } else if (n > before && (this.following || this.range.to >= before - 1e-9)) {
            const span = this.range.to - this.range.from;
            this.range = this.bridge.lineClamp({ from: n - span, to: n });
        }
        this.drawLine();
        const now = performance.now();
        const interval = Math.min(1, (now - this.lastGrowth) / 1000);
        this.lastGrowth = now;
        if (this.listen.getAttribute("aria-pressed") === "true" && n > before && before > 0) {
            // The new windows' arrivals spread over the time a frame takes.
            const delays: number[] = [];
            for (let w = before + 1; w <= n && delays.length < kMostClicks; ++w)
                for (const t of this.bridge.windowArrivals(w, this.p).x)
                    delays.push(((t - before) / (n - before)) * interval);
            this.clicks.play(delays);
            this.document.dataset.clicking = "1";
        }
    }

    private sounding(): boolean {
        return this.listen.getAttribute("aria-pressed") === "true";
    }

    private stopSound(): void {
        this.listen.setAttribute("aria-pressed", "false");
        this.clicks.stop();
        delete this.document.dataset.clicking;
    }

    // The view again for the settings; a refused p says why and keeps the
    // last good view's lines and charts.
    refresh(): void {
        // An animated run's lines and charts wait for its end.
        if (!this.shown || this.bridge.animating()) return;
        const answer = this.bridge.process(this.windowChoice.value, this.thin.value);
        const thinLine = this.lines.get("ProcessSettings")!;
        if ("refusal" in answer) {
            this.thin.setAttribute("aria-invalid", "true");
            thinLine.value = answer.refusal;
            return;
        }
        this.thin.removeAttribute("aria-invalid");
        this.fill(answer);
    }

    private fill(d: ProcessData): void {
        this.p = d.thin;
        const set = (name: string, text: string) => {
            const e = this.lines.get(name);
            if (e) {
                e.value = text;
                e.hidden = text === "";
            }
        };
        set("ProcessCaption", d.caption);
        set("ProcessSettings", d.settingsLine);
        set("ProcessLoaded", d.loadedNote);
        set("ProcessWindowsLine", d.windowsLine);
        set("ProcessGapLine", d.gapLine);
        set("ProcessMeanGapLine", d.meanGapLine);
        set("ProcessColouredLine", d.colouredLine);
        set("ProcessRestLine", d.restLine);
        this.element.setAttribute("aria-description", d.description);
        d.charts.forEach((c, i) => this.charts[i]?.set(c));
        if (this.shown) this.redraw();
    }

    // The line and the charts at the boxes' sizes and the page's scale.
    redraw(): void {
        if (!this.shown) return;
        this.drawLine();
        for (const c of this.charts) c.draw();
    }

    // The next frame draws the line, once however many changes come before it.
    private later(): void {
        if (this.frame) return;
        this.frame = requestAnimationFrame(() => {
            this.frame = 0;
            this.drawLine();
        });
    }

    // Paints the layer's picture of the range: the cursor's window, the
    // borders, the arrivals as ticks or, dense, a bar a column, and each
    // window's count under it.
    drawLine(): void {
        if (!this.shown) return;
        const s = currentScale();
        const canvas = this.line;
        const width = Math.max(1, Math.floor(canvas.parentElement!.clientWidth));
        const height = Math.round(72 * s);
        const ratio = devicePixelRatio || 1;
        if (canvas.width !== Math.round(width * ratio) || canvas.height !== Math.round(height * ratio)) {
            canvas.width = Math.round(width * ratio);
            canvas.height = Math.round(height * ratio);
            canvas.style.width = `${width}px`;
            canvas.style.height = `${height}px`;
        }
        const p = (this.picture = this.bridge.linePicture(this.range, width, this.p));
        this.range = { from: p.from, to: p.to };
        const g = canvas.getContext("2d")!;
        g.setTransform(ratio, 0, 0, ratio, 0, 0);
        g.fillStyle = "#ffffff";
        g.fillRect(0, 0, width, height);
        const span = p.to - p.from;
        const x = (t: number) => ((t - p.from) / span) * width;
        const tickHeight = height - 20 * s;
        if (this.cursor > 0) {
            g.fillStyle = kCursor;
            g.fillRect(x(this.cursor - 1), 0, x(this.cursor) - x(this.cursor - 1), height);
        }
        g.fillStyle = kBorder;
        for (const b of p.borders) g.fillRect(Math.round(x(b)), 0, Math.max(1, s), height);
        if (p.dense) {
            g.fillStyle = kArrival;
            const top = Math.max(1, p.columnTop);
            p.columns.forEach((c, i) => {
                const h = (c / top) * tickHeight;
                if (c > 0) g.fillRect(i, tickHeight - h, 1, h);
            });
        } else {
            for (const colour of [kArrival, kColoured]) {
                g.fillStyle = colour;
                const mark = colour === kColoured ? 1 : 0;
                p.times.forEach((t, i) => {
                    if (p.coloured[i] === mark) g.fillRect(Math.round(x(t)), 4 * s, Math.max(1, s), tickHeight - 4 * s);
                });
            }
        }
        g.fillStyle = "#000000";
        g.font = fontOf(s);
        g.textAlign = "center";
        g.textBaseline = "middle";
        p.windows.forEach((w, i) => g.fillText(String(p.counts[i]), x(w - 0.5), height - 10 * s));
        canvas.setAttribute("aria-label", p.description);
    }

    // The range zoomed by factor (> 1 closer) about the pixel px of the line.
    zoomAt(px: number, factor: number): void {
        const at = this.range.from + (px / Math.max(1, this.line.clientWidth)) * (this.range.to - this.range.from);
        this.range = this.bridge.lineZoom(this.range, at, factor);
        this.following = false;
        this.later();
    }

    // The range moved by dx pixels, as the pointer dragging the arrivals.
    panBy(dx: number): void {
        const shift = (-dx / Math.max(1, this.line.clientWidth)) * (this.range.to - this.range.from);
        this.range = this.bridge.lineClamp({ from: this.range.from + shift, to: this.range.to + shift });
        this.following = false;
        this.later();
    }

    // The keys: + and − zoom about the cursor (or the middle), ←/→ move the
    // cursor a window, PageUp/PageDown a screen, Home/End to either end.
    private key(e: KeyboardEvent): void {
        const screen = Math.max(1, Math.floor(this.range.to - this.range.from));
        const steps: Record<string, number> = { ArrowLeft: -1, ArrowRight: 1, PageUp: -screen,
            PageDown: screen, Home: -Infinity, End: Infinity };
        if (e.key === "+" || e.key === "=" || e.key === "-" || e.key === "−") {
            e.preventDefault();
            const at = this.cursor > 0 ? this.cursor - 0.5 : (this.range.from + this.range.to) / 2;
            const factor = e.key === "+" || e.key === "=" ? kKeyZoom : 1 / kKeyZoom;
            this.following = false;
            this.range = this.bridge.lineZoom(this.range, at, factor);
            this.drawLine();
        } else if (e.key in steps) {
            e.preventDefault();
            const n = this.bridge.processWindows();
            let step = Math.max(-n, Math.min(n, steps[e.key]));
            this.following = false;
            // The first key puts the cursor on the first window shown; an
            // arrow goes no further.
            if (this.cursor === 0) {
                const first = this.bridge.lineStep(this.range, 0, 0);
                this.range = first.range;
                this.cursor = first.window;
                if (Math.abs(step) === 1) step = 0;
            }
            const moved = this.bridge.lineStep(this.range, this.cursor, step);
            this.range = moved.range;
            this.cursor = moved.window;
            this.readout();
            this.drawLine();
        }
    }

    // Wheel and pinch zoom, a drag pans; a finger's vertical swipe scrolls the page.
    private lineGestures(): void {
        const c = this.line;
        c.addEventListener("wheel", (e) => {
            e.preventDefault();
            this.zoomAt(e.offsetX, Math.pow(kNotch, e.deltaY / 120));
        }, { passive: false });
        const pointers = new Map<number, number>();
        let pinch = 0;
        c.addEventListener("pointerdown", (e) => {
            if (e.button !== 0) return;
            c.setPointerCapture(e.pointerId);
            pointers.set(e.pointerId, e.clientX);
            if (pointers.size === 2) {
                const [a, b] = [...pointers.values()];
                pinch = Math.abs(a - b);
            }
        });
        c.addEventListener("pointermove", (e) => {
            const last = pointers.get(e.pointerId);
            if (last === undefined) return;
            if (pointers.size === 2) {
                const [a0, b0] = [...pointers.values()];
                pointers.set(e.pointerId, e.clientX);
                const [a, b] = [...pointers.values()];
                this.panBy((a + b - a0 - b0) / 2);
                const d = Math.abs(a - b);
                if (pinch > 0 && d > 0) this.zoomAt((a + b) / 2 - c.getBoundingClientRect().left, d / pinch);
                pinch = d;
                return;
            }
            this.panBy(e.clientX - last);
            pointers.set(e.pointerId, e.clientX);
        });
        const up = (e: PointerEvent) => {
            pointers.delete(e.pointerId);
            pinch = 0;
        };
        c.addEventListener("pointerup", up);
        c.addEventListener("pointercancel", up);
        c.style.touchAction = "pan-y";
    }
}
