// SPDX-License-Identifier: GPL-3.0-or-later
// The link of the lesson on screen as a QR code, below the charts, for the
// phones of a class to scan off the board: "Afficher le code QR" in either
// chart's menu shows the address "Copier le lien" copies, encoded as the
// command line encodes it (present/qr.h: its bytes in byte mode, at the
// medium level, never raised, by the same generator, so that the same link
// gives the same modules), drawn on a canvas of whole device pixels a module
// with its quiet zone, and the address written under it. A link that cannot
// be made, or is too long for a code, shows the layer's line instead. While
// shown it follows the lesson on screen. This file only encodes and draws.

import qrcodegen from "nayuki-qr-code-generator";

import { Bridge, ViewDescription } from "./bridge";
import { element } from "./dom";
import { currentScale, onScaleChange } from "./projector";
import { ViewPanel } from "./views";

// The light modules around the code on every side (kQrQuietZone).
const kQuietZone = 4;
// The code's side with its quiet zone, in CSS pixels at the page's scale 1
// (at least 300 on a 1920×1080 screen), where the panel has the room.
const kSide = 320;

// The modules of text, row by row, or null when it is too long for a code.
function modulesOf(text: string): { size: number; dark: (x: number, y: number) => boolean } | null {
    const bytes = [...new TextEncoder().encode(text)];
    try {
        const code = qrcodegen.QrCode.encodeSegments([qrcodegen.QrSegment.makeBytes(bytes)],
            qrcodegen.QrCode.Ecc.MEDIUM, 1, 40, -1, false);
        return { size: code.size, dark: (x, y) => code.getModule(x, y) };
    } catch {
        return null;
    }
}

// Paints the code of text on canvas at whole device pixels a module, about
// side CSS pixels across with its quiet zone (at least a pixel a module), and
// fewer when room (CSS pixels) is less; false, the canvas left, when the text
// is too long for a code.
export function paintCode(canvas: HTMLCanvasElement, text: string, side: number, room = Infinity): boolean {
    const code = modulesOf(text);
    if (!code) return false;
    const across = code.size + 2 * kQuietZone;
    const ratio = devicePixelRatio || 1;
    const wanted = Math.ceil((side * ratio) / across);
    const fits = Math.floor((Math.max(room, 0) * ratio) / across);
    const pixels = Math.max(1, Math.min(wanted, fits > 0 ? fits : wanted));
    const whole = across * pixels;
    canvas.width = whole;
    canvas.height = whole;
    canvas.style.width = canvas.style.height = `${whole / ratio}px`;
    const g = canvas.getContext("2d")!;
    g.fillStyle = "#ffffff";
    g.fillRect(0, 0, whole, whole);
    g.fillStyle = "#000000";
    for (let y = 0; y < code.size; ++y)
        for (let x = 0; x < code.size; ++x)
            if (code.dark(x, y)) g.fillRect((x + kQuietZone) * pixels, (y + kQuietZone) * pixels, pixels, pixels);
    return true;
}

// The side of a code, in CSS pixels at the page's scale.
export function codeSide(): number {
    return kSide * currentScale();
}

export class QrPanel {
    readonly panel: ViewPanel;
    readonly element: HTMLElement;
    private readonly canvas: HTMLCanvasElement;
    private readonly linkLine: HTMLOutputElement;
    private readonly refusal: HTMLOutputElement;
    private shownLink = "";

    // link: the address "Copier le lien" copies now, "" before any run, or
    // the error that says why no link holds the lesson.
    constructor(private readonly bridge: Bridge, view: ViewDescription,
        private readonly link: () => string | Error) {
        this.panel = new ViewPanel(view);
        this.element = this.panel.element;
        const [linkName, refusalName] = view.lines;
        this.canvas = element("canvas", { id: "QrCode", role: "img", "aria-label": view.title });
        this.linkLine = element("output", { id: linkName, class: "qr-link" });
        this.refusal = element("output", { id: refusalName, class: "qr-refusal", role: "alert" });
        const body = element("div", { class: "body" });
        body.append(this.canvas, this.linkLine, this.refusal);
        this.element.append(body);
        this.panel.onShow = () => document.documentElement.classList.add("qr-open");
        this.panel.onHide = () => document.documentElement.classList.remove("qr-open");
        addEventListener("resize", () => this.draw());
        onScaleChange(() => this.draw());
    }

    get shown(): boolean {
        return this.panel.shown;
    }

    // Shows the code of link, the chart whose menu asked for it taking the
    // focus back when it closes.
    show(chart: string): void {
        this.panel.view.chart = chart;
        this.panel.show();
        this.follow();
    }

    // The lesson on screen changed: the code, while shown, follows it.
    follow(): void {
        if (!this.shown) return;
        const link = this.link();
        this.shownLink = link instanceof Error ? "" : link;
        this.linkLine.textContent = this.shownLink;
        let refused = link instanceof Error ? link.message : "";
        if (!refused && this.shownLink !== "" && !modulesOf(this.shownLink))
            refused = this.bridge.qrRefusal(new TextEncoder().encode(this.shownLink).length);
        this.refusal.textContent = refused;
        this.refusal.hidden = refused === "";
        if (refused) this.shownLink = "";
        this.draw();
    }

    // The code at whole device pixels a module: kSide at the page's scale,
    // or what the panel leaves it, at least a pixel a module.
    private draw(): void {
        const code = this.shown && this.shownLink !== "" ? this.shownLink : "";
        this.canvas.hidden = code === "";
        if (!code) return;
        // The designed layout gives the panel its height, under Chart2; the
        // flowing one lets it grow with the code, as wide as the page.
        const body = this.canvas.parentElement!;
        const bounded = document.documentElement.classList.contains("wide");
        const room = Math.min(body.clientWidth, bounded
            ? this.element.clientHeight - body.offsetTop - this.linkLine.offsetHeight -
                this.refusal.offsetHeight - 8 * currentScale()
            : Infinity);
        paintCode(this.canvas, code, codeSide(), room);
    }
}
