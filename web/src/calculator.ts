// SPDX-License-Identifier: GPL-3.0-or-later
// The probability calculator over the plotted run: the range's two bounds
// over its plot window, chosen in their boxes or by a Shift+drag across the
// tally, shaded on it, and Échap taking the range away; the quantile box.
// Both lines come from the presentation layer.

import { Chart } from "./charts";
import { Form } from "./form";
import { Presenter } from "./presenter";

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

    constructor(private readonly presenter: Presenter, form: Form) {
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
        for (const bound of [this.rangeFrom, this.rangeTo]) {
            bound.addEventListener("input", () => this.updateRange());
            // Leaving a bound brings it to a whole value of the plot window.
            bound.addEventListener("change", () => {
                const span = this.presenter.bounds();
                if (span && bound.value !== "") {
                    const v = Math.round(Number(bound.value));
                    bound.value = String(Math.min(span.high, Math.max(span.low, v)));
                }
                this.updateRange();
            });
        }
        this.quantileInput.addEventListener("input", () => this.updateQuantile());
        // Échap takes the range away, wherever the focus is.
        addEventListener("keydown", (e) => {
            if (e.key === "Escape") this.clearRange();
        });
        // Shift+drag across the tally sets both bounds.
        this.tally.onShiftDrag = (a, b) => {
            const range = this.reading ? presenter.draggedRange(a, b) : null;
            if (!range) return;
            this.rangeFrom.value = String(range.low);
            this.rangeTo.value = String(range.high);
            this.updateRange();
        };
    }

    get shown(): boolean {
        return this.reading;
    }

    // The calculator over the plotted run: the bounds over its plot window
    // (a bound outside it is brought in), and both lines.
    show(): void {
        const span = this.presenter.bounds();
        this.reading = span !== null;
        for (const bound of [this.rangeFrom, this.rangeTo]) {
            bound.disabled = !span;
            if (!span) continue;
            bound.min = String(span.low);
            bound.max = String(span.high);
            if (bound.value !== "")
                bound.value = String(Math.min(span.high, Math.max(span.low, Number(bound.value))));
        }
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

    // Échap: no range.
    clearRange(): void {
        this.rangeFrom.value = "";
        this.rangeTo.value = "";
        this.updateRange();
    }

    private updateRange(): void {
        const [a, b] = [this.rangeFrom.value, this.rangeTo.value];
        const set = this.reading && a !== "" && b !== "";
        const [x, y] = [Math.round(Number(a)), Math.round(Number(b))];
        this.rangeLine.value = set ? this.presenter.rangeLine(x, y) : "";
        this.tally.setShade(set ? { low: Math.min(x, y), high: Math.max(x, y) } : null);
        this.onChange();
    }

    // Series8 and the binomial's line over the plotted run; raised shows
    // the n the line uses in the box.
    private updateBinomial(raised: boolean): void {
        const overlay = this.reading ? this.presenter.binomial(this.binomialInput.value) : null;
        if (!this.reading) this.presenter.binomial("");
        if (overlay && raised && this.binomialInput.value !== String(overlay.n))
            this.binomialInput.value = this.binomialTyped = String(overlay.n);
        this.binomialLine.value = overlay ? overlay.line : "";
        this.tally.setBinomial(overlay && overlay.points.x.length > 0 ? overlay.points.y : null,
            overlay ? overlay.top : 0);
        this.onChange();
    }

    private updateQuantile(): void {
        const text = this.quantileInput.value;
        this.quantileLine.value = this.reading ? this.presenter.quantileLine(text) : "";
        // A line at k on the tally while the quantile line names it.
        this.tally.setQuantileMark(this.reading ? this.presenter.quantileK(text) : null);
        this.onChange();
    }
}
