// SPDX-License-Identifier: GPL-3.0-or-later
// The page's language: the one the address asks for (lang=en in its fragment,
// as in #lambda=49&n=1000&lang=en, or in its query), else the first of the
// browser's languages that has texts, else French. Its numbers take that
// language's decimal mark. The language box switches by reloading the page
// with lang= in its fragment.

import { Bridge } from "./bridge";

// Where the focus goes back after a switch, across the reload.
const kFocusKey = "velmarine-focus";

// The lang= values of the address, the fragment's first.
function addressLanguages(): string[] {
    const tags: string[] = [];
    for (const part of [location.hash.replace(/^#/, ""), location.search]) {
        const tag = new URLSearchParams(part).get("lang");
        if (tag) tags.push(tag);
    }
    return tags;
}

// Puts the page's texts in its language and says it in <html lang>; returns
// the language's code.
export function useLanguage(bridge: Bridge): string {
    const wanted = [...addressLanguages(), ...navigator.languages];
    if (!wanted.some((tag) => bridge.setLanguage(tag))) bridge.setLanguage("fr");
    const code = bridge.language();
    document.documentElement.lang = code.replace("_", "-");
    return code;
}

// The decimal mark of a language, from the browser's own locale data, as the
// window takes its locale's.
export function decimalOf(code: string): "," | "." {
    let mark = ".";
    try {
        const parts = new Intl.NumberFormat(code.replace("_", "-")).formatToParts(0.5);
        mark = parts.find((p) => p.type === "decimal")?.value ?? ".";
    } catch {
        // A code the browser cannot read keeps the point.
    }
    return mark === "," ? "," : ".";
}

// Choosing another language in the box reloads the page in it, the rest of
// the fragment kept, the focus back on the box.
export function languageBehaviour(box: HTMLSelectElement, current: string): void {
    box.addEventListener("change", () => {
        if (box.value === current) return;
        const fragment = new URLSearchParams(location.hash.replace(/^#/, ""));
        fragment.set("lang", box.value);
        try {
            sessionStorage.setItem(kFocusKey, box.id);
        } catch {
            // Without storage the page starts with its usual focus.
        }
        history.replaceState(history.state, "", `#${fragment.toString()}`);
        location.reload();
    });
}

// Whether a switch asked for the focus on its box, which then has it.
export function focusAfterSwitch(box: HTMLSelectElement): boolean {
    let id: string | null = null;
    try {
        id = sessionStorage.getItem(kFocusKey);
        sessionStorage.removeItem(kFocusKey);
    } catch {
        return false;
    }
    if (id !== box.id) return false;
    box.focus();
    return true;
}
