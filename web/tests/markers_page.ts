// SPDX-License-Identifier: GPL-3.0-or-later
// The test page for the marker plugin: the same 60000 points drawn by uPlot's
// own points and by markerPlugin, at 960 x 960 CSS px each, for
// markers.test.mjs to compare and web_bench.mjs to time.

import uPlot from "uplot";

import { markerPlugin, MarkerStyle } from "../src/markers";

const kCount = 60000;
const kStyle: MarkerStyle = { shape: "circle", size: 3, fill: "#ff0000", stroke: null };

// A fixed sequence of values around 49 (a small linear congruential generator).
function makeValues(): number[][] {
    const x: number[] = [];
    const y: number[] = [];
    let state = 12345;
    for (let i = 1; i <= kCount; ++i) {
        state = (Math.imul(state, 1103515245) + 12345) >>> 0;
        x.push(i);
        y.push(30 + (state >>> 8) % 40);
    }
    return [x, y];
}

function makePlot(ownPoints: boolean, target: HTMLElement): uPlot {
    const series: uPlot.Series = ownPoints
        ? { paths: () => null, points: { show: true, size: kStyle.size, width: 0, fill: kStyle.fill,
            stroke: kStyle.fill } }
        : { paths: () => null, points: { show: false } };
    const u = new uPlot({
        width: 960,
        height: 960,
        legend: { show: false },
        cursor: { show: false },
        scales: { x: { time: false, auto: false, range: (_u, min, max) => [min, max] },
            y: { auto: false, range: (_u, min, max) => [min, max] } },
        axes: [{ show: false }, { show: false }],
        series: [{}, series],
        padding: [0, 0, 0, 0],
        plugins: ownPoints ? [] : [markerPlugin(() => [{ series: 1, style: kStyle }])],
    }, makeValues() as uPlot.AlignedData, target);
    u.batch(() => {
        u.setScale("x", { min: 0.5, max: kCount + 0.5 });
        u.setScale("y", { min: 29.5, max: 69.5 });
    });
    return u;
}

function plotPixels(u: uPlot): Uint8ClampedArray {
    const { left, top, width, height } = u.bbox;
    return u.ctx.getImageData(left, top, width, height).data;
}

// Medians of `repetitions` redraws, in ms.
function timeRedraws(u: uPlot, repetitions: number): number {
    const times: number[] = [];
    for (let i = 0; i < repetitions; ++i) {
        const t0 = performance.now();
        u.batch(() => u.redraw(false));
        times.push(performance.now() - t0);
    }
    times.sort((a, b) => a - b);
    return times[Math.floor(times.length / 2)];
}

// uPlot draws in a microtask after it is made: compare once both have drawn.
setTimeout(() => {
    const own = makePlot(true, document.getElementById("own")!);
    const stamped = makePlot(false, document.getElementById("stamped")!);
    const a = plotPixels(own);
    const b = plotPixels(stamped);
    // Coverage (alpha) compared pixel by pixel.
    let covered = 0;
    let differing = 0;
    let sumA = 0;
    let sumB = 0;
    for (let i = 3; i < a.length; i += 4) {
        if (a[i] > 0 || b[i] > 0) ++covered;
        if (Math.abs(a[i] - b[i]) > 96) ++differing;
        sumA += a[i];
        sumB += b[i];
    }
    (window as unknown as { markerResult: unknown }).markerResult = {
        covered,
        differing,
        inkRatio: sumB / sumA,
        time: () => ({ own: timeRedraws(own, 15), stamped: timeRedraws(stamped, 15) }),
    };
    document.documentElement.dataset.ready = "1";
}, 0);
