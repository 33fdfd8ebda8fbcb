// SPDX-License-Identifier: GPL-3.0-or-later
// The page's run: "Depart", "Fin" and "Tracé" through the presentation
// layer's run driver, which orders every step. This file gives the driver the
// form's inputs, shows what it lists, and waits as it says: a task between
// steps, a display frame between the frames of a live run.

import { Calculator } from "./calculator";
import { ColumnStore } from "./chart_columns";
import { Chart, ChartData, Range, kSeriesCount } from "./charts";
import { showBoxes } from "./dom";
import { Form } from "./form";
import { Frame, Next, Bridge, Shown } from "./bridge";
import { FitTableView } from "./table";

// The next task: a message to the page itself, which the browser takes in
// its turn with the input and the timers already waiting ("Fin" among them),
// without the clamp of nested timers and without waiting for a display
// frame. The browser still paints between two steps whenever its frame
// falls due, so a long run never freezes the page.
const channel = new MessageChannel();
const waiting: (() => void)[] = [];
channel.port1.onmessage = () => waiting.shift()?.();
const nextTask = () =>
    new Promise<void>((resolve) => {
        waiting.push(resolve);
        channel.port2.postMessage(null);
    });
const nextFrame = () => new Promise<number>((resolve) => requestAnimationFrame(resolve));

// Adds a sample to a list that keeps the last few thousand.
function keep(list: number[], sample: number): void {
    if (list.length >= 4096) list.shift();
    list.push(sample);
}

function rangesOf(f: Frame): { x: Range; y: Range } {
    return { x: { min: f.xLow, max: f.xHigh }, y: { min: f.yLow, max: f.yHigh } };
}

export class PageRun {
    private readonly pauseCaption: string;
    // What "Fin" puts back: the page before the run in progress, or before
    // the first of the runs that overtook an animated one.
    private before: Snapshot | null = null;
    // Counts the runs and replots started, so that one overtaken by a new
    // "Depart" or stopped by "Fin" leaves the page alone.
    private runs = 0;
    // Chart1's points of a live run so far, in arrays of the run's length.
    private liveX = new Float64Array(0);
    private liveY = new Float64Array(0);
    // The series' storage, kept from plot to plot.
    private readonly columns = new ColumnStore();
    // The result boxes by object name.
    private readonly boxByName: Map<string, HTMLInputElement>;
    // The time of each live frame's work (ms) and between frames, the last
    // few thousand, for the benchmark.
    readonly frameTimes: number[] = [];
    readonly frameIntervals: number[] = [];
    // Called when the page shows another run: one completed, or the last
    // completed one again after "Fin".
    onRunShown: () => void = () => {};
    // What follows each step besides the form and the charts (reader.ts).
    onShown: (s: Shown) => void = () => {};

    constructor(
        private readonly bridge: Bridge,
        private readonly form: Form,
        private readonly calculator: Calculator,
        private readonly fitTable: FitTableView,
    ) {
        this.boxByName = new Map(form.boxes.map((b) => [b.input.id, b.input]));
        this.pauseCaption = form.pause.textContent ?? "";
        form.speed.addEventListener("change", () => this.bridge.setSpeed(form.speed.selectedIndex));
        // The value a step takes shows at the next frame.
        form.pause.addEventListener("click", () => {
            this.bridge.togglePause();
            this.apply(this.bridge.shown());
        });
        form.step.addEventListener("click", () => {
            this.bridge.stepOnce();
            this.apply(this.bridge.shown());
        });
    }

    private setInputs(): void {
        const f = this.form;
        this.bridge.setInputs({
            points: f.spins[0].input.value,
            lambda: f.spins[1].input.value,
            seed: f.seedInput.value,
            traceAuto: f.radios[0].checked,
            speed: f.speed.selectedIndex,
        });
    }

