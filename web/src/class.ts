// SPDX-License-Identifier: GPL-3.0-or-later
// "Classe": a class drawn together with no server, below the charts, as the
// presentation layer describes it (present/class_view.h). The code and the
// number of pupils give every pupil's run, which the module draws a few
// pupils at a time between the page's frames, the progress shown; then the
// view's lines, its three small charts and the pupils' rows. A row, or a
// pupil's number, opens that pupil's own run in the form with their seed,
// and while it is on show the view's caption and means line give the
// pupil's words and interval. "Lien de la classe" copies the class's link,
// which a QR code shows for the phones of the room. This file only places,
// draws and listens.

import { element } from "./dom";
import type { Bridge, ClassData, RunLink, ViewDescription } from "./bridge";
import { copyText } from "./menu";
import { codeSide, paintCode } from "./qr";
import { SmallChartView } from "./small_chart";
import { attempt, StatusLine } from "./status";
import { makeControl, ViewPanel } from "./views";
import { onScaleChange } from "./projector";

// About this many values a step of the draw, and steps until a frame's
// worth of time has gone, before the page gets the browser back.
const kStepValues = 1e6;
const kFrameMs = 12;

// What the view needs of the page: the form's λ and N, a pupil's run put
// into the form and performed, the class link's address.
export interface ClassHost {
    lambdaAndN: () => { lambda: number; n: number };
    runPupil: (seed: number, lambda: number, n: number) => Promise<void>;
    addressOf: (fragment: string) => string;
    status: StatusLine;
    copyFailed: string;
    copied: string;
}

export class ClassPart {
    readonly panel: ViewPanel;
    readonly element: HTMLElement;
    readonly code: HTMLInputElement;
    readonly pupils: HTMLInputElement;
    readonly pupilNumber: HTMLInputElement;
    readonly interval: HTMLSelectElement;
    readonly drawButton: HTMLButtonElement;
    readonly linkButton: HTMLButtonElement;
    readonly rows: HTMLTableElement;
    private readonly qr: HTMLCanvasElement;
    private readonly body: HTMLElement;
    private readonly lines = new Map<string, HTMLOutputElement>();
    private readonly charts: SmallChartView[] = [];
    private view: ClassData | null = null;
    // The pupil whose run the form was asked to show.
    private pupil: { code: string; pupil: number } | null = null;
    private generation = 0;
    // Called when what the link holds changes.
    onChange: () => void = () => {};
    // The time the last class took from "Tirer la classe" to its view (ms), for the benchmark.
    lastDrawMs = 0;
    // The longest the page was held by one batch of steps (ms), for the benchmark.
    longestStepMs = 0;
    // Whether a class is being drawn.
    drawing = false;

    constructor(private readonly bridge: Bridge, view: ViewDescription, decimal: string,
        private readonly host: ClassHost) {
        this.panel = new ViewPanel(view);
        this.element = this.panel.element;
        this.panel.onShow = () => {
            document.documentElement.classList.add("class-open");
            setTimeout(() => this.redraw());
        };
        this.panel.onHide = () => {
            document.documentElement.classList.remove("class-open");
            for (const c of this.charts) c.destroy();
        };
        const fields: HTMLElement[] = [];
        const controls = new Map<string, HTMLElement>();
        for (const c of view.controls) {
            const { label, control } = makeControl(c);
            controls.set(c.name, control);
            if (c.kind === "button" || c.kind === "link") {
                fields.push(control);
                continue;
            }
            const field = element("span", { class: "field" });
            if (label) field.append(label);
            field.append(control);
            fields.push(field);
        }
        this.code = controls.get("ClassCode") as HTMLInputElement;
        this.code.setAttribute("autocapitalize", "characters");
        this.pupils = controls.get("ClassPupils") as HTMLInputElement;
        this.pupilNumber = controls.get("PupilNumber") as HTMLInputElement;
        this.interval = controls.get("ClassInterval") as HTMLSelectElement;
        this.drawButton = controls.get("ClassDraw") as HTMLButtonElement;
        this.linkButton = controls.get("ClassLink") as HTMLButtonElement;
        this.panel.addToBar(...fields);

        for (const name of view.lines)
            this.lines.set(name, element("output", { id: name, class: "class-line",
                ...(name === "ClassProgress" || name === "ClassError" ? { "aria-live": "polite" } : {}) }));
        const line = (name: string) => this.lines.get(name)!;
        for (const name of view.lines) line(name).hidden = true;

        this.drawButton.addEventListener("click", () => void this.draw());
        for (const input of [this.code, this.pupils, this.pupilNumber])
            input.addEventListener("keydown", (e) => {
                if (e.key === "Enter") void this.draw();
            });
        this.interval.addEventListener("change", () => {
            // The same draw, the other interval.
            if (!this.drawing && this.view) this.fill(this.bridge.classView(this.wald)!);
            this.onChange();
        });
        this.linkButton.addEventListener("click", () => {
            const link = this.classLink();
            void attempt(host.status, host.copyFailed, () => {
                if (link !== "") return copyText(link);
            }, host.copied);
        });

        const chartRow = element("div", { class: "class-charts" });
        for (let i = 0; i < 3; ++i) {
            this.charts.push(new SmallChartView(decimal));
            chartRow.append(this.charts[i].element);
        }
        this.rows = element("table", { id: "ClassRows", class: "class-rows" });
        const scroll = element("div", { class: "class-scroll" });
        scroll.append(this.rows);
        this.qr = element("canvas", { id: "ClassQr", role: "img" });
        const text = element("div", { class: "class-text" });
        text.append(...view.lines.map(line));
        const main = element("div", { class: "class-main" });
        main.append(text, chartRow, scroll);
        // The code beside the rest, as high as the part leaves it; under the
        // lines on a narrow screen.
        this.body = element("div", { class: "class-body" });
        this.body.append(main, this.qr);
        this.element.append(this.body);
        this.rows.addEventListener("click", (e) => this.activate(e.target as HTMLElement));
        this.rows.addEventListener("keydown", (e) => {
            if (e.key === "Enter" || e.key === " ") {
                e.preventDefault();
                this.activate(e.target as HTMLElement);
            } else if (e.key === "ArrowDown" || e.key === "ArrowUp") {
                const row = (e.target as HTMLElement).closest("tr");
                const next = e.key === "ArrowDown" ? row?.nextElementSibling : row?.previousElementSibling;
                if (next instanceof HTMLElement && next.tabIndex >= 0) {
                    e.preventDefault();
                    next.focus();
                }
            }
        });
        addEventListener("resize", () => this.redraw());
        onScaleChange(() => this.redraw());
        this.showQr();
    }

