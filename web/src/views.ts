// SPDX-License-Identifier: GPL-3.0-or-later
// The views of the presentation layer (present/views.h), each rendered by
// one of two containers: a row under a chart's title, or a panel in its slot
// of the page, at the side under the control strip or below the charts. A
// panel has its heading, its bar of buttons ending with its close button, and
// closes with Escape, giving the focus back to what opened it; one panel a
// slot is open at a time. What a view shows inside is its own file's.

import { element } from "./dom";
import { ViewControl, ViewDescription } from "./bridge";

// The description of the view named name.
export function viewNamed(views: ViewDescription[], name: string): ViewDescription {
    const view = views.find((v) => v.name === name);
    if (!view) throw new Error(`no view ${name}`);
    return view;
}

// A control of a view as its kind makes it, with its label when it has one;
// a file control is a label the browser's picker hangs from; a sound's
// toggle (a face that plays sounds) is a button pressed or not.
export function makeControl(c: ViewControl): { label: HTMLLabelElement | null; control: HTMLElement } {
    const title: Record<string, string> = c.tip ? { title: c.tip } : {};
    switch (c.kind) {
        case "button":
        case "link":
            return { label: null, control: element("button", { id: c.name, type: "button", ...title }, c.label) };
        case "sound":
            return { label: null, control: element("button", { id: c.name, type: "button", "aria-pressed": "false",
                ...title }, c.label) };
        case "file": {
            const input = element("input", { id: c.name, type: "file", class: "visually-hidden" });
            const label = element("label", { for: c.name, class: "file-button", ...title }, c.label);
            label.append(input);
            return { label: null, control: label };
        }
        case "textArea":
            return { label: labelOf(c), control: element("textarea", { id: c.name, rows: "8", spellcheck: "false",
                autocomplete: "off", ...title }) };
        case "choice": {
            const select = element("select", { id: c.name, ...title });
            for (const item of c.items) select.append(element("option", {}, item));
            select.selectedIndex = Math.max(0, c.items.indexOf(c.initial));
            return { label: labelOf(c), control: select };
        }
        case "text":
        case "whole":
            return { label: labelOf(c), control: element("input", { id: c.name, type: "text", autocomplete: "off",
                spellcheck: "false", "aria-label": c.label, value: c.initial,
                ...(c.kind === "whole" ? { inputmode: "numeric" } : {} as Record<string, string>), ...title }) };
    }
}

function labelOf(c: ViewControl): HTMLLabelElement {
    return element("label", { ...(c.labelName ? { id: c.labelName } : {}), for: c.name }, c.label);
}

// A view's row under its chart's title: its controls, then its lines.
export function chartRow(view: ViewDescription): { row: HTMLElement; lines: HTMLOutputElement[] } {
    const row = element("div", { id: view.name, class: "view-row" });
    for (const c of view.controls) {
        const { label, control } = makeControl(c);
        if (label) row.append(label);
        row.append(control);
    }
    const lines = view.lines.map((name) => element("output", { id: name, "aria-live": "polite", class: "calculator-line" }));
    row.append(...lines);
    return { row, lines };
}

const open = new Map<string, ViewPanel>();

export class ViewPanel {
    readonly element: HTMLElement;
    // The bar under the heading: a view adds its buttons before the close button.
    readonly bar: HTMLElement;
    readonly close: HTMLButtonElement;
    // Called before the panel shows, and after it hides.
    onShow: () => void = () => {};
    onHide: () => void = () => {};
    // Whether there is anything to show: a link opens the view only then.
    canOpen: () => boolean = () => true;
    private readonly opener: HTMLElement | null;

    constructor(readonly view: ViewDescription) {
        this.element = element("section", { id: view.name, class: `view view-${view.slot}`,
            "aria-labelledby": `${view.name}Heading`, tabindex: "-1",
            ...(view.slot === "side" ? { role: "dialog" } : {}) });
        this.element.hidden = true;
        this.bar = element("div", { class: "bar" });
        this.bar.append(element("h2", { id: `${view.name}Heading` }, view.title));
        this.close = element("button", { id: view.closeName ?? `${view.name}Close`, type: "button",
            "aria-keyshortcuts": "Escape" }, view.close ?? "×");
        if (view.closeTip) this.close.title = view.closeTip;
        this.close.addEventListener("click", () => this.hide());
        this.bar.append(this.close);
        this.element.append(this.bar);
        this.element.addEventListener("keydown", (e) => {
            if (e.key === "Escape") {
                // Escape closes the panel, and only that.
                e.stopPropagation();
                this.hide();
            }
        });
        this.opener = view.opener ? document.getElementById(view.opener) : null;
        if (this.opener) {
            this.opener.setAttribute("aria-controls", view.name);
            this.opener.setAttribute("aria-expanded", "false");
            this.opener.addEventListener("click", () => (this.shown ? this.hide() : this.show()));
        }
    }

    // Adds the bar's buttons, before the close button.
    addToBar(...buttons: HTMLElement[]): void {
        this.close.before(...buttons);
    }

    get shown(): boolean {
        return !this.element.hidden;
    }

    // Shows the panel in its slot, closing the slot's other panel, and moves
    // the focus to focus, or to the panel.
    show(focus: HTMLElement | null = null): void {
        const other = open.get(this.view.slot);
        if (other && other !== this) other.hide(false);
        open.set(this.view.slot, this);
        this.onShow();
        this.element.hidden = false;
        document.documentElement.classList.add(`${this.view.slot}-open`);
        this.opener?.setAttribute("aria-expanded", "true");
        if (this.view.slot === "below") this.element.scrollIntoView({ block: "nearest" });
        (focus ?? this.element).focus({ preventScroll: true });
    }

    // Hides the panel; the focus, when it was inside, goes back to the
    // control that opens it, or to the chart whose menu does.
    hide(giveFocusBack = true): void {
        if (this.element.hidden) return;
        const inside = this.element.contains(document.activeElement);
        this.element.hidden = true;
        if (open.get(this.view.slot) === this) open.delete(this.view.slot);
        if (!open.has(this.view.slot)) document.documentElement.classList.remove(`${this.view.slot}-open`);
        this.opener?.setAttribute("aria-expanded", "false");
        this.onHide();
        if (giveFocusBack && (inside || this.opener))
            (this.opener ?? (this.view.chart ? document.getElementById(this.view.chart) : null))?.focus();
    }
}
