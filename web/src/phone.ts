// SPDX-License-Identifier: GPL-3.0-or-later
// The order of a phone's screen, narrower than the design: the inputs a run
// needs first (λ, N, the seed), then the buttons with "Depart", then the fit
// line, then the results. The fit line stays under Chart2's title, where
// screen readers read it; the copy above the results is for the eye alone.

import { element } from "./dom";
import { Form } from "./form";

export function phoneOrder(form: Form): void {
    const first = [form.spins[1].input, form.spins[0].input, form.seedInput];
    first.forEach((input, i) => {
        const field = input.closest<HTMLElement>(".field");
        if (field) field.style.order = String(-30 + i);
    });
    const afterInputs = element("div", { class: "line-break" });
    afterInputs.style.order = "-20";
    form.controls.append(afterInputs);

    const fit = element("p", { id: "PhoneFitLine", class: "phone-fit", "aria-hidden": "true" });
    fit.style.order = "1";
    form.controls.append(fit);
    const follow = () => (fit.textContent = form.fitLine.value);
    new MutationObserver(follow).observe(form.fitLine, { childList: true, characterData: true, subtree: true });
    follow();
}
