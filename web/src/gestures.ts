// SPDX-License-Identifier: GPL-3.0-or-later
// A chart's ways of looking closer, as the window's: the wheel or a pinch
// zooms, a drag (two fingers on a touch screen) pans, a double-click or a
// double-tap fits the whole run again; a Shift+drag chooses a range
// (onShiftDrag), a right click or a long press opens the menu (onMenu), and
// a mouse over the plot, or a tap, shows the tip. A finger's vertical swipe
// scrolls the page, so that a chart never traps a phone's reader.

import type { Chart } from "./charts";

// On the chart's plot, which each restyle makes anew.
export function allowLookingCloser(chart: Chart): void {
    const over = chart.u.over;
    over.addEventListener(
        "wheel",
        (e) => {
            e.preventDefault();
            // 0.85 per wheel notch of 120.
            chart.zoomAt(e.offsetX, e.offsetY, Math.pow(0.85, -e.deltaY / 120));
        },
        { passive: false },
    );
    const pointers = new Map<number, { x: number; y: number }>();
    let pinch = 0;
    let lastTap = { time: 0, x: 0, y: 0 };
    let press: { id: number; timer: number; x: number; y: number } | null = null;
    let dragFrom: number | null = null;
    const keyAt = (e: PointerEvent) =>
        chart.u.posToVal(e.clientX - over.getBoundingClientRect().left, "x");
    const endPress = () => {
        if (press) clearTimeout(press.timer);
        press = null;
    };
    over.addEventListener("pointerdown", (e) => {
        if (e.button !== 0) return;
        over.setPointerCapture(e.pointerId);
        if (e.shiftKey && chart.onShiftDrag && chart.hasPoints()) {
            dragFrom = keyAt(e);
            chart.onShiftDrag(dragFrom, dragFrom);
            chart.hideTip();
            return;
        }
        pointers.set(e.pointerId, { x: e.clientX, y: e.clientY });
        if (pointers.size === 2) {
            const [a, b] = [...pointers.values()];
            pinch = Math.hypot(a.x - b.x, a.y - b.y);
            endPress();
        } else if (e.pointerType !== "mouse") {
            // A long press opens the menu, as a right click does.
            const x = e.clientX;
            const y = e.clientY;
            press = {
                id: e.pointerId,
                x,
                y,
                timer: window.setTimeout(() => {
                    press = null;
                    pointers.clear();
                    chart.onMenu?.(x, y);
                }, 550),
            };
        }
        chart.hideTip();
    });
    over.addEventListener("pointermove", (e) => {
        if (dragFrom !== null) {
            chart.onShiftDrag?.(dragFrom, keyAt(e));
            return;
        }
        const last = pointers.get(e.pointerId);
        if (!last) {
            if (e.pointerType === "mouse") chart.showTip(e);
            return;
        }
        if (press && Math.hypot(e.clientX - press.x, e.clientY - press.y) > 8) endPress();
        if (pointers.size === 2) {
            const [a0, b0] = [...pointers.values()];
            pointers.set(e.pointerId, { x: e.clientX, y: e.clientY });
            const [a, b] = [...pointers.values()];
            // The two fingers' middle drags the view, their spread zooms it.
            chart.panBy((a.x + b.x - a0.x - b0.x) / 2, (a.y + b.y - a0.y - b0.y) / 2);
            const d = Math.hypot(a.x - b.x, a.y - b.y);
            if (pinch > 0 && d > 0) {
                const rect = over.getBoundingClientRect();
                chart.zoomAt((a.x + b.x) / 2 - rect.left, (a.y + b.y) / 2 - rect.top, pinch / d);
            }
            pinch = d;
            return;
        }
        if (press) return;
        chart.panBy(e.clientX - last.x, e.clientY - last.y);
        pointers.set(e.pointerId, { x: e.clientX, y: e.clientY });
    });
    const up = (e: PointerEvent) => {
        dragFrom = null;
        if (!pointers.delete(e.pointerId)) return;
        const wasPress = press !== null;
        endPress();
        if (e.pointerType !== "mouse" && wasPress && e.type === "pointerup") {
            const now = performance.now();
            if (
                now - lastTap.time < 350 &&
                Math.hypot(e.clientX - lastTap.x, e.clientY - lastTap.y) < 24
            ) {
                chart.fit();
                lastTap = { time: 0, x: 0, y: 0 };
            } else {
                lastTap = { time: now, x: e.clientX, y: e.clientY };
                // A tap says what a hover would: the tip of the bar or point.
                chart.showTip(e);
            }
        }
        pinch = 0;
    };
    over.addEventListener("pointerup", up);
    over.addEventListener("pointercancel", up);
    over.addEventListener("dblclick", () => chart.fit());
    // A lifted finger leaves too; its tap's tip stays until the next touch.
    over.addEventListener("pointerleave", (e) => {
        if (e.pointerType === "mouse") chart.hideTip();
    });
    // The browser scrolls the page on a finger's vertical swipe; every other
    // touch gesture is the chart's.
    over.style.touchAction = "pan-y";
}

// The menu on a right click anywhere on the chart, once for its figure.
export function allowMenu(chart: Chart): void {
    chart.figure.addEventListener("contextmenu", (e) => {
        e.preventDefault();
        chart.onMenu?.(e.clientX, e.clientY);
    });
}
