// SPDX-License-Identifier: GPL-3.0-or-later
// The page's run: the steps of "Depart", "Fin" and "Tracé", and the live run
// ("Animation" other than "non") a frame of the display at a time. Every
// figure and text comes from the presentation layer; this file only orders
// the steps, shows and waits.

import { Calculator } from "./calculator";
import { Chart, ChartData, kSeriesCount } from "./charts";
import { showBox } from "./dom";
import { boxOf, Form } from "./form";
import { Presenter } from "./presenter";
import { FitTableView } from "./table";

const nextTask = () => new Promise<void>((resolve) => setTimeout(resolve, 0));
// The live run's clock, in seconds.
const nowSeconds = () => performance.now() / 1000;

// Adds a sample to a list that keeps the last few thousand.
function keep(list: number[], sample: number): void {
    if (list.length >= 4096) list.shift();
    list.push(sample);
}

export class PageRun {
    private busy = false;
    private stopRequested = false;
    private readonly pauseCaption: string;
    // The animated run in progress: what "Fin" puts back, the pending frame,
    // and the end of its wait (true once every value is shown).
    private animation: { before: Snapshot; frame: number; done: (complete: boolean) => void } | null =
        null;
    // Chart1's points of the live run so far, in arrays of the run's length,
    // and the lowest and highest value among them.
    private liveX = new Float64Array(0);
    private liveY = new Float64Array(0);
    private liveLow = Infinity;
    private liveHigh = -Infinity;
    private liveFramed = -1;
    // Counts the runs started, so that a run overtaken by a new "Depart" leaves the page alone.
    private runs = 0;
    // The result boxes by the binding's numbers, for the live frames' figures.
    private readonly boxByNumber: Map<number, HTMLInputElement>;
    private readonly runSeconds: HTMLInputElement;
    private readonly plotSeconds: HTMLInputElement;
    // The time of each live frame's work (ms) and between frames, the last
    // few thousand, for the benchmark.
    readonly frameTimes: number[] = [];
    readonly frameIntervals: number[] = [];

    constructor(
        private readonly presenter: Presenter,
        private readonly form: Form,
        private readonly calculator: Calculator,
        private readonly fitTable: FitTableView,
    ) {
        this.boxByNumber = new Map(form.boxes.map((b) => [b.number, b.input]));
        this.runSeconds = boxOf(form, "RunSeconds");
        this.plotSeconds = boxOf(form, "PlotSeconds");
        this.pauseCaption = form.pause.textContent ?? "";
        form.speed.addEventListener("change", () => {
            if (this.animation) this.presenter.liveSetSpeed(form.speed.selectedIndex, nowSeconds());
        });
        form.pause.addEventListener("click", () => {
            if (!this.animation) return;
            this.presenter.liveTogglePause(nowSeconds());
            this.showPaused();
        });
        form.step.addEventListener("click", () => {
            if (!this.animation) return;
            this.presenter.liveStep(nowSeconds());
            this.showPaused();
        });
    }

    private readSpins(): { n: number; lambda: number } {
        const [n, lambda] = this.form.spins;
        return { n: this.presenter.readSpin(n.input.value, 1),
            lambda: this.presenter.readSpin(lambda.input.value, 2) };
    }