    // What a run changes, to put back when "Fin" stops it.
    private snapshot() {
        const f = this.form;
        return {
            boxes: f.boxes.map((b) => b.input.value),
            seed: f.seedShown.value,
            fit: f.fitLine.value,
            estimate: f.estimateLine.value,
            trace: f.trace.hidden,
            values: f.values.current(),
            valuesRanges: f.values.ranges(),
            tally: f.tally.current(),
            tallyRanges: f.tally.ranges(),
            calculating: this.calculator.shown,
        };
    }

    private restore(s: Snapshot): void {
        const f = this.form;
        showBoxes([...f.boxes.map((b, i): [HTMLInputElement, string] => [b.input, s.boxes[i]]),
            [f.seedShown, s.seed]]);
        f.fitLine.value = s.fit;
        f.estimateLine.value = s.estimate;
        f.trace.hidden = s.trace;
        f.values.show(s.values);
        f.values.setRanges(s.valuesRanges.x, s.valuesRanges.y);
        f.tally.show(s.tally);
        f.tally.setRanges(s.tallyRanges.x, s.tallyRanges.y);
        if (s.calculating) this.calculator.show();
        else this.calculator.clear();
        this.fitTable.follow(f.tally.hasPoints());
    }

    // "Depart": a run, with a pause between its steps in which "Fin" can stop
    // it. During an animated run it starts anew, and "Fin" then puts back
    // what the page showed before the first.
    async depart(): Promise<void> {
        if (this.bridge.busy()) return;
        const overtaken = this.bridge.animating() ? this.before : null;
        // The spin boxes show what the run reads.
        for (const spin of this.form.spins) spin.input.dispatchEvent(new Event("change"));
        if (!this.bridge.depart()) return;
        this.before = overtaken ?? this.snapshot();
        await this.drive();
    }

    // The data panel's "Appliquer": loaded data in place of a run, or the
    // reason the text is refused (the page then shows what it showed).
    // Empty when it is shown or a run in progress refuses it.
    async showData(text: string, set: number): Promise<string> {
        if (this.bridge.busy()) return "";
        const overtaken = this.bridge.animating() ? this.before : null;
        const { result, error } = this.bridge.dataApply(text, set);
        if (result !== "taken") return error;
        this.before = overtaken ?? this.snapshot();
        await this.drive();
        return "";
    }

    // "Fin": stops a run in progress; the page then shows the last completed run.
    fin(): void {
        if (!this.bridge.busy() && !this.bridge.animating()) return;
        this.bridge.stop();
        ++this.runs;
        this.showLiveControls(false, false);
        if (this.before) this.restore(this.before);
        // The charts as they were before the run: as if cleared and shown again.
        this.onShown({ boxes: {}, live: { running: false, paused: false }, clear: true });
        this.before = null;
        delete document.documentElement.dataset.busy;
        this.onRunShown();
    }

    // "Tracé": plots the last completed run again.
    async replot(): Promise<void> {
        this.setInputs();
        if (!this.bridge.replot()) return;
        await this.drive();
    }

    // Advances the driver to the end of the run or replot, waiting between
    // its steps as it says; stops when a new run or "Fin" overtakes it.
    private async drive(): Promise<void> {
        const run = ++this.runs;
        document.documentElement.dataset.busy = "1";
        let lastFrame = -1;
        for (;;) {
            this.setInputs();
            const t0 = performance.now();
            const { next, shown } = this.bridge.advance();
            this.apply(shown);
            if (shown.frame) keep(this.frameTimes, performance.now() - t0);
            if (next === Next.Done) break;
            if (next === Next.Yield) {
                await nextTask();
            } else {
                const time = await nextFrame();
                if (shown.frame && lastFrame >= 0) keep(this.frameIntervals, time - lastFrame);
                lastFrame = time;
            }
            if (run !== this.runs) return;
        }
        this.before = null;
        delete document.documentElement.dataset.busy;
        this.onRunShown();
    }

