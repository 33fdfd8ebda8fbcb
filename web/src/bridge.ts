// SPDX-License-Identifier: GPL-3.0-or-later
// The WebAssembly module (web/wasm/binding.cpp) as typed calls. Every number
// and text the page shows comes through here, from the presentation layer.
// The calls' types are binding.cpp's own (generated/exports.ts, written by
// the build), and the shapes of their answers are in types.ts.

import createVelmarine from "velmarine-wasm-glue";
import wasmBinary from "velmarine-wasm-binary";

import type { Exports } from "./generated/exports";
import type {
    ChartFrame,
    ClassData,
    Extent,
    FitTableData,
    FormTable,
    HelpTexts,
    Language,
    LinePicture,
    LineRange,
    LiveFrame,
    PageTexts,
    ProcessAnswer,
    PupilLines,
    Rect,
    RunInputs,
    RunLink,
    SeriesPoints,
    Shown,
    Spin,
    UrnData,
} from "./types";
import { CursorKey, Next } from "./types";

// The shapes of the module's answers, for the page's other modules.
export type { BoxKey } from "./generated/layer";
export type * from "./types";
export { chartLooks, CursorKey, Next } from "./types";

// The presentation layer (present/) through the binding.
export class Bridge {
    private constructor(private readonly m: Exports) {}

    static async load(): Promise<Bridge> {
        const m = (await createVelmarine({ wasmBinary: await inflated(wasmBinary) })) as Exports;
        return new Bridge(m);
    }

    private text(pointer: number): string {
        const heap = this.m.HEAPU8;
        let end = pointer;
        while (heap[end] !== 0) ++end;
        return decoder.decode(heap.subarray(pointer, end));
    }

    // Calls f with text as a NUL-terminated UTF-8 string in the module's memory.
    private withText<T>(text: string, f: (pointer: number) => T): T {
        const bytes = encoder.encode(text);
        const pointer = this.m._malloc(bytes.length + 1);
        this.m.HEAPU8.set(bytes, pointer);
        this.m.HEAPU8[pointer + bytes.length] = 0;
        try {
            return f(pointer);
        } finally {
            this.m._free(pointer);
        }
    }

