// SPDX-License-Identifier: GPL-3.0-or-later
// The probability calculator over the plotted run: the range's two bounds,
// typed in their boxes or chosen by a Shift+drag across the tally, shaded on
// it where the plot window shows them; emptying a bound takes the range
// away. A typed bound stays as typed, whatever run is shown. The quantile
// box. Both lines come from the presentation layer.

import { Chart } from "./charts";
import { Form } from "./form";
import { Bridge } from "./bridge";

export class Calculator {
    // Whether the calculator reads a plotted run (its bounds are enabled).
    private reading = false;
    private readonly rangeFrom: HTMLInputElement;
    private readonly rangeTo: HTMLInputElement;
    private readonly quantileInput: HTMLInputElement;
    private readonly rangeLine: HTMLOutputElement;
    private readonly quantileLine: HTMLOutputElement;
    private readonly binomialInput: HTMLInputElement;
    private readonly binomialLine: HTMLOutputElement;
    private binomialTyped = "";
    private readonly tally: Chart;
    // Called when the range or the quantile may have changed.
    onChange: () => void = () => {};

    constructor(private readonly bridge: Bridge, form: Form) {
        this.rangeFrom = form.rangeFrom;
        this.rangeTo = form.rangeTo;
        this.quantileInput = form.quantileInput;
        this.rangeLine = form.rangeLine;
        this.quantileLine = form.quantileLine;
        this.binomialInput = form.binomialInput;
        this.binomialLine = form.binomialLine;
        this.tally = form.tally;
        // The binomial's box takes digits only; leaving it shows the n its
        // line uses, a value below λ raised to λ.
        this.binomialInput.addEventListener("input", () => {
            if (/^\s*\d*\s*$/.test(this.binomialInput.value)) this.binomialTyped = this.binomialInput.value;
            else this.binomialInput.value = this.binomialTyped;
            this.updateBinomial(false);
        });
        this.binomialInput.addEventListener("change", () => this.updateBinomial(true));
        for (const [bound, place] of [[this.rangeFrom, "RangeFrom"], [this.rangeTo, "RangeTo"]] as const) {
            const t = form.table.calculator.find((c) => c.name === place);
            if (t?.minimum !== undefined) bound.min = String(t.minimum);
            if (t?.maximum !== undefined) bound.max = String(t.maximum);
            bound.addEventListener("input", () => this.updateRange());
            // Leaving a bound that is not a whole number brings it to the
            // nearest one; a whole number stays as typed.
            bound.addEventListener("change", () => {
                if (bound.value !== "" && !Number.isInteger(Number(bound.value)))
                    bound.value = String(Math.round(Number(bound.value)));
                this.updateRange();
            });
        }
        this.quantileInput.addEventListener("input", () => this.updateQuantile());
        // Shift+drag across the tally sets both bounds.
        this.tally.onShiftDrag = (a, b) => {
            const range = this.reading ? bridge.draggedRange(a, b) : null;
            if (!range) return;
            this.rangeFrom.value = String(range.low);
            this.rangeTo.value = String(range.high);
            this.updateRange();
        };
    }

    get shown(): boolean {
        return this.reading;
    }

    // The calculator over the plotted run: the bounds as typed, and both
    // lines for that run.
    show(): void {
        this.reading = this.bridge.bounds() !== null;
        for (const bound of [this.rangeFrom, this.rangeTo]) bound.disabled = !this.reading;
        this.updateRange();
        this.updateQuantile();
        this.updateBinomial(true);
    }

    clear(): void {
        this.reading = false;
        for (const bound of [this.rangeFrom, this.rangeTo]) bound.disabled = true;
        this.updateRange();
        this.updateQuantile();
        this.updateBinomial(false);
    }

    private updateRange(): void {
        const [a, b] = [this.rangeFrom.value, this.rangeTo.value];
        const set = this.reading && a !== "" && b !== "";
        // Whole values, carried to the module as 32-bit integers.
        const whole = (text: string) => Math.max(-(2 ** 31), Math.min(2 ** 31 - 1, Math.round(Number(text))));
        const [x, y] = [whole(a), whole(b)];
        this.rangeLine.value = set ? this.bridge.rangeLine(x, y) : "";
        this.tally.setShade(set ? this.bridge.rangeShade(x, y) : null);
        this.onChange();
    }

    // Series8 and the binomial's line over the plotted run; raised shows
    // the n the line uses in the box.
    private updateBinomial(raised: boolean): void {
        const overlay = this.reading ? this.bridge.binomial(this.binomialInput.value) : null;
        if (!this.reading) this.bridge.binomial("");
        if (overlay && raised && this.binomialInput.value !== String(overlay.n))
            this.binomialInput.value = this.binomialTyped = String(overlay.n);
        this.binomialLine.value = overlay ? overlay.line : "";
        this.tally.setBinomial(overlay && overlay.points.x.length > 0 ? overlay.points.y : null,
            overlay ? overlay.top : 0);
        this.onChange();
    }

    private updateQuantile(): void {
        const text = this.quantileInput.value;
        this.quantileLine.value = this.reading ? this.bridge.quantileLine(text) : "";
        // A line at k on the tally while the quantile line names it.
        this.tally.setQuantileMark(this.reading ? this.bridge.quantileK(text) : null);
        this.onChange();
    }
}
