// SPDX-License-Identifier: GPL-3.0-or-later
// A chart's menu, opened by a right click or a long press, with the entries
// and texts of the presentation layer: copy the picture, copy the data
// (enabled when the chart holds points), copy the link to the run on screen
// (enabled once there is one), show it as a QR code (the same) and save the
// picture (a PNG download); on the tally chart also the table, enabled when the chart holds
// points, and the urn, enabled once a run has completed; on the values chart
// the Poisson process, enabled once there is a run, and the class. A copy or a save that fails says so in the status line.

import { PageTexts } from "./bridge";
import { attempt, StatusLine } from "./status";

export interface MenuTarget {
    hasData: boolean;
    data: () => string;
    picture: () => HTMLCanvasElement;
    // The name the saved picture is offered under, its suffix included.
    fileName: string;
    // Shows the table behind the fit line; only the tally chart has it.
    table?: () => void;
    // The page's address for the run on screen; empty before any run; an
    // error that says why when no link can hold it (then nothing is copied).
    link: () => string | Error;
    // Plays the histogram as tones; only the tally chart has it.
    listen?: () => void;
    // Shows the urn of the completed run, once there is one; only the tally chart has it.
    urn?: () => void;
    hasUrn?: boolean;
    // What "Urne…" shows, or why it is greyed.
    urnTip?: string;
    // Shows the Poisson process behind the run on show, once there is one;
    // only the values chart has it.
    process?: () => void;
    hasProcess?: boolean;
    processTip?: string;
    // Opens the class; only the values chart has it.
    classView?: () => void;
    // Shows the link as a QR code, once there is one.
    qr?: () => void;
}

// Copies text; rejects when neither way of copying works.
export async function copyText(text: string): Promise<void> {
    let refusal: unknown;
    try {
        await navigator.clipboard.writeText(text);
        return;
    } catch (error) {
        // Without the asynchronous clipboard (an old browser, a refused
        // permission), the selection of a hidden text area is copied.
        refusal = error;
    }
    const area = document.createElement("textarea");
    area.value = text;
    area.setAttribute("readonly", "");
    area.className = "offscreen";
    document.body.append(area);
    area.select();
    const copied = document.execCommand("copy");
    area.remove();
    if (!copied) throw refusal;
}

// notEncoded: the reason given when the browser makes no PNG.
function pngOf(canvas: HTMLCanvasElement, notEncoded: string): Promise<Blob> {
    return new Promise((resolve, reject) =>
        canvas.toBlob((b) => (b ? resolve(b) : reject(new Error(notEncoded))), "image/png"),
    );
}

// What each entry of the menu does, by its name, and what the status line
// says when that fails.
type MenuAction = { failure: string; action: (t: MenuTarget) => Promise<void> | void };

export class ChartMenu {
    private readonly menu: HTMLElement;
    private target: MenuTarget | null = null;
    private readonly items: HTMLButtonElement[] = [];
    private returnFocus: HTMLElement | null = null;