    formTable(): FormTable {
        return JSON.parse(this.text(this.m._VmFormJson())) as FormTable;
    }
    // Every text from now on in the language of a code or tag ("en", "en-GB");
    // false, and French, when there are no texts for it.
    setLanguage(tag: string): boolean {
        return this.withText(tag, (p) => this.m._VmSetLanguage(p) !== 0);
    }
    // The code of the language in use.
    language(): string {
        return this.text(this.m._VmLanguage());
    }
    languages(): Language[] {
        return JSON.parse(this.text(this.m._VmLanguages())) as Language[];
    }
    pageTexts(): PageTexts {
        return JSON.parse(this.text(this.m._VmPageTexts())) as PageTexts;
    }
    // The line that refuses a text of length bytes, too long for a QR code.
    qrRefusal(length: number): string {
        return this.text(this.m._VmQrRefusal(length));
    }
    // The mean of the run on screen.
    shownMean(): number {
        return this.m._VmShownMean();
    }
    help(): HelpTexts {
        return JSON.parse(this.text(this.m._VmHelp())) as HelpTexts;
    }
    setDecimal(decimal: "," | "."): void {
        this.m._VmSetDecimal(decimal.charCodeAt(0));
    }
    // The spin boxes' rules; spin 1 is N, spin 2 lambda. Its text as a run reads it.
    readSpin(text: string, spin: Spin): number {
        return this.withText(text, (p) => this.m._VmReadSpin(p, spin));
    }
    // Whether the spin box lets this text through as it is typed.
    spinAcceptable(text: string, spin: Spin): boolean {
        return this.withText(text, (p) => this.m._VmSpinTextAcceptable(p, spin) !== 0);
    }
    // A value brought into the spin box's range.
    clampSpin(value: number, spin: Spin): number {
        return this.m._VmClampSpin(value, spin);
    }
    seedAcceptable(text: string): boolean {
        return this.withText(text, (p) => this.m._VmSeedAcceptable(p) !== 0);
    }
    // The inputs the driver's next steps read.
    setInputs(inputs: RunInputs): void {
        this.withText(inputs.points, (points) =>
            this.withText(inputs.lambda, (lambda) =>
                this.withText(inputs.seed, (seed) =>
                    this.m._VmSetInputs(points, lambda, seed, inputs.traceAuto ? 1 : 0, inputs.speed))));
    }
    // "Depart" and "Tracé"; false when refused.
    depart(): boolean {
        return this.m._VmDepart() !== 0;
    }
    replot(): boolean {
        return this.m._VmReplot() !== 0;
    }
    // "Fin": forgets the run in progress.
    stop(): void {
        this.m._VmStop();
    }
    busy(): boolean {
        return this.m._VmBusy() !== 0;
    }
    animating(): boolean {
        return this.m._VmAnimating() !== 0;
    }
    // The driver's next steps, and what they showed.
    advance(): { next: Next; shown: Shown } {
        const next = this.m._VmAdvance() as Next;
        return { next, shown: this.shown() };
    }
    // What the driver showed since the last look, without a step.
    shown(): Shown {
        return JSON.parse(this.text(this.m._VmShown())) as Shown;
    }
    togglePause(): void {
        this.m._VmTogglePause();
    }
    stepOnce(): void {
        this.m._VmStepOnce();
    }
    setSpeed(speed: number): void {
        this.m._VmSetSpeed(speed);
    }
    paused(): boolean {
        return this.m._VmLivePaused() !== 0;
    }
    // Series<number>'s points, into the arrays that into gives for their
    // count when it is given (storage the page keeps from plot to plot).
    series(number: number, into?: (count: number) => SeriesPoints): SeriesPoints {
        const count = this.m._VmSeriesCount(number);
        return this.columns(count, () => this.m._VmSeriesData(number), into);
    }
    // count points from the binding, its column of x's then its column of
    // y's, copied out of the module's memory (the binding's next points
    // overwrite them); the pointer is asked for only when there are points.
    private columns(count: number, pointer: () => number,
        into?: (count: number) => SeriesPoints): SeriesPoints {
        if (count <= 0) return { x: new Float64Array(0), y: new Float64Array(0) };
        const start = pointer() / 8;
        // Read after the call: the memory may have grown, which replaces the heap's view.
        const heap = this.m.HEAPF64;
        if (!into) return { x: heap.slice(start, start + count), y: heap.slice(start + count, start + 2 * count) };
        const points = into(count);
        points.x.set(heap.subarray(start, start + count));
        points.y.set(heap.subarray(start + count, start + 2 * count));
        return points;
    }
    fitLine(): string {
        return this.text(this.m._VmFitLine());
    }
    // Under the fit line for loaded data: λ̂ and its interval; empty for a run.
    estimateLine(): string {
        return this.text(this.m._VmEstimateLine());
    }
    // The data panel's "Appliquer": set 0 reads text, 1.. picks a classic set.
    // "taken" (advance then shows it), "refused" with the reason, or "busy".
    dataApply(text: string, set: number): { result: "taken" | "refused" | "busy"; error: string } {
        const r = this.withText(text, (p) => this.m._VmDataApply(p, set));
        if (r === 1) return { result: "taken", error: "" };
        if (r === 2) return { result: "busy", error: "" };
        return { result: "refused", error: this.text(this.m._VmDataError()) };
    }
    valueTip(key: number): string {
        return this.text(this.m._VmValueTip(key));
    }
    tallyTip(key: number): string {
        return this.text(this.m._VmTallyTip(key));
    }
    // A screen reader's words at a keyboard cursor on Chart1 or Chart2.
    valueReadout(key: number): string {
        return this.text(this.m._VmValueReadout(key));
    }
    tallyReadout(key: number): string {
        return this.text(this.m._VmTallyReadout(key));
    }
    // A chart's accessible description for the shown run, as the chart shows
    // it plotted or not; Chart2's with the fit line shown.
    chartDescription(chart: "values" | "tally", plotted: boolean, fitLine: string): string {
        return this.withText(fitLine, (p) =>
            this.text(this.m._VmChartDescription(chart === "values" ? 0 : 1, plotted ? 1 : 0, p)));
    }
    // What is said when a run ends: the run just finished.
    runEndAnnouncement(): string {
        return this.text(this.m._VmRunEndAnnouncement());
    }
    // The live run's progress, "211 / 1000".
    liveCount(): string {
        return this.text(this.m._VmLiveCountText());
    }
    // The keyboard cursor's place in low..high after a key, from at (null:
    // no cursor yet).
    movedCursor(span: { low: number; high: number }, at: number | null, key: CursorKey): number {
        return this.m._VmMovedCursor(span.low, span.high, at ?? 0, at === null ? 0 : 1, key);
    }
    // A chart's axes after "+" (zoomIn) or "−" about the point (key, height).
    keyZoom(chart: "values" | "tally", zoomIn: boolean, axes: ChartFrame, key: number,
        height: number): ChartFrame {
        const start = this.m._VmKeyZoom(chart === "values" ? 0 : 1, zoomIn ? 1 : 0, axes.x.min,
            axes.x.max, axes.y.min, axes.y.max, key, height) / 8;
        const [xMin, xMax, yMin, yMax] = this.m.HEAPF64.subarray(start, start + 4);
        return { x: { min: xMin, max: xMax }, y: { min: yMin, max: yMax } };
    }
    valuesData(): string {
        return this.text(this.m._VmValuesData());
    }
    tallyData(): string {
        return this.text(this.m._VmTallyData());
    }
    caption(): string {
        return this.text(this.m._VmCaption());
    }
    private linkPairs(pairs: Iterable<[string, string]>): void {
        this.m._VmLinkClear();
        for (const [name, value] of pairs)
            this.withText(name, (n) => this.withText(value, (v) => this.m._VmLinkAdd(n, v)));
    }
    // The run a link's decoded pairs describe, by the layer's rules.
    readLink(pairs: Iterable<[string, string]>): RunLink {
        this.linkPairs(pairs);
        return JSON.parse(this.text(this.m._VmLinkRead())) as RunLink;
    }
    // The fragment, without "#", of the lesson on screen with the settings
    // of pairs (its λ, N and seed, or its loaded data, replacing any given);
    // empty before any run. leftOut says why the data was left out, or is "".
    linkOfShownRun(pairs: Iterable<[string, string]>): { fragment: string; leftOut: string } {
        this.linkPairs(pairs);
        const fragment = this.text(this.m._VmLinkOfShownRun());
        return { fragment, leftOut: this.text(this.m._VmLinkLeftOut()) };
    }
    // The seed the next run draws with, "graine imposée" left as it is.
    seedForNextRun(seed: number): void {
        this.m._VmSeedForNextRun(seed);
    }
    // The plot window of the completed run, over which the range's bounds go.
    bounds(): { low: number; high: number } | null {
        const low = this.m._VmBoundsLow();
        return low < 0 ? null : { low, high: this.m._VmBoundsHigh() };
    }
    rangeLine(a: number, b: number): string {
        return this.text(this.m._VmRangeLine(a, b));
    }
    // The part of the range a..b that Chart2 shades, inside the plot window.
    rangeShade(a: number, b: number): { low: number; high: number } | null {
        const m = /^(\d+) (\d+)$/.exec(this.text(this.m._VmRangeShade(a, b)));
        return m ? { low: Number(m[1]), high: Number(m[2]) } : null;
    }
    // The range a drag from key a to key b selects, in the plot window.
    draggedRange(a: number, b: number): { low: number; high: number } | null {
        const m = /^(\d+) (\d+)$/.exec(this.text(this.m._VmDraggedRange(a, b)));
        return m ? { low: Number(m[1]), high: Number(m[2]) } : null;
    }
    quantileLine(text: string): string {
        return this.withText(text, (p) => this.text(this.m._VmQuantileLine(p)));
    }
    // The binomial's overlay for the box's text over the completed run:
    // its line, the n it uses, Series8's points and the count axis's top
    // that shows them; null when it is off (an empty box, no run).
    binomial(text: string): { line: string; n: number; points: SeriesPoints; top: number } | null {
        this.withText(text, (p) => this.m._VmBinomialSet(p));
        const n = this.m._VmBinomialN();
        if (n < 0) return null;
        const points = this.columns(this.m._VmBinomialCount(), () => this.m._VmBinomialData());
        return { line: this.text(this.m._VmBinomialLine()), n, points, top: this.m._VmBinomialTop() };
    }
    // The k the quantile line names, which Chart2 marks; null when it names none.
    quantileK(text: string): number | null {
        const k = this.withText(text, (p) => this.m._VmQuantileK(p));
        return k < 0 ? null : k;
    }
    // The urn of the completed run; hasUrn: whether a run has completed.
    urn(): UrnData {
        return JSON.parse(this.text(this.m._VmUrnJson())) as UrnData;
    }
    hasUrn(): boolean {
        return this.m._VmHasUrn() !== 0;
    }
    // The tip of "Urne…": what it shows, or why it is greyed.
    urnMenuTip(): string {
        return this.text(this.m._VmUrnMenuTip());
    }
    // The "Processus" view of the run on show for the window length and p
    // as typed, or why they are refused.
    process(window: string, thin: string): ProcessAnswer {
        return this.withText(window, (w) => this.withText(thin, (t) =>
            JSON.parse(this.text(this.m._VmProcessJson(w, t))) as ProcessAnswer));
    }
    // The time line's windows so far, its first range, a range cut to its
    // rules or zoomed by factor about the instant at, and the keyboard
    // cursor moved by step windows from window (0: none) with the range that
    // shows it.
    processWindows(): number {
        return this.m._VmProcessWindows();
    }
    lineInitial(): LineRange {
        return this.lineNumbers(this.m._VmLineInitial()).range;
    }
    lineClamp(r: LineRange): LineRange {
        return this.lineNumbers(this.m._VmLineClamp(r.from, r.to)).range;
    }
    lineZoom(r: LineRange, at: number, factor: number): LineRange {
        return this.lineNumbers(this.m._VmLineZoom(r.from, r.to, at, factor)).range;
    }
    lineStep(r: LineRange, window: number, step: number): { range: LineRange; window: number } {
        const { range, cursor } = this.lineNumbers(this.m._VmLineStep(r.from, r.to, window, step));
        return { range, window: cursor };
    }
    private lineNumbers(pointer: number): { range: LineRange; cursor: number } {
        const [from, to, cursor] = this.m.HEAPF64.subarray(pointer / 8, pointer / 8 + 3);
        return { range: { from, to }, cursor };
    }
    linePicture(r: LineRange, columns: number, p: number): LinePicture {
        return JSON.parse(this.text(this.m._VmLinePicture(r.from, r.to, columns, p))) as LinePicture;
    }
    processMenuTip(): string {
        return this.text(this.m._VmProcessMenuTip());
    }
    windowReadout(window: number): string {
        return this.text(this.m._VmWindowReadout(window));
    }
    // Window's arrivals: their times, and their colours at p (1 or 0).
    windowArrivals(window: number, p: number): SeriesPoints {
        return this.columns(this.m._VmWindowArrivals(window, p), () => this.m._VmWindowArrivalsData());
    }