    // What a run changes, to put back when "Fin" stops it.
    private snapshot() {
        const f = this.form;
        return {
            boxes: f.boxes.map((b) => b.input.value),
            seed: f.seedShown.value,
            fit: f.fitLine.value,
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
        f.boxes.forEach((b, i) => showBox(b.input, s.boxes[i]));
        showBox(f.seedShown, s.seed);
        f.fitLine.value = s.fit;
        f.trace.hidden = s.trace;
        f.values.show(s.values);
        f.values.setRanges(s.valuesRanges.x, s.valuesRanges.y);
        f.tally.show(s.tally);
        f.tally.setRanges(s.tallyRanges.x, s.tallyRanges.y);
        if (s.calculating) this.calculator.show();
        else this.calculator.clear();
        this.fitTable.follow(f.tally.hasPoints());
    }

    private clearCharts(): void {
        this.form.values.clear();
        this.form.tally.clear();
        this.form.fitLine.value = "";
        this.presenter.clearPlot();
        this.calculator.clear();
        this.fitTable.follow(false);
    }

    // "Depart": a run, with a pause between its steps in which "Fin" can stop
    // it. During an animated run it starts anew, and "Fin" then puts back
    // what the page showed before the first.
    async depart(): Promise<void> {
        const overtaken = this.animation?.before;
        if (this.busy && !overtaken) return;
        this.endAnimation(false);
        const run = ++this.runs;
        this.busy = true;
        this.stopRequested = false;
        document.documentElement.dataset.busy = "1";
        const before = overtaken ?? this.snapshot();
        const stopped = () => {
            if (run !== this.runs) return true;
            if (!this.stopRequested) return false;
            this.restore(before);
            return true;
        };
        const f = this.form;
        try {
            const start = performance.now();
            for (const box of f.boxes) showBox(box.input, " ");
            showBox(f.seedShown, " ");
            await nextTask();
            if (stopped()) return;

            for (const spin of f.spins) spin.input.dispatchEvent(new Event("change"));
            const { n, lambda } = this.readSpins();
            const seed = this.presenter.seedFor(f.seedInput.value);
            this.presenter.draw(lambda, n, seed);
            showBox(f.seedShown, this.presenter.seedText(seed));
            this.clearCharts();
            await nextTask();
            if (stopped()) return;

            const animated = f.speed.selectedIndex !== 0;
            if (!animated) {
                this.presenter.tally();
                await nextTask();
                if (stopped()) return;
            } else {
                // The live run tallies the values as it shows them.
                const complete = await this.animate(lambda, before);
                if (stopped() || !complete) return;
            }

            this.presenter.finish(lambda);
            for (const box of f.boxes) {
                if (box.input === this.runSeconds)
                    showBox(box.input, this.presenter.seconds(performance.now() - start));
                else if (box.input !== this.plotSeconds)
                    showBox(box.input, this.presenter.boxText(box.number));
            }
            f.trace.hidden = false;
            if (f.radios[0].checked) {
                const t0 = performance.now();
                this.fillCharts();
                showBox(this.plotSeconds, this.presenter.seconds(performance.now() - t0));
            } else if (animated) {
                // A run left unplotted ends with the charts cleared, as the plain run leaves them.
                this.clearCharts();
            }
        } finally {
            if (run === this.runs) {
                this.busy = false;
                this.stopRequested = false;
                delete document.documentElement.dataset.busy;
            }
        }
    }

    // "Fin": stops a run in progress; the page then shows the last completed run.
    fin(): void {
        if (!this.busy) return;
        this.stopRequested = true;
        this.endAnimation(false);
    }

    // The live run over the drawn values, a frame of the display at a time;
    // true once every value is shown, false when it is stopped.
    private animate(lambda: number, before: Snapshot): Promise<boolean> {
        return new Promise<boolean>((done) => {
            this.presenter.liveStart(lambda, this.form.speed.selectedIndex, nowSeconds());
            this.liveLow = Infinity;
            this.liveHigh = -Infinity;
            this.liveFramed = -1;
            const animation = { before, frame: 0, done };
            this.animation = animation;
            this.form.pause.disabled = this.form.step.disabled = false;
            this.showPaused();
            let last = -1;
            const tick = (time: number) => {
                if (this.animation !== animation) return;
                const t0 = performance.now();
                this.presenter.liveAdvance(t0 / 1000);
                // The frame that completes the run is not drawn: the plain
                // run's end replaces it in this same task.
                if (this.presenter.liveComplete()) {
                    this.endAnimation(true);
                    return;
                }
                if (this.presenter.liveShown() !== this.liveFramed) {
                    this.showFrame();
                    keep(this.frameTimes, performance.now() - t0);
                    if (last >= 0) keep(this.frameIntervals, time - last);
                }
                last = time;
                animation.frame = requestAnimationFrame(tick);
            };
            animation.frame = requestAnimationFrame(tick);
        });
    }

    // Ends the animated run in progress, if any: complete, or stopped.
    private endAnimation(complete: boolean): void {
        const a = this.animation;
        if (!a) return;
        this.animation = null;
        cancelAnimationFrame(a.frame);
        this.presenter.liveStop();
        this.form.pause.disabled = this.form.step.disabled = true;
        this.showPaused();
        a.done(complete);
    }

    private showPaused(): void {
        const paused = this.animation !== null && this.presenter.livePaused();
        this.form.pause.textContent = paused ? this.form.resumeCaption : this.pauseCaption;
    }

    // A frame of the live run: its new values appended to Chart1, whose keys
    // span the whole run; Chart2 for the values so far, its counts up to the
    // frame's top; the four boxes that follow the values.
    private showFrame(): void {
        const f = this.presenter.liveFrame();
        this.liveFramed = f.shown;
        if (this.liveX.length !== f.total) {
            this.liveX = new Float64Array(f.total);
            this.liveY = new Float64Array(f.total);
        }
        const at = f.newX.length > 0 ? f.newX[0] - 1 : 0;
        this.liveX.set(f.newX, at);
        this.liveY.set(f.newY, at);
        for (const v of f.newY) {
            if (v < this.liveLow) this.liveLow = v;
            if (v > this.liveHigh) this.liveHigh = v;
        }
        const n = f.shown;
        this.form.values.showAppended({ x: this.liveX.subarray(0, n), ys: [this.liveY.subarray(0, n)] }, {
            x: { min: 0.5, max: f.total + 0.5 },
            y: n > 0 ? { min: this.liveLow - 0.5, max: this.liveHigh + 0.5 } : { min: 0, max: 1 },
        });
        const ys: (Float64Array | null)[] = new Array<Float64Array | null>(kSeriesCount - 1).fill(null);
        let x: Float64Array = new Float64Array(0);
        for (const s of f.tally) {
            ys[s.number - 2] = s.points.y;
            x = s.points.x;
        }
        this.form.tally.show({ x, ys }, {
            x: x.length > 0 ? { min: x[0] - 0.5, max: x[x.length - 1] + 0.5 } : { min: 0, max: 1 },
            y: { min: 0, max: f.tallyTop > 0 ? f.tallyTop * 1.05 : 1 },
        });
        for (const [box, text] of f.figures) {
            const input = this.boxByNumber.get(box);
            if (input) showBox(input, text);
        }
    }

    // "Tracé": plots the last completed run again.
    async replot(): Promise<void> {
        if (this.busy) return;
        this.busy = true;
        try {
            const t0 = performance.now();
            this.clearCharts();
            await nextTask();
            this.fillCharts();
            showBox(this.plotSeconds, this.presenter.seconds(performance.now() - t0));
        } finally {
            this.busy = false;
        }
    }

    // The two charts, for the benchmark.
    charts(): [Chart, Chart] {
        return [this.form.values, this.form.tally];
    }

    // Both charts and the fit line from the completed run; the normal counts
    // are scaled by what the points box shows now.
    fillCharts(): void {
        this.presenter.plot(this.readSpins().n);
        const s1 = this.presenter.series(1);
        this.form.values.show({ x: s1.x, ys: [s1.y] });
        const ys: (Float64Array | null)[] = [];
        let x: Float64Array = new Float64Array(0);
        for (let n = 2; n <= kSeriesCount; ++n) {
            const s = this.presenter.series(n);
            ys.push(s.x.length > 0 ? s.y : null);
            if (s.x.length > 0) x = s.x;
        }
        const data: ChartData = { x, ys };
        this.form.tally.show(data);
        this.form.fitLine.value = this.presenter.fitLine();
        this.calculator.show();
        this.fitTable.follow(true);
    }
}

type Snapshot = ReturnType<PageRun["snapshot"]>;