    // entries: the menu's entries in order, by name and text (FormJson's "menu");
    // texts: what the status line says of a failure.
    constructor(entries: { name: string; text: string }[], private readonly status: StatusLine,
        texts: Pick<PageTexts, "copyFailed" | "saveFailed" | "imageNotEncoded" | "copied">) {
        this.menu = document.createElement("div");
        this.menu.id = "ChartMenu";
        this.menu.setAttribute("role", "menu");
        this.menu.hidden = true;
        const actions: Record<string, MenuAction> = {};
        const add = (id: string, failure: string, action: MenuAction["action"]) => {
            actions[id] = { failure, action };
        };
        add("CopyImage", texts.copyFailed, (t) => {
            // The picture's promise goes to the clipboard at once, while the
            // click still counts as the person's gesture. Its failure is the
            // clipboard's to report: a clipboard that fails first leaves it
            // unread.
            const png = pngOf(t.picture(), texts.imageNotEncoded);
            png.catch(() => {});
            return navigator.clipboard.write([new ClipboardItem({ "image/png": png })]);
        });
        add("CopyData", texts.copyFailed, (t) => {
            // A run may have cleared the chart since the menu opened.
            if (t.hasData) return copyText(t.data());
        });
        add("CopyLink", texts.copyFailed, (t) => {
            const link = t.link();
            if (link instanceof Error) throw link;
            if (link !== "") return copyText(link);
        });
        add("ShowQr", "", (t) => {
            if (t.link() !== "") t.qr?.();
        });
        add("SaveImage", texts.saveFailed, async (t) => {
            const url = URL.createObjectURL(await pngOf(t.picture(), texts.imageNotEncoded));
            const a = document.createElement("a");
            a.href = url;
            a.download = t.fileName;
            document.body.append(a);
            a.click();
            a.remove();
            setTimeout(() => URL.revokeObjectURL(url), 10000);
        });
        add("OpenTable", "", (t) => {
            if (t.hasData) t.table?.();
        });
        add("OpenUrn", "", (t) => {
            if (t.hasUrn) t.urn?.();
        });
        add("OpenProcess", "", (t) => {
            if (t.hasProcess) t.process?.();
        });
        add("OpenClass", "", (t) => t.classView?.());
        add("Listen", "", (t) => {
            if (t.hasData) t.listen?.();
        });
        for (const { name, text } of entries) {
            if (!(name in actions)) continue;
            const { failure, action } = actions[name];
            const item = document.createElement("button");
            item.type = "button";
            item.id = name;
            item.setAttribute("role", "menuitem");
            item.textContent = text;
            item.addEventListener("click", () => {
                const t = this.target;
                this.close();
                // Every copy answers, so that a tap is seen to have worked.
                const done = name.startsWith("Copy") ? texts.copied : undefined;
                if (t) void attempt(this.status, failure, () => action(t), done);
            });
            this.menu.append(item);
            this.items.push(item);
        }
        // The table's entry, the tally chart's own, and the process's, the
        // values chart's, each after a separator.
        this.item("OpenTable").classList.add("separated");
        this.item("OpenProcess").classList.add("separated");
        document.body.append(this.menu);
        document.addEventListener("pointerdown", (e) => {
            if (!this.menu.hidden && !this.menu.contains(e.target as Node)) this.close();
        });
        this.menu.addEventListener("keydown", (e) => {
            const i = this.items.indexOf(document.activeElement as HTMLButtonElement);
            if (e.key === "Escape") {
                // Escape closes the menu, and only that.
                e.stopPropagation();
                this.close();
            } else if (e.key === "ArrowDown" || e.key === "ArrowUp") {
                e.preventDefault();
                const enabled = this.items.filter((x) => !x.disabled && !x.hidden);
                const at = enabled.indexOf(this.items[i]);
                const next = (at + (e.key === "ArrowDown" ? 1 : enabled.length - 1)) % enabled.length;
                enabled[next]?.focus();
            }
        });
    }

    open(x: number, y: number, target: MenuTarget): void {
        this.target = target;
        this.returnFocus = document.activeElement as HTMLElement | null;
        this.item("CopyData").disabled = !target.hasData;
        this.item("CopyLink").disabled = target.link() === "";
        const qr = this.item("ShowQr");
        qr.hidden = !target.qr;
        qr.disabled = target.link() === "";
        const table = this.item("OpenTable");
        table.hidden = !target.table;
        table.disabled = !target.hasData;
        const urn = this.item("OpenUrn");
        urn.hidden = !target.urn;
        urn.disabled = !target.hasUrn;
        urn.title = target.urnTip ?? "";
        const process = this.item("OpenProcess");
        process.hidden = !target.process;
        process.disabled = !target.hasProcess;
        process.title = target.processTip ?? "";
        this.item("OpenClass").hidden = !target.classView;
        const listen = this.item("Listen");
        listen.hidden = !target.listen;
        listen.disabled = !target.hasData;
        this.menu.hidden = false;
        const r = this.menu.getBoundingClientRect();
        this.menu.style.left = `${Math.max(0, Math.min(x, innerWidth - r.width - 2))}px`;
        this.menu.style.top = `${Math.max(0, Math.min(y, innerHeight - r.height - 2))}px`;
        this.items[0].focus();
    }

    private item(name: string): HTMLButtonElement {
        return this.items.find((i) => i.id === name)!;
    }

    close(): void {
        if (this.menu.hidden) return;
        this.menu.hidden = true;
        this.target = null;
        this.returnFocus?.focus();
    }
}