    // The "Classe" view. Starts drawing the class of the code and the count
    // as typed at λ and N: "" or the line that refuses them.
    classStart(code: string, pupils: string, lambda: number, n: number): string {
        return this.withText(code, (c) => this.withText(pupils, (p) =>
            this.text(this.m._VmClassStart(c, p, lambda, n))));
    }
    // Draws about `values` values more: the pupils drawn so far (-1: no class).
    classStep(values: number): number {
        return this.m._VmClassStep(values);
    }
    // The rows' header, a text a column.
    classHeader(): string[] {
        return this.text(this.m._VmClassHeader()).split("\t");
    }
    classProgress(): string {
        return this.text(this.m._VmClassProgress());
    }
    // The view of the class drawn so far, with Wald's interval or the exact one.
    classView(wald: boolean): ClassData | null {
        const text = this.text(this.m._VmClassJson(wald ? 1 : 0));
        return text === "" ? null : (JSON.parse(text) as ClassData);
    }
    // A pupil's own run: why the code or number is refused, or ""; their seed.
    pupilRefusal(code: string, pupil: string): string {
        return this.withText(code, (c) => this.withText(pupil, (p) => this.text(this.m._VmPupilRefusal(c, p))));
    }
    pupilSeed(code: string, pupil: string): number {
        return this.withText(code, (c) => this.withText(pupil, (p) => this.m._VmPupilSeed(c, p))) >>> 0;
    }
    // The caption's words and the interval line of the pupil's run on show; empty for another run.
    pupilLines(code: string, pupil: number): PupilLines {
        return this.withText(code, (c) => JSON.parse(this.text(this.m._VmPupilLines(c, pupil))) as PupilLines);
    }

