// SPDX-License-Identifier: GPL-3.0-or-later
// The "Aide" button and its view: every box's tip under the box's name, and
// the glossary of the program's words, from the presentation layer
// (present/help.h). The view is a panel at the side of the page (views.ts).

import { element, place } from "./dom";
import { HelpTexts, ViewDescription } from "./bridge";
import { ViewPanel } from "./views";

export function addHelp(texts: HelpTexts, view: ViewDescription, controls: HTMLElement, root: HTMLElement): ViewPanel {
    const b = texts.button;
    const button = element("button", { id: b.name, type: "button", title: b.tip }, b.caption);
    place(button, b.left, b.top, b.width, b.height);
    const field = element("div", { class: "field" });
    field.append(button);
    controls.append(field);

    const panel = new ViewPanel(view);
    for (const [heading, items] of [[texts.boxesHeading, texts.boxes],
        [texts.glossaryHeading, texts.glossary]] as const) {
        panel.element.append(element("h3", {}, heading));
        const list = element("dl");
        for (const { term, text } of items) list.append(element("dt", {}, term), element("dd", {}, text));
        panel.element.append(list);
    }
    root.append(panel.element);
    return panel;
}
