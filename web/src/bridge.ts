// SPDX-License-Identifier: GPL-3.0-or-later
// The WebAssembly module (web/wasm/binding.cpp) as typed calls. Every number
// and text the page shows comes through here, from the presentation layer.

import createVelmarine from "velmarine-wasm-glue";
import wasmBinary from "velmarine-wasm-binary";

interface Exports {
    HEAPU8: Uint8Array;
    HEAPF64: Float64Array;
    _malloc(size: number): number;
    _free(pointer: number): void;
    _VmFormJson(): number;
    _VmSetLanguage(tag: number): number;
    _VmLanguages(): number;
    _VmLanguage(): number;
    _VmPageTexts(): number;
    _VmHelp(): number;
    _VmShownMean(): number;
    _VmSetDecimal(decimal: number): void;
    _VmReadSpin(text: number, spin: number): number;
    _VmSpinTextAcceptable(text: number, spin: number): number;
    _VmClampSpin(value: number, spin: number): number;
    _VmSeedAcceptable(text: number): number;
    _VmSetInputs(points: number, lambda: number, seed: number, traceAuto: number, speed: number): void;
    _VmDepart(): number;
    _VmReplot(): number;
    _VmStop(): void;
    _VmBusy(): number;
    _VmAnimating(): number;
    _VmAdvance(): number;
    _VmShown(): number;
    _VmTogglePause(): void;
    _VmStepOnce(): void;
    _VmSetSpeed(speed: number): void;
    _VmLivePaused(): number;
    _VmSeriesCount(series: number): number;
    _VmSeriesData(series: number): number;
    _VmFitLine(): number;
    _VmEstimateLine(): number;
    _VmDataApply(text: number, set: number): number;
    _VmDataError(): number;
    _VmValueTip(key: number): number;
    _VmTallyTip(key: number): number;
    _VmValueReadout(key: number): number;
    _VmTallyReadout(key: number): number;
    _VmChartDescription(which: number, plotted: number, fitLine: number): number;
    _VmRunEndAnnouncement(): number;
    _VmLiveCountText(): number;
    _VmMovedCursor(low: number, high: number, at: number, hasAt: number, key: number): number;
    _VmKeyZoom(chart: number, zoomIn: number, xLow: number, xHigh: number, yLow: number,
        yHigh: number, key: number, height: number): number;
    _VmValuesData(): number;
    _VmTallyData(): number;
    _VmCaption(): number;
    _VmLinkClear(): void;
    _VmLinkAdd(name: number, value: number): void;
    _VmLinkRead(): number;
    _VmLinkOfShownRun(): number;
    _VmLinkLeftOut(): number;
    _VmSeedForNextRun(seed: number): void;
    _VmBoundsLow(): number;
    _VmBoundsHigh(): number;
    _VmRangeLine(a: number, b: number): number;
    _VmDraggedRange(a: number, b: number): number;
    _VmRangeShade(a: number, b: number): number;
    _VmQuantileLine(text: number): number;
    _VmQuantileK(text: number): number;
    _VmBinomialSet(text: number): void;
    _VmBinomialLine(): number;
    _VmBinomialN(): number;
    _VmBinomialTop(): number;
    _VmBinomialCount(): number;
    _VmBinomialData(): number;
    _VmFitTableJson(plotted: number): number;
    _VmFitTableText(classOrder: number, classCount: number, valueOrder: number, valueCount: number): number;
    _VmUrnJson(): number;
    _VmHasUrn(): number;
    _VmUrnMenuTip(): number;
    // The last frame of a live run.
    _VmLiveFrameAgain(): void;
    _VmChartPlaces(width: number, height: number): number;
    _VmChartFrame(chart: number, hasPoints: number, keyLow: number, keyHigh: number,
        valueLow: number, valueHigh: number): number;
    _VmLiveNewCount(): number;
    _VmLiveNewData(): number;
    _VmLiveSeries(index: number): number;
    _VmLiveSeriesCount(index: number): number;
    _VmLiveSeriesData(index: number): number;
    _VmLiveFrameShown(): number;
    _VmLiveFrameTotal(): number;
}

