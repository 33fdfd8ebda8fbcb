// SPDX-License-Identifier: GPL-3.0-or-later
// The order of a phone's screen, narrower than the design: the inputs a run
// needs first (λ, N, the seed), then the buttons with "Depart", then the fit
// line and loaded data's estimate line, then the results. The lines stay
// under Chart2's title, where screen readers read them; the copies above the
// results are for the eye alone.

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

    // The fit line, and under it the estimate line of loaded data.
    for (const [id, line] of [["PhoneFitLine", form.fitLine], ["PhoneEstimateLine", form.estimateLine]] as const) {
        const copy = element("p", { id, class: "phone-fit", "aria-hidden": "true" });
        copy.style.order = "1";
        form.controls.append(copy);
        const follow = () => (copy.textContent = line.value);
        new MutationObserver(follow).observe(line, { childList: true, characterData: true, subtree: true });
        follow();
    }
}
