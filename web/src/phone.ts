// SPDX-License-Identifier: GPL-3.0-or-later
// Narrower than the design, a phone's screen shows the fit line and loaded
// data's estimate line above the results, where the layer's flow puts their
// copies (PhoneFitLine, PhoneEstimateLine). The lines stay under Chart2's
// title, where screen readers read them; the copies are for the eye alone.

import { element } from "./dom";
import { Form } from "./form";

export function copyFitLines(form: Form): void {
    // The fit line, and under it the estimate line of loaded data.
    for (const [id, line] of [["PhoneFitLine", form.fitLine], ["PhoneEstimateLine", form.estimateLine]] as const) {
        const copy = element("p", { id, class: "phone-fit", "aria-hidden": "true" });
        form.controls.append(copy);
        const follow = () => (copy.textContent = line.value);
        new MutationObserver(follow).observe(line, { childList: true, characterData: true, subtree: true });
        follow();
    }
}
