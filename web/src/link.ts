// SPDX-License-Identifier: GPL-3.0-or-later
// Runs shared by their address: the fragment, "#lambda=49&n=1000&graine=123456789&trace=oui",
// describes a run (present/link.h, whose rules read it and write it back).
// Opened, such a link fills the form and performs its run; the address then
// follows the run on screen, so that a bookmark, a reload or "Copier le lien"
// gives the same figures. Every value reaches the form as a value, never as
// markup.

import { Form } from "./form";
import { Presenter, RunLink } from "./presenter";

// The parameters the form gives; the address's others (lang, projecteur)
// go with it unchanged.
const kRunParameters = new Set(["lambda", "n", "graine", "trace", "animation", "de", "a", "quantile"]);

// The address's fragment as decoded pairs, in their order.
function fragmentPairs(): [string, string][] {
    return [...new URLSearchParams(location.hash.replace(/^#/, ""))];
}

// The run the address describes, by the layer's rules.
export function addressLink(presenter: Presenter): RunLink {
    return presenter.readLink(fragmentPairs());
}

// Whether a link asks for a run: it gives λ, N or the seed.
export function asksForRun(link: RunLink): boolean {
    return link.lambda !== undefined || link.n !== undefined || link.graine !== undefined;
}

// Puts a link's run into the form; what the link does not give keeps the
// form's value. The range and the quantile apply once the run is plotted.
export function fillForm(form: Form, link: RunLink): void {
    const set = (input: HTMLInputElement, value: string | number | undefined, event: string) => {
        if (value === undefined) return;
        input.value = String(value);
        input.dispatchEvent(new Event(event));
    };
    set(form.spins[0].input, link.n, "change");
    set(form.spins[1].input, link.lambda, "change");
    set(form.seedInput, link.graine, "input");
    if (link.trace !== undefined) form.radios[link.trace ? 0 : 1].checked = true;
    if (link.animation !== undefined) form.speed.selectedIndex = link.animation;
    form.rangeFrom.value = link.de !== undefined ? String(link.de) : form.rangeFrom.value;
    form.rangeTo.value = link.a !== undefined ? String(link.a) : form.rangeTo.value;
    if (link.quantile !== undefined) form.quantileInput.value = link.quantile;
}

// The fragment, without "#", of the run on screen: its λ, N and shown seed,
// whether it is plotted, the Animation box when it animates, the
// calculator's range and quantile when set, and the address's lang and
// projecteur; empty before any run.
export function shownRunFragment(presenter: Presenter, form: Form): string {
    const pairs = fragmentPairs().filter(([name]) => !kRunParameters.has(name));
    pairs.push(["trace", form.tally.hasPoints() ? "oui" : "non"]);
    if (form.speed.selectedIndex > 0) pairs.push(["animation", String(form.speed.selectedIndex)]);
    for (const [name, input] of [["de", form.rangeFrom], ["a", form.rangeTo],
        ["quantile", form.quantileInput]] as const)
        if (input.value.trim() !== "") pairs.push([name, input.value]);
    return presenter.linkOfShownRun(pairs);
}

// The page's address for a fragment.
export function addressOf(fragment: string): string {
    return `${location.href.replace(/#.*$/s, "")}#${fragment}`;
}

// The address bar follows the run on screen, without a new history entry.
export function followShownRun(presenter: Presenter, form: Form): void {
    const fragment = shownRunFragment(presenter, form);
    if (fragment === "" || location.hash === `#${fragment}`) return;
    history.replaceState(history.state, "", `#${fragment}`);
}
