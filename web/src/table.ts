// SPDX-License-Identifier: GPL-3.0-or-later
// The table behind the fit line, below the tally chart: the classes of the
// chi-square test and the values of the plot window, as the presentation
// layer writes them (bridge.fitTable). A column's header sorts its part on the
// cells' numbers, a second click the other way; "Copier le tableau" (or
// Ctrl+C inside the table) copies both parts in the order shown, as the
// layer writes them (bridge.fitTableText). This file only places and orders.

import { copyText } from "./menu";
import { FitTableData, FitTablePart, Bridge, ViewDescription } from "./bridge";
import { ViewPanel } from "./views";
import { attempt, StatusLine } from "./status";

interface PartView {
    caption: HTMLElement;
    head: HTMLTableRowElement;
    body: HTMLTableSectionElement;
    summary: HTMLElement;
    data: FitTablePart;
    // The column the part is sorted on, and whether from the largest.
    column: number;
    descending: boolean;
    // Row indices as shown.
    order: number[];
}

export class FitTableView {
    readonly panel: ViewPanel;
    readonly element: HTMLElement;
    private readonly parts: PartView[] = [];
    // Whether the charts hold the completed run's plot.
    private plotted = false;
    // Whether a refresh waits for the charts to be painted.
    private pending = false;

    // copyFailed and copied: what the status line says when the copy fails
    // and when it works.
    constructor(private readonly bridge: Bridge, view: ViewDescription, private readonly status: StatusLine,
        private readonly copyFailed: string, private readonly copied: string) {
        const empty = bridge.fitTable(false);
        this.panel = new ViewPanel(view);
        this.panel.onShow = () => this.refresh();
        this.element = this.panel.element;
        const copy = this.button("CopyTable", empty.copy);
        copy.title = empty.copyTip;
        copy.addEventListener("click", () => void this.copy());
        this.panel.addToBar(copy);
        const note = document.createElement("p");
        note.id = "FitTableNote";
        note.className = "note";
        note.textContent = empty.note;

        const parts = document.createElement("div");
        parts.className = "parts";
        for (const data of empty.parts) parts.append(this.part(data));
        this.element.append(note, parts);

        this.element.addEventListener("keydown", (e) => {
            // Ctrl+C copies the whole table, unless some text is selected.
            if ((e.ctrlKey || e.metaKey) && !e.altKey && e.key.toLowerCase() === "c" &&
                (getSelection()?.isCollapsed ?? true)) {
                e.preventDefault();
                void this.copy();
            }
        });
    }

    get shown(): boolean {
        return !this.element.hidden;
    }

    // Shows the table of what the charts hold now, and moves to it.
    show(): void {
        this.panel.show();
    }

    hide(): void {
        this.panel.hide();
    }

    // The charts now hold the completed run's plot, or nothing: the table,
    // while shown, follows them once they are painted, as at the largest
    // means its law's probabilities take a while. Until then the table says
    // it is busy (aria-busy) and copies what it shows.
    follow(plotted: boolean): void {
        this.plotted = plotted;
        if (!this.shown || this.pending) return;
        this.pending = true;
        this.element.setAttribute("aria-busy", "true");
        requestAnimationFrame(() => setTimeout(() => {
            if (!this.pending) return;
            if (this.shown) {
                this.refresh();
            } else {
                this.pending = false;
                this.element.removeAttribute("aria-busy");
            }
        }, 0));
    }

    // The text "Copier le tableau" copies: both parts in the order shown.
    text(): string {
        return this.bridge.fitTableText(this.parts[0].order, this.parts[1].order);
    }

    // The charts make room for the table while it shows (the style sheet).
    private copy(): Promise<void> {
        return attempt(this.status, this.copyFailed, () => copyText(this.text()), this.copied);
    }

    private refresh(): void {
        this.pending = false;
        this.element.removeAttribute("aria-busy");
        const data: FitTableData = this.bridge.fitTable(this.plotted);
        data.parts.forEach((p, i) => this.fill(this.parts[i], p));
    }

    private button(id: string | null, text: string): HTMLButtonElement {
        const b = document.createElement("button");
        b.type = "button";
        if (id) b.id = id;
        b.textContent = text;
        return b;
    }

    private part(data: FitTablePart): HTMLElement {
        const box = document.createElement("div");
        box.className = "part";
        const scroll = document.createElement("div");
        scroll.className = "scroll";
        const table = document.createElement("table");
        table.id = data.name;
        const caption = table.createCaption();
        caption.id = `${data.name}Title`;
        const head = table.createTHead().insertRow();
        const body = table.createTBody();
        const summary = document.createElement("p");
        summary.id = `${data.name}Summary`;
        summary.className = "summary";
        scroll.append(table);
        box.append(scroll, summary);
        const view: PartView = { caption, head, body, summary, data, column: 0, descending: false,
            order: [] };
        data.headers.forEach((text, column) => {
            const th = document.createElement("th");
            th.scope = "col";
            const b = this.button(`${data.name}Sort${column + 1}`, text);
            b.addEventListener("click", () => {
                view.descending = view.column === column ? !view.descending : false;
                view.column = column;
                this.sort(view);
            });
            th.append(b);
            head.append(th);
        });
        this.parts.push(view);
        this.fill(view, data);
        return box;
    }

    private fill(view: PartView, data: FitTablePart): void {
        view.data = data;
        view.caption.textContent = data.title;
        view.summary.textContent = data.summary;
        this.sort(view);
    }

    // Orders the part's rows on the chosen column (ties by their place in
    // the part) and shows them; the largest first is the exact reverse.
    private sort(view: PartView): void {
        const { rows } = view.data;
        const c = view.column;
        const key = (i: number) => rows[i].cells[c]?.value ?? -Infinity;
        const order = rows.map((_, i) => i);
        order.sort((a, b) => key(a) - key(b) || a - b);
        if (view.descending) order.reverse();
        view.order = order.map((i) => rows[i].index);
        [...view.head.cells].forEach((th, i) => {
            if (i === c) th.setAttribute("aria-sort", view.descending ? "descending" : "ascending");
            else th.removeAttribute("aria-sort");
        });
        const body = document.createElement("tbody");
        for (const i of order) {
            const tr = body.insertRow();
            for (const cell of rows[i].cells) tr.insertCell().textContent = cell.text;
        }
        view.body.replaceWith(body);
        view.body = body;
    }
}
