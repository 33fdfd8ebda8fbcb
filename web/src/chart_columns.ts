// SPDX-License-Identifier: GPL-3.0-or-later
// Storage for the charts' series, kept from plot to plot. A new array of
// 60000 numbers costs the first touch of its memory, which on a busy machine
// takes many times the copy into it; arrays kept are touched already. There
// are two banks: the plot being shown fills one while what "Fin" puts back
// may still hold the other.

import type { SeriesPoints } from "./bridge";
import type { ChartData } from "./charts";

type Bank = Map<number, SeriesPoints>;

export class ColumnStore {
    private readonly banks: Bank[] = [new Map(), new Map()];

    // What fills series number with its points: views of the given count on
    // storage of a bank that none of kept refers to, or new arrays when kept
    // holds parts of both.
    into(number: number, kept: (ChartData | null)[]): ((count: number) => SeriesPoints) | undefined {
        const used = new Set<ArrayBufferLike>();
        for (const d of kept)
            if (d) for (const a of [d.x, ...d.ys]) if (a) used.add(a.buffer);
        const bank = this.banks.find((b) => ![...b.values()].some((p) => used.has(p.x.buffer) ||
            used.has(p.y.buffer)));
        if (!bank) return undefined;
        return (count) => {
            let p = bank.get(number);
            if (!p || p.x.length < count) {
                p = { x: new Float64Array(count), y: new Float64Array(count) };
                bank.set(number, p);
            }
            return { x: p.x.subarray(0, count), y: p.y.subarray(0, count) };
        };
    }
}