// The form table of present/form.h (FormJson).
export interface FormTable {
    designSize: { width: number; height: number };
    // Half a value: the margin the charts' frames keep at each end.
    frameMargin: number;
    labels: { name: string; text: string; left: number; top: number }[];
    boxes: {
        name: string;
        // The box's name in the presentation layer ("RunSeconds"), by which the page finds it.
        key: BoxKey;
        number: number;
        left: number;
        top: number;
        width: number;
        height: number;
        initialText: string;
        label: string;
        accessibleName: string;
        bound: string | null;
        tip: string;
    }[];
    spins: {
        name: string;
        left: number;
        top: number;
        width: number;
        height: number;
        minimum: number;
        maximum: number;
        initial: number;
        label: string;
        tip: string;
    }[];
    buttons: {
        name: string;
        left: number;
        top: number;
        width: number;
        height: number;
        caption: string;
        visible: boolean;
    }[];
    radioGroup: {
        name: string;
        left: number;
        top: number;
        width: number;
        height: number;
        caption: string;
        items: string[];
        initial: number;
    };
    seedInput: Place & { label: string; labelText: string; tip: string; imposedTip: string;
        initialText: string };
    seedShown: Place & { label: string; labelText: string; tip: string; initialText: string };
    // "Rejouer cette graine", beside the shown seed.
    replay: Place & { caption: string; accessibleName: string; tip: string };
    charts: (Place & { title: string })[];
    series: { name: string; number: number; chart: string; legendName: string; inLegend: boolean }[];
    calculator: (Place & {
        label: string;
        labelText: string;
        labelLeft: number;
        labelTop: number;
        tip: string;
        // The range's bounds: the values they take.
        minimum?: number;
        maximum?: number;
    })[];
    // The binomial's box, "B(n ; λ/n), n =".
    binomial: Place & { label: string; labelText: string; tip: string };
    chartLines: string[];
    menu: { name: string; text: string }[];
    animation: Place & {
        label: string;
        labelText: string;
        labelLeft: number;
        labelTop: number;
        tip: string;
        items: string[];
        initial: number;
        buttons: (Place & { caption: string; tip: string })[];
        resumeCaption: string;
        liveCount: { name: string; accessibleName: string };
    };
    // "Données…" and its panel's names and texts.
    data: Place & {
        caption: string;
        tip: string;
        title: string;
        input: string;
        inputLabel: string;
        open: string;
        openCaption: string;
        set: string;
        setLabel: string;
        typed: string;
        sets: { id: string; title: string; source: string }[];
        source: string;
        apply: string;
        applyCaption: string;
        error: string;
        fileRefused: string;
    };
    tabOrder: string[];
}

// A language there are texts for: its code ("en") and its own name ("English").
export interface Language {
    code: string;
    name: string;
}

// The help (present/help.h, HelpJson): every box's tip, and the glossary.
export interface HelpTexts {
    button: Place & { caption: string; tip: string };
    boxesHeading: string;
    glossaryHeading: string;
    close: string;
    boxes: { term: string; text: string }[];
    glossary: { term: string; text: string }[];
}

// The page's own texts (present/page_texts.h, PageTextsJson).
export interface PageTexts {
    languageChoice: Place & { label: string; tip: string };
    // "Projecteur", right of the language box beyond the design width.
    projectorChoice: Place & { label: string; tip: string };
    copyFailed: string;
    saveFailed: string;
    // "{what} : {reason}".
    failedBecause: string;
    imageNotEncoded: string;
    // What the status line says when a copy worked.
    copied: string;
    description: string;
    // The landmarks: each gathers the controls it names, or is the element
    // of its name when it names none.
    landmarks: { name: string; label: string; controls: string[] }[];
}

// The table behind the fit line (present/fit_table.h, FitTableJson): each
// cell's shown text and the number its column sorts on; a row's index is its
// place in its part, which the copy's orders list.
// The urn of the completed run (present/urn_view.h): its texts, and one
// entry a value of the urn in values, slots and shares (64000·P(X = k)).
export interface UrnData {
    heading: string;
    close: string;
    closeTip: string;
    chartTitle: string;
    valueAxis: string;
    slotsAxis: string;
    slotsName: string;
    shareName: string;
    slotsColour: string;
    shareColour: string;
    hasRun: boolean;
    caption: string;
    figures: string[];
    why: string;
    description: string;
    values: number[];
    slots: number[];
    shares: number[];
}

export interface FitTableData {
    heading: string;
    // Which law the table reads: the run's mean, not lambda.
    note: string;
    copy: string;
    copyTip: string;
    close: string;
    parts: FitTablePart[];
}

