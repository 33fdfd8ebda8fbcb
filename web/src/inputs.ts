// SPDX-License-Identifier: GPL-3.0-or-later
// The inputs' behaviour as the window's: the spin boxes' typing, clamping
// and arrows, and the seed box's typing, each rule from the presentation
// layer.

import { refuseKeystroke } from "./dom";
import { Bridge, Spin } from "./bridge";

// A spin box: a keystroke that leaves the text unreadable or above the
// maximum is refused; leaving the box brings its value into the range
// (empty: the minimum). The arrow keys and the two arrows step by one.
export function spinBehaviour(bridge: Bridge, input: HTMLInputElement, spin: Spin,
    up: HTMLButtonElement, down: HTMLButtonElement): void {
    let accepted = input.value;
    input.addEventListener("input", () => {
        if (bridge.spinAcceptable(input.value, spin)) accepted = input.value;
        else refuseKeystroke(input, accepted);
    });
    const show = (value: number) => {
        input.value = accepted = String(value);
        input.setAttribute("aria-valuenow", input.value);
    };
    const correct = () => show(bridge.readSpin(input.value, spin));
    input.addEventListener("change", correct);
    input.addEventListener("blur", correct);
    const step = (by: number) => show(bridge.clampSpin(bridge.readSpin(input.value, spin) + by, spin));
    input.addEventListener("keydown", (e) => {
        if (e.key === "ArrowUp" || e.key === "ArrowDown") {
            e.preventDefault();
            step(e.key === "ArrowUp" ? 1 : -1);
        }
    });
    up.addEventListener("click", () => step(1));
    down.addEventListener("click", () => step(-1));
}

// The seed box lets through only what reads as a seed, or nothing. A seed
// in it is in force, every run using it: the box is marked (class
// "imposed") and its tip, imposedTip, says so.
export function seedBehaviour(bridge: Bridge, input: HTMLInputElement, imposedTip: string): void {
    let accepted = input.value;
    const freeTip = input.title;
    const mark = () => {
        const imposed = input.value.trim() !== "";
        input.classList.toggle("imposed", imposed);
        input.title = imposed ? imposedTip : freeTip;
    };
    input.addEventListener("input", () => {
        if (bridge.seedAcceptable(input.value)) accepted = input.value;
        else refuseKeystroke(input, accepted);
        mark();
    });
    mark();
}
