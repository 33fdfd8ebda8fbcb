// SPDX-License-Identifier: GPL-3.0-or-later
// The page's landmarks, which a screen reader jumps between, named in the
// page's language (present/page_texts.h): the run's inputs, its results, the
// probability calculator and the charts, inside the page's <main>. The form
// keeps the window's tab order, which interleaves the inputs and the
// results, so a landmark gathers its controls and their labels by
// aria-owns: the keyboard's order stays, and a screen reader reads each
// landmark's controls together, in that order. The charts are a landmark as
// they stand.

import { element } from "./dom";
import { Form } from "./form";
import { PageTexts } from "./bridge";

export function addLandmarks(form: Form, landmarks: PageTexts["landmarks"]): void {
    for (const { name, label, controls } of landmarks) {
        const existing = document.getElementById(name);
        if (existing) {
            existing.setAttribute("role", "region");
            existing.setAttribute("aria-label", label);
            continue;
        }
        // The fields that hold the controls, in the document's order, and in
        // each its outermost named elements: the control, its label.
        const fields = controls
            .map((id) => document.getElementById(id)?.closest<HTMLElement>(".field"))
            .filter((f): f is HTMLElement => f != null && form.controls.contains(f))
            .sort((a, b) => (a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING ? -1 : 1));
        const owned = fields.flatMap((f) => [...f.querySelectorAll<HTMLElement>("[id]")]
            .filter((e) => !f.contains(e.parentElement?.closest("[id]") ?? null)));
        const region = element("section", { id: name, "aria-label": label,
            "aria-owns": owned.map((e) => e.id).join(" ") });
        // No box of its own in either layout: its controls keep their places.
        region.style.display = "contents";
        form.controls.append(region);
    }
}
