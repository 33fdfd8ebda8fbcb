// SPDX-License-Identifier: GPL-3.0-or-later
// The "Aide" button and its panel: every box's tip under the box's name, and
// the glossary of the program's words, from the presentation layer
// (present/help.h). The panel opens beside the page, takes the focus, and
// closes with its button, its close button or Escape, giving the focus back.

import { element, place } from "./dom";
import { HelpTexts } from "./bridge";

export function addHelp(texts: HelpTexts, controls: HTMLElement, root: HTMLElement): HTMLButtonElement {
    const b = texts.button;
    const button = element("button", { id: b.name, type: "button", title: b.tip,
        "aria-expanded": "false", "aria-controls": "HelpPanel" }, b.caption);
    place(button, b.left, b.top, b.width, b.height);
    const field = element("div", { class: "field" });
    field.style.order = String(b.left);  // the first row, as its top says
    field.append(button);
    controls.append(field);

    const panel = element("section", { id: "HelpPanel", "aria-labelledby": "HelpHeading", tabindex: "-1" });
    panel.hidden = true;
    const bar = element("div", { class: "bar" });
    bar.append(element("h2", { id: "HelpHeading" }, b.caption));
    const close = element("button", { id: "CloseHelp", type: "button" }, texts.close);
    bar.append(close);
    panel.append(bar);
    for (const [heading, items] of [[texts.boxesHeading, texts.boxes],
        [texts.glossaryHeading, texts.glossary]] as const) {
        panel.append(element("h3", {}, heading));
        const list = element("dl");
        for (const { term, text } of items) list.append(element("dt", {}, term), element("dd", {}, text));
        panel.append(list);
    }
    root.append(panel);

    const show = (open: boolean) => {
        panel.hidden = !open;
        button.setAttribute("aria-expanded", String(open));
        (open ? panel : button).focus();
    };
    button.addEventListener("click", () => show(panel.hidden));
    close.addEventListener("click", () => show(false));
    panel.addEventListener("keydown", (e) => {
        if (e.key === "Escape") {
            e.stopPropagation();
            show(false);
        }
    });
    return button;
}