    get shown(): boolean {
        return this.panel.shown;
    }

    private get wald(): boolean {
        return this.interval.selectedIndex === 1;
    }

    private set(name: string, text: string): void {
        const e = this.lines.get(name);
        if (!e) return;
        e.value = text;
        e.hidden = text === "";
    }

    // "Tirer la classe": with a pupil's number, that pupil's own run; else
    // the class, drawn in steps. A refusal says why and leaves the rest.
    async draw(): Promise<void> {
        const { lambda, n } = this.host.lambdaAndN();
        if (this.pupilNumber.value.trim() !== "") {
            const refusal = this.bridge.pupilRefusal(this.code.value, this.pupilNumber.value);
            if (this.refused(refusal)) return;
            const seed = this.bridge.pupilSeed(this.code.value, this.pupilNumber.value);
            this.pupil = { code: this.code.value.trim().toUpperCase(), pupil: Number(this.pupilNumber.value.trim()) };
            await this.host.runPupil(seed, lambda, n);
            return;
        }
        const refusal = this.bridge.classStart(this.code.value, this.pupils.value, lambda, n);
        if (this.refused(refusal)) return;
        const token = ++this.generation;
        this.drawing = true;
        const started = performance.now();
        const total = Number(this.pupils.value.trim());
        this.longestStepMs = 0;
        document.documentElement.dataset.classDrawing = "1";
        await new Promise<void>((resolve) => {
            const step = () => {
                if (token !== this.generation) return resolve();
                const t = performance.now();
                let drawn = 0;
                do drawn = this.bridge.classStep(kStepValues);
                while (drawn < total && performance.now() - t < kFrameMs);
                this.set("ClassProgress", this.bridge.classProgress());
                this.longestStepMs = Math.max(this.longestStepMs, performance.now() - t);
                if (drawn < total) setTimeout(step);
                else resolve();
            };
            step();
        });
        // The last count painted before the view, which takes a while to make.
        await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
        if (token !== this.generation) return;
        this.drawing = false;
        delete document.documentElement.dataset.classDrawing;
        this.fill(this.bridge.classView(this.wald)!);
        this.lastDrawMs = performance.now() - started;
        this.onChange();
    }

    // A refusal in the error line, the code or count marked; "" clears them.
    private refused(refusal: string): boolean {
        this.set("ClassError", refusal);
        for (const input of [this.code, this.pupils, this.pupilNumber]) input.removeAttribute("aria-invalid");
        if (refusal === "") return false;
        const [label] = refusal.split(" : ");
        const input = [this.code, this.pupils, this.pupilNumber].find((i) =>
            this.element.querySelector(`label[for="${i.id}"]`)?.textContent === label);
        input?.setAttribute("aria-invalid", "true");
        return true;
    }