    // The completed run's table when it is plotted, else the empty one; the
    // copy that follows reads this table.
    fitTable(plotted: boolean): FitTableData {
        return JSON.parse(this.text(this.m._VmFitTableJson(plotted ? 1 : 0))) as FitTableData;
    }
    // The last table as tab-separated text, each part's rows in the order given.
    fitTableText(classOrder: number[], valueOrder: number[]): string {
        const count = classOrder.length + valueOrder.length;
        const pointer = this.m._malloc(4 * Math.max(1, count));
        try {
            new Uint32Array(this.m.HEAPU8.buffer, pointer, count).set([...classOrder, ...valueOrder]);
            return this.text(this.m._VmFitTableText(pointer, classOrder.length,
                pointer + 4 * classOrder.length, valueOrder.length));
        } finally {
            this.m._free(pointer);
        }
    }

    // The live run's frame again, as it would be shown now, for the benchmark.
    liveFrameAgain(): LiveFrame {
        this.m._VmLiveFrameAgain();
        return this.liveFrame();
    }
    // The last frame the driver showed.
    liveFrame(): LiveFrame {
        const m = this.m;
        const { x: newX, y: newY } = this.columns(m._VmLiveNewCount(), () => m._VmLiveNewData());
        const tally: { number: number; points: SeriesPoints }[] = [];
        for (let i = 0; i < 3; ++i) {
            const number = m._VmLiveSeries(i);
            const points = this.columns(m._VmLiveSeriesCount(i), () => m._VmLiveSeriesData(i));
            if (number > 0) tally.push({ number, points });
        }
        return { newX, newY, tally,
            shown: m._VmLiveFrameShown(), total: m._VmLiveFrameTotal() };
    }

