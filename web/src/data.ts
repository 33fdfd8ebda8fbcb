// SPDX-License-Identifier: GPL-3.0-or-later
// "Données…": the panel where real data is pasted, opened from a file or
// picked among the classic sets, then shown in place of a run. The reading,
// its messages and the sets are the presentation layer's; a refused text
// leaves the run on show as it was.

import { element } from "./dom";
import { FormTable } from "./bridge";

// 60000 counts of at most five digits with room for rows: a larger file is
// not counts, and is not read.
const kLargestFile = 4 * 1024 * 1024;

export class DataPanel {
    readonly element: HTMLElement;
    private readonly input: HTMLTextAreaElement;
    private readonly set: HTMLSelectElement;
    private readonly source: HTMLElement;
    private readonly error: HTMLElement;
    private readonly fileRefused: string;

    // apply shows the data (the set's number, 0 for the text) and gives the
    // reason it was refused, or "".
    constructor(t: FormTable["data"], button: HTMLButtonElement,
        private readonly apply: (text: string, set: number) => Promise<string>) {
        this.element = element("section", { id: "DataPanel", role: "dialog",
            "aria-labelledby": "DataPanelHeading", tabindex: "-1" });
        this.element.hidden = true;
        this.fileRefused = t.fileRefused;
        const bar = element("div", { class: "bar" });
        const heading = element("h2", { id: "DataPanelHeading" }, t.title);
        const close = element("button", { id: "DataClose", type: "button", "aria-label": "×" }, "×");
        close.addEventListener("click", () => this.hide(button));
        bar.append(heading, close);

        this.input = element("textarea", { id: t.input, rows: "8", spellcheck: "false",
            autocomplete: "off" });
        const inputLabel = element("label", { for: t.input }, t.inputLabel);
        // "Ouvrir…": the browser's file picker, the file read into the text box.
        const file = element("input", { id: t.open, type: "file", accept: ".txt,.csv,.tsv,text/*",
            class: "visually-hidden" });
        const fileLabel = element("label", { for: t.open, class: "file-button" }, t.openCaption);
        fileLabel.append(file);
        file.addEventListener("change", () => void this.readFile(file));

        this.set = element("select", { id: t.set });
        this.set.append(element("option", { value: "0" }, t.typed));
        t.sets.forEach((s, i) => this.set.append(element("option", { value: String(i + 1) }, s.title)));
        const setLabel = element("label", { for: t.set }, t.setLabel);
        this.source = element("p", { id: t.source, class: "source" });
        this.set.addEventListener("change", () => {
            const i = this.set.selectedIndex;
            this.source.textContent = i > 0 ? t.sets[i - 1].source : "";
            this.input.disabled = i > 0;
        });

        this.error = element("p", { id: t.error, role: "alert", class: "error" });
        const applyButton = element("button", { id: t.apply, type: "button" }, t.applyCaption);
        applyButton.addEventListener("click", () => void this.applyNow(button));

        const setRow = element("div", { class: "row" });
        setRow.append(setLabel, this.set);
        const actions = element("div", { class: "row" });
        actions.append(fileLabel, applyButton);
        this.element.append(bar, inputLabel, this.input, setRow, this.source, this.error, actions);
        this.element.addEventListener("keydown", (e) => {
            if (e.key === "Escape") {
                // Escape closes the panel, and only that.
                e.stopPropagation();
                this.hide(button);
            }
        });
        button.addEventListener("click", () => (this.element.hidden ? this.show() : this.hide(button)));
    }

    // The panel as it would have been applied: the classic set numbered set
    // (1 for the first), or with set 0 the text typed.
    fill(set: number, text: string): void {
        this.set.selectedIndex = set >= 0 && set < this.set.options.length ? set : 0;
        this.set.dispatchEvent(new Event("change"));
        if (this.set.selectedIndex === 0) this.input.value = text;
        this.error.textContent = "";
    }

    show(): void {
        this.element.hidden = false;
        (this.input.disabled ? this.set : this.input).focus();
    }

    private hide(button: HTMLButtonElement): void {
        this.element.hidden = true;
        button.focus();
    }

    private async readFile(file: HTMLInputElement): Promise<void> {
        const f = file.files?.[0];
        file.value = "";
        if (!f) return;
        if (f.size > kLargestFile) {
            this.error.textContent = this.fileRefused.replace("{file}", f.name);
            return;
        }
        this.input.value = await f.text();
        this.set.selectedIndex = 0;
        this.set.dispatchEvent(new Event("change"));
        this.error.textContent = "";
    }

    private async applyNow(button: HTMLButtonElement): Promise<void> {
        this.error.textContent = "";
        const error = await this.apply(this.input.value, this.set.selectedIndex);
        if (error !== "") this.error.textContent = error;
        else this.hide(button);
    }
}
