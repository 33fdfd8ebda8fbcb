// SPDX-License-Identifier: GPL-3.0-or-later
// Lessons shared by their address: the fragment, "#lambda=49&n=1000&graine=123456789&trace=oui",
// or "#donnees=chevaux&trace=oui&vue=tableau" for loaded data, describes a
// lesson (present/link.h, whose rules read it and write it back). Opened, or
// pasted into an open page, such a link fills the form and performs its run
// or loads its data, then opens its view; the address then follows the
// lesson on screen, so that a bookmark, a reload or "Copier le lien" gives
// the same figures. Every value reaches the form as a value, never as markup.

import { Form } from "./form";
import { Bridge, RunLink } from "./bridge";

// The parameters the page gives; the address's others (lang, projecteur)
// go with it unchanged.
const kPageParameters = new Set(["lambda", "n", "graine", "trace", "animation", "de", "a", "quantile",
    "binomiale", "donnees", "vue", "fenetre", "couleur", "classe", "eleve", "eleves", "intervalle"]);

// A view a link may leave open, by its name in present/link.h (kLinkViews).
// Opened, it takes the link's settings for it; open, its settings go into
// the page's link (pairs).
export interface LinkView {
    name: string;
    shown: () => boolean;
    open: (link: RunLink) => void;
    pairs?: () => [string, string][];
    // The pairs it gives the link while closed too (a pupil's run on show).
    closedPairs?: () => [string, string][];
    // Whether a link that names no view opens it (a class's link).
    asked?: (link: RunLink) => boolean;
}

// The address's fragment as decoded pairs, in their order.
function fragmentPairs(): [string, string][] {
    return [...new URLSearchParams(location.hash.replace(/^#/, ""))];
}

// The lesson the address describes, by the layer's rules.
export function addressLink(bridge: Bridge): RunLink {
    return bridge.readLink(fragmentPairs());
}

// Whether a link asks for a run: it gives λ, N, the seed or data.
export function asksForRun(link: RunLink): boolean {
    return link.lambda !== undefined || link.n !== undefined || link.graine !== undefined ||
        link.donnees !== undefined;
}

// Puts a link's settings into the form; what the link does not give keeps
// the form's value, but for the lesson's own (the range, the quantile and
// the binomial's n), which a link that replaces the lesson on screen
// empties. Its seed is not imposed: it goes to the run alone (openLink).
// The range, the quantile and the binomial's n apply once the run is plotted.
export function fillForm(form: Form, link: RunLink, replaces = false): void {
    const set = (input: HTMLInputElement, value: string | number | undefined, ...events: string[]) => {
        if (value === undefined) return;
        input.value = String(value);
        for (const event of events) input.dispatchEvent(new Event(event));
    };
    set(form.spins[0].input, link.n, "change");
    set(form.spins[1].input, link.lambda, "change");
    if (link.trace !== undefined) form.radios[link.trace ? 0 : 1].checked = true;
    if (link.animation !== undefined) form.speed.selectedIndex = link.animation;
    const kept = (input: HTMLInputElement) => (replaces ? "" : input.value);
    form.rangeFrom.value = link.de !== undefined ? String(link.de) : kept(form.rangeFrom);
    form.rangeTo.value = link.a !== undefined ? String(link.a) : kept(form.rangeTo);
    form.quantileInput.value = link.quantile ?? kept(form.quantileInput);
    const binomial = String(link.binomiale ?? kept(form.binomialInput));
    if (binomial !== form.binomialInput.value) set(form.binomialInput, binomial, "input", "change");
}

// What opening a link does in the page: the run (its seed shown in "graine
// du tirage", "graine imposée" left as it is, so that the next "Depart"
// draws a run of its own) or the loaded data, then the view it names.
export interface LinkOpener {
    bridge: Bridge;
    form: Form;
    views: LinkView[];
    depart: () => Promise<void>;
    showData: (data: NonNullable<RunLink["donnees"]>) => Promise<unknown>;
}

// replaces: the link replaces a lesson on screen (one pasted into the open
// page), so that it shows what it shows in a new page.
export async function openLink(o: LinkOpener, link: RunLink, replaces = false): Promise<void> {
    if (!asksForRun(link)) return;
    fillForm(o.form, link, replaces);
    if (link.donnees) {
        await o.showData(link.donnees);
    } else {
        if (link.graine !== undefined) o.bridge.seedForNextRun(link.graine);
        await o.depart();
    }
    (o.views.find((v) => v.name === link.vue) ?? (link.vue === undefined ? o.views.find((v) => v.asked?.(link))
        : undefined))?.open(link);
}

// The fragment, without "#", of the lesson on screen: its λ, N and shown
// seed or its loaded data, whether it is plotted, the Animation box when it
// animates, the calculator's range and quantile and the binomial's n when
// set, the view open, and the address's lang and projecteur; empty before
// any run. leftOut says why the data was left out (too long for a link), or
// is "".
export function shownRunFragment(bridge: Bridge, form: Form, views: LinkView[]):
    { fragment: string; leftOut: string } {
    const pairs = fragmentPairs().filter(([name]) => !kPageParameters.has(name));
    pairs.push(["trace", form.tally.hasPoints() ? "oui" : "non"]);
    if (form.speed.selectedIndex > 0) pairs.push(["animation", String(form.speed.selectedIndex)]);
    for (const [name, input] of [["de", form.rangeFrom], ["a", form.rangeTo],
        ["quantile", form.quantileInput], ["binomiale", form.binomialInput]] as const)
        if (input.value.trim() !== "") pairs.push([name, input.value]);
    const open = views.find((v) => v.shown());
    if (open) pairs.push(["vue", open.name], ...(open.pairs?.() ?? []));
    for (const v of views) if (v !== open) pairs.push(...(v.closedPairs?.() ?? []));
    return bridge.linkOfShownRun(pairs);
}

// The page's address for a fragment.
export function addressOf(fragment: string): string {
    return `${location.href.replace(/#.*$/s, "")}#${fragment}`;
}

// The address bar follows the lesson on screen, without a new history
// entry (which fires no hashchange: the page never reruns its own address).
// Data too long for a link leaves the page's settings alone there.
export function followShownRun(bridge: Bridge, form: Form, views: LinkView[]): void {
    const { fragment } = shownRunFragment(bridge, form, views);
    if (fragment === "" || location.hash === `#${fragment}`) return;
    history.replaceState(history.state, "", `#${fragment}`);
}
