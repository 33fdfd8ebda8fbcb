// SPDX-License-Identifier: GPL-3.0-or-later
// The form's tips where there is no hover: a control's tip (its title)
// shows in a bubble under it when the keyboard brings the focus to it or a
// finger taps it, and goes when the focus leaves, on Escape or on a tap
// elsewhere. A mouse keeps the browser's own tooltip. The bubble repeats the
// title, which screen readers already read as the description, so it is
// hidden from them.

import { element } from "./dom";

export function tipsOnFocusAndTap(root: HTMLElement): void {
    const bubble = element("div", { id: "TipBubble", class: "tip-bubble", "aria-hidden": "true" });
    bubble.hidden = true;
    document.body.append(bubble);
    let lastPointer = "";
    let shownFor: HTMLElement | null = null;

    const tipped = (target: EventTarget | null): HTMLElement | null => {
        const e = target instanceof Element ? target.closest<HTMLElement>("[title]") : null;
        return e && root.contains(e) && e.title.trim() !== "" ? e : null;
    };
    const show = (e: HTMLElement) => {
        bubble.textContent = e.title;
        bubble.hidden = false;
        const box = e.getBoundingClientRect();
        const width = Math.min(320, document.documentElement.clientWidth - 8);
        bubble.style.maxWidth = `${width}px`;
        const left = Math.max(4, Math.min(box.left, document.documentElement.clientWidth - width - 4));
        bubble.style.left = `${left + scrollX}px`;
        bubble.style.top = `${box.bottom + scrollY + 4}px`;
        shownFor = e;
    };
    const hide = () => {
        bubble.hidden = true;
        shownFor = null;
    };

    addEventListener("pointerdown", (e) => {
        lastPointer = e.pointerType;
        if (!tipped(e.target)) hide();
    }, true);
    addEventListener("keydown", (e) => {
        lastPointer = "";
        if (e.key === "Escape" && shownFor) hide();
    }, true);
    root.addEventListener("pointerup", (e) => {
        if (e.pointerType === "mouse") return;
        const e2 = tipped(e.target);
        if (e2) show(e2);
    });
    root.addEventListener("focusin", (e) => {
        const e2 = tipped(e.target);
        // A mouse click focuses too; its tooltip is the browser's.
        if (e2 && lastPointer !== "mouse") show(e2);
    });
    root.addEventListener("focusout", () => hide());
    addEventListener("scroll", () => shownFor && show(shownFor), { passive: true });
}