    private fill(d: ClassData): void {
        this.view = d;
        this.set("ClassProgress", d.progressLine);
        this.set("ClassCoverageLine", d.coverageLine);
        this.set("ClassFitLine", d.fitLine);
        this.element.setAttribute("aria-description", d.description);
        d.charts.forEach((c, i) => this.charts[i]?.set(c));
        const header = element("tr");
        header.append(...this.bridge.classHeader().map((h) => element("th", { scope: "col" }, h)));
        const head = element("thead");
        head.append(header);
        const body = element("tbody");
        for (const r of d.rows) {
            const tr = element("tr", { tabindex: "0", "data-pupil": String(r.pupil), "data-seed": String(r.seed),
                ...(r.holds ? {} : { class: "misses" }) });
            tr.append(...r.cells.map((c) => element("td", {}, c)));
            body.append(tr);
        }
        this.rows.replaceChildren(head, body);
        this.follow();
        this.showQr();
        this.redraw();
    }

    // A row activated: that pupil's run in the form, with their seed.
    private activate(target: HTMLElement): void {
        const tr = target.closest("tbody tr");
        if (!(tr instanceof HTMLElement) || !this.view) return;
        const pupil = Number(tr.dataset.pupil);
        this.pupil = { code: this.view.code, pupil };
        void this.host.runPupil(Number(tr.dataset.seed), this.view.lambda, this.view.n);
    }

    // The run on show changed: while it is the pupil's, the caption and the
    // means line are theirs; else the class's again.
    follow(): void {
        const lines = this.pupil ? this.bridge.pupilLines(this.pupil.code, this.pupil.pupil) : null;
        if (lines && lines.caption === "") this.pupil = null;
        this.set("ClassCaption", lines?.caption || (this.view?.caption ?? ""));
        this.set("ClassMeansLine", lines?.intervalLine || (this.view?.meansLine ?? ""));
        for (const tr of this.rows.querySelectorAll("tbody tr"))
            tr.toggleAttribute("aria-current", this.pupil !== null && this.view !== null &&
                this.pupil.code === this.view.code && (tr as HTMLElement).dataset.pupil === String(this.pupil.pupil));
    }

    // The class link: its code, its pupils, λ and N, and Wald's interval when chosen.
    classLink(): string {
        const d = this.view;
        if (!d) return "";
        const pairs: [string, string][] = [["classe", d.code], ["eleves", String(d.pupils)],
            ["lambda", String(d.lambda)], ["n", String(d.n)]];
        if (this.wald) pairs.push(["intervalle", "wald"]);
        return this.host.addressOf(pairs.map(([k, v]) => `${k}=${encodeURIComponent(v)}`).join("&"));
    }

    private showQr(): void {
        const link = this.classLink();
        this.linkButton.disabled = link === "";
        this.qr.setAttribute("aria-label", link);
        this.drawQr();
    }

    // The class link's code, as large as a code is shown, beside the lines.
    private drawQr(): void {
        const link = this.classLink();
        const wide = document.documentElement.classList.contains("wide");
        const room = wide ? Math.min(this.body.clientHeight - 8, this.body.clientWidth / 3)
            : this.body.clientWidth - 8;
        this.qr.hidden = !this.shown || link === "" || !paintCode(this.qr, link, codeSide(), Math.max(0, room));
    }

    // The pairs the page's address holds for the view while it is open, and
    // for a pupil's run on show.
    linkPairs(): [string, string][] {
        const pairs = this.pupilPairs();
        if (this.view) {
            if (!pairs.length) pairs.push(["classe", this.view.code]);
            pairs.push(["eleves", String(this.view.pupils)]);
        }
        if (this.wald) pairs.push(["intervalle", "wald"]);
        return pairs;
    }
    pupilPairs(): [string, string][] {
        return this.pupil ? [["classe", this.pupil.code], ["eleve", String(this.pupil.pupil)]] : [];
    }

    // A link with a class: its code, count and interval in the view, opened;
    // a pupil's (whose run the link has drawn with their seed) their words
    // and interval, else the class drawn.
    async fromLink(link: RunLink): Promise<void> {
        if (link.classe !== undefined) this.code.value = link.classe;
        if (link.eleves !== undefined) this.pupils.value = String(link.eleves);
        if (link.intervalle !== undefined) this.interval.selectedIndex = link.intervalle === "wald" ? 1 : 0;
        this.pupilNumber.value = link.eleve !== undefined ? String(link.eleve) : "";
        this.panel.show();
        if (link.classe === undefined) return;
        if (link.eleve !== undefined) {
            this.pupil = { code: link.classe, pupil: link.eleve };
            this.follow();
            this.onChange();
        } else {
            await this.draw();
        }
    }

    redraw(): void {
        if (!this.shown) return;
        for (const c of this.charts) c.draw();
        this.drawQr();
    }
}