    // Shows what the driver listed, in its order.
    private apply(s: Shown): void {
        const f = this.form;
        if (s.live) this.showLiveControls(s.live.running, s.live.paused);
        if (s.clear) this.clearCharts();
        const boxes: [HTMLInputElement, string][] = [];
        for (const [name, text] of Object.entries(s.boxes)) {
            const box = this.boxByName.get(name);
            if (box) boxes.push([box, text]);
        }
        if (s.seed !== undefined) boxes.push([f.seedShown, s.seed]);
        showBoxes(boxes);
        if (s.values) {
            const s1 = this.bridge.series(1, this.columnsInto(1));
            f.values.show({ x: s1.x, ys: [s1.y] }, rangesOf(s.values));
        }
        if (s.tally) {
            f.tally.show(this.tallyData(), rangesOf(s.tally));
            f.fitLine.value = this.bridge.fitLine();
            f.estimateLine.value = this.bridge.estimateLine();
            this.calculator.show();
            this.fitTable.follow(true);
        }
        if (s.frame) this.showFrame(s.frame.values, s.frame.tally);
        if (s.trace) f.trace.hidden = false;
        this.onShown(s);
    }

    private clearCharts(): void {
        this.form.values.clear();
        this.form.tally.clear();
        this.form.fitLine.value = "";
        this.form.estimateLine.value = "";
        this.calculator.clear();
        this.fitTable.follow(false);
    }

    private showLiveControls(running: boolean, paused: boolean): void {
        const f = this.form;
        f.pause.disabled = f.step.disabled = !running;
        f.pause.textContent = running && paused ? f.resumeCaption : this.pauseCaption;
    }

    // Where Series<n> goes: storage that what "Fin" puts back does not hold.
    private columnsInto(n: number) {
        return this.columns.into(n, [this.before?.values ?? null, this.before?.tally ?? null]);
    }

    // Chart2's series from the binding, Series2..Series7 over one x.
    private tallyData(): ChartData {
        const ys: (Float64Array | null)[] = [];
        let x: Float64Array = new Float64Array(0);
        for (let n = 2; n <= kSeriesCount; ++n) {
            const s = this.bridge.series(n, this.columnsInto(n));
            ys.push(s.x.length > 0 ? s.y : null);
            if (s.x.length > 0) x = s.x;
        }
        return { x, ys };
    }

    // A frame of the live run: its new values appended to Chart1, and Chart2
    // for the values so far (the four boxes that follow the values come with
    // the other boxes).
    private showFrame(valuesFrame: Frame, tallyFrame: Frame): void {
        const f = this.bridge.liveFrame();
        if (this.liveX.length !== f.total) {
            this.liveX = new Float64Array(f.total);
            this.liveY = new Float64Array(f.total);
        }
        const at = f.newX.length > 0 ? f.newX[0] - 1 : 0;
        this.liveX.set(f.newX, at);
        this.liveY.set(f.newY, at);
        const n = f.shown;
        this.form.values.showAppended(
            { x: this.liveX.subarray(0, n), ys: [this.liveY.subarray(0, n)] },
            rangesOf(valuesFrame),
        );
        const ys: (Float64Array | null)[] = new Array<Float64Array | null>(kSeriesCount - 1).fill(null);
        let x: Float64Array = new Float64Array(0);
        for (const s of f.tally) {
            ys[s.number - 2] = s.points.y;
            x = s.points.x;
        }
        this.form.tally.show({ x, ys }, rangesOf(tallyFrame));
    }

    // The two charts, for the benchmark.
    charts(): [Chart, Chart] {
        return [this.form.values, this.form.tally];
    }

    // For the benchmark: "Tracé" up to its clear, then the plot of both
    // charts and the fit line from the completed run, without its waits.
    clearForPlot(): void {
        this.setInputs();
        if (this.bridge.replot()) this.apply(this.bridge.advance().shown);
    }
    fillCharts(): void {
        if (!this.bridge.busy()) this.clearForPlot();
        for (;;) {
            const { next, shown } = this.bridge.advance();
            this.apply(shown);
            if (next === Next.Done) return;
        }
    }
}

type Snapshot = ReturnType<PageRun["snapshot"]>;