    // Chart1's and Chart2's places in a client area of width × height.
    chartPlaces(width: number, height: number): [Rect, Rect] {
        const m = this.m;
        const start = m._VmChartPlaces(Math.round(width), Math.round(height)) / 8;
        const rect = (i: number): Rect => {
            const [left, top, w, h] = m.HEAPF64.subarray(start + i, start + i + 4);
            return { left, top, width: w, height: h };
        };
        return [rect(0), rect(4)];
    }
    // The axes that frame a chart's points, or an empty chart's when there are none.
    chartFrame(chart: "values" | "tally", points: Extent | null): ChartFrame {
        const p = points ?? { keyLow: 0, keyHigh: 0, valueLow: 0, valueHigh: 0 };
        const start = this.m._VmChartFrame(chart === "values" ? 0 : 1, points ? 1 : 0, p.keyLow,
            p.keyHigh, p.valueLow, p.valueHigh) / 8;
        const [xMin, xMax, yMin, yMax] = this.m.HEAPF64.subarray(start, start + 4);
        return { x: { min: xMin, max: xMax }, y: { min: yMin, max: yMax } };
    }
}

// The base 85 the build writes the module in (wasm/embed.mjs): each five
// digits four bytes, big-endian; a last group of n + 1 digits n bytes, its
// missing digits read as the highest.
const kAlphabet = [...Array(94).keys()].map((i) => String.fromCharCode(33 + i))
    .filter((c) => !"\"'\\`$".includes(c)).slice(0, 85).join("");
function decoded(text: string): Uint8Array<ArrayBuffer> {
    const digit = new Uint8Array(128);
    for (let i = 0; i < 85; ++i) digit[kAlphabet.charCodeAt(i)] = i;
    const n = text.length;
    const out = new Uint8Array(Math.floor(n / 5) * 4 + Math.max(0, (n % 5) - 1));
    for (let i = 0, o = 0; i < n; i += 5, o += 4) {
        let v = 0;
        for (let j = i; j < i + 5; ++j) v = v * 85 + (j < n ? digit[text.charCodeAt(j)] : 84);
        for (let j = 0; j < 4 && o + j < out.length; ++j) out[o + j] = (v >>> (24 - 8 * j)) & 255;
    }
    return out;
}

// The module as the page's script carries it, gzip-compressed in base 85 (build.mjs), inflated.
async function inflated(text: string): Promise<Uint8Array> {
    const stream = new Blob([decoded(text)]).stream().pipeThrough(new DecompressionStream("gzip"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
}

const decoder = new TextDecoder();
const encoder = new TextEncoder();

