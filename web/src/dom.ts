// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers the page's files share to make and fill its elements.

export function element<K extends keyof HTMLElementTagNameMap>(
    tag: K,
    attributes: Record<string, string> = {},
    text?: string,
): HTMLElementTagNameMap[K] {
    const e = document.createElement(tag);
    for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
    if (text !== undefined) e.textContent = text;
    return e;
}

// Puts e at its designed place (wide layout); the narrow layout ignores it.
export function place(e: HTMLElement, left: number, top: number, width?: number, height?: number): void {
    e.classList.add("placed");
    e.style.setProperty("--left", `${left}px`);
    e.style.setProperty("--top", `${top}px`);
    if (width !== undefined) e.style.setProperty("--width", `${width}px`);
    if (height !== undefined) e.style.setProperty("--height", `${height}px`);
}

// A figure in a box from its first character; a figure too wide for its
// box shows whole in its tooltip, under the box's description.
export function showBox(box: HTMLInputElement, text: string): void {
    showBoxes([[box, text]]);
}

// As showBox for several boxes at once: every text first, then each box's
// width read, so that the page lays itself out once for all of them rather
// than once a box. A blank text always fits: its box is not measured, so
// that a step that only blanks boxes costs no layout.
export function showBoxes(shown: [HTMLInputElement, string][]): void {
    for (const [box, text] of shown) box.value = text;
    for (const [box, text] of shown) {
        const tip = box.dataset.tip ?? "";
        const figure = text.trim();
        if (figure !== "") box.scrollLeft = 0;
        const whole = figure !== "" && box.scrollWidth > box.clientWidth + 1 ? figure : "";
        box.title = whole === "" ? tip : tip === "" ? whole : `${tip}\n${whole}`;
    }
}

// Puts back the text accepted last when a keystroke is refused, the caret
// where the refused characters would have gone.
export function refuseKeystroke(input: HTMLInputElement, accepted: string): void {
    const caret = Math.max(0, (input.selectionStart ?? 1) - (input.value.length - accepted.length));
    input.value = accepted;
    input.setSelectionRange(caret, caret);
}