export interface FitTablePart {
    name: string;
    title: string;
    headers: string[];
    rows: { index: number; cells: { text: string; value: number | null }[] }[];
    summary: string;
}

// The result boxes by their names in the presentation layer (present/names.h).
export type BoxKey =
    | "InWindowCount"
    | "Mean"
    | "RunSeconds"
    | "Std"
    | "TheoStd"
    | "Min"
    | "Max"
    | "Width"
    | "GeneratorLow"
    | "GeneratorHigh"
    | "WindowHigh"
    | "WindowLow"
    | "InWindowShare"
    | "PlotSeconds";

// The two spin boxes, as the binding numbers them: N, then lambda.
export type Spin = 1 | 2;

export interface Place {
    name: string;
    left: number;
    top: number;
    width: number;
    height: number;
}

export type SeriesPoints = { x: Float64Array; y: Float64Array };

// A frame of a live run (present/live_run.h): Chart1's new points and Chart2
// for the values so far; its boxes and frames come with what was shown.
export interface LiveFrame {
    newX: Float64Array;
    newY: Float64Array;
    // Chart2's series, by series number, over one x.
    tally: { number: number; points: SeriesPoints }[];
    shown: number;
    total: number;
}

// What the page set in the form, as the run driver reads it.
export interface RunInputs {
    points: string;
    lambda: string;
    seed: string;
    traceAuto: boolean;
    speed: number;
}

// The run a link describes (present/link.h, ReadRunLink): only the
// parameters that apply, each clamped as the form clamps it.
export interface RunLink {
    lambda?: number;
    n?: number;
    graine?: number;
    trace?: boolean;
    animation?: number;
    de?: number;
    a?: number;
    quantile?: string;
    binomiale?: number;
    // Loaded data as the data panel applies it: a classic set's number (1 for
    // the first), or 0 and the text it reads.
    donnees?: { set: number; text: string };
    vue?: string;
    lang?: string;
    projecteur?: boolean;
}

// The keys that move a chart's keyboard cursor (present/chart_layout.h).
export enum CursorKey {
    Previous = 0,
    Next = 1,
    PageBack = 2,
    PageForward = 3,
    First = 4,
    Last = 5,
}

// What the page does before advancing the driver again.
export enum Next {
    Yield = 0,
    Frame = 1,
    Done = 2,
}

// A chart's axes.
export interface Frame {
    xLow: number;
    xHigh: number;
    yLow: number;
    yHigh: number;
}

// What the driver showed in its last steps, in the order to apply it.
export interface Shown {
    live?: { running: boolean; paused: boolean };
    clear?: boolean;
    boxes: Record<string, string>;
    seed?: string;
    values?: Frame;
    tally?: Frame;
    frame?: { values: Frame; tally: Frame };
    trace?: boolean;
}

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
    // The completed run's table when it is plotted, else the empty one; the
    // copy that follows reads this table.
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

// The module as the page's script carries it, gzip-compressed (build.mjs), inflated.
async function inflated(bytes: Uint8Array<ArrayBuffer>): Promise<Uint8Array> {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("gzip"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
}

const decoder = new TextDecoder();
const encoder = new TextEncoder();

// The charts' rules: their places and frames through the binding, their looks,
// menu and file names from FormJson.


export type Rect = { left: number; top: number; width: number; height: number };
export type AxisRange = { min: number; max: number };
export type ChartFrame = { x: AxisRange; y: AxisRange };
// What a chart's points span, keys and values.
export type Extent = { keyLow: number; keyHigh: number; valueLow: number; valueHigh: number };

// How a series looks (present/chart_looks.h); colours as "#rrggbb", sizes in pixels.
export interface SeriesLook {
    name: string;
    number: number;
    chart: string;
    kind: "points" | "line" | "bars" | "area";
    stroke: string;
    stroked: boolean;
    strokeWidth: number;
    fill: string;
    marker: "none" | "circle" | "square";
    markerSize: number;
    barWidth: number;
    legendName: string;
    inLegend: boolean;
}

// The parts of FormJson that say how the charts look and what their menu holds.
export interface ChartLooks {
    designSize: { width: number; height: number };
    series: SeriesLook[];
    hatch: { colour: string; spacing: number };
    menu: { name: string; text: string }[];
    // The name a saved picture is offered under, without its suffix.
    charts: { name: string; fileName: string }[];
}

export function chartLooks(t: FormTable): ChartLooks {
    return t as unknown as ChartLooks;
}
