// SPDX-License-Identifier: GPL-3.0-or-later
// "Données…": the panel where real data is pasted, opened from a file or
// picked among the classic sets, then shown in place of a run. The reading,
// its messages and the sets are the presentation layer's; a refused text
// leaves the run on show as it was.

import { element } from "./dom";
import { FormTable, ViewDescription } from "./bridge";
import { makeControl, ViewPanel } from "./views";

// 60000 counts of at most five digits with room for rows: a larger file is
// not counts, and is not read.
const kLargestFile = 4 * 1024 * 1024;

export class DataPanel {
    readonly panel: ViewPanel;
    private readonly input: HTMLTextAreaElement;
    private readonly set: HTMLSelectElement;
    private readonly source: HTMLElement;
    private readonly error: HTMLElement;
    private readonly fileRefused: string;

    // apply shows the data (the set's number, 0 for the text) and gives the
    // reason it was refused, or "".
    constructor(t: FormTable["data"], view: ViewDescription,
        private readonly apply: (text: string, set: number) => Promise<string>) {
        this.panel = new ViewPanel(view);
        this.fileRefused = t.fileRefused;
        const made = new Map(view.controls.map((c) => [c.name, makeControl(c)]));
        const control = (name: string) => made.get(name)!;

        const inputPart = control(t.input);
        this.input = inputPart.control as HTMLTextAreaElement;
        // "Ouvrir…": the browser's file picker, the file read into the text box.
        const fileLabel = control(t.open).control;
        const file = fileLabel.querySelector("input")!;
        file.accept = ".txt,.csv,.tsv,text/*";
        file.addEventListener("change", () => void this.readFile(file));

        const setPart = control(t.set);
        this.set = setPart.control as HTMLSelectElement;
        this.set.append(element("option", { value: "0" }, t.typed));
        t.sets.forEach((s, i) => this.set.append(element("option", { value: String(i + 1) }, s.title)));
        const [sourceName, errorName] = view.lines;
        this.source = element("p", { id: sourceName, class: "source" });
        this.set.addEventListener("change", () => {
            const i = this.set.selectedIndex;
            this.source.textContent = i > 0 ? t.sets[i - 1].source : "";
            this.input.disabled = i > 0;
        });

        this.error = element("p", { id: errorName, role: "alert", class: "error" });
        const applyButton = control(t.apply).control;
        applyButton.addEventListener("click", () => void this.applyNow());

        const setRow = element("div", { class: "row" });
        setRow.append(setPart.label!, this.set);
        const actions = element("div", { class: "row" });
        actions.append(fileLabel, applyButton);
        this.panel.element.append(inputPart.label!, this.input, setRow, this.source, this.error, actions);
    }

    // The panel as it would have been applied: the classic set numbered set
    // (1 for the first), or with set 0 the text typed.
    fill(set: number, text: string): void {
        this.set.selectedIndex = set >= 0 && set < this.set.options.length ? set : 0;
        this.set.dispatchEvent(new Event("change"));
        if (this.set.selectedIndex === 0) this.input.value = text;
        this.error.textContent = "";
    }

    get element(): HTMLElement {
        return this.panel.element;
    }

    show(): void {
        this.panel.show(this.input.disabled ? this.set : this.input);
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

    private async applyNow(): Promise<void> {
        this.error.textContent = "";
        const error = await this.apply(this.input.value, this.set.selectedIndex);
        if (error !== "") this.error.textContent = error;
        else this.panel.hide();
    }
}
