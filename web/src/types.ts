// SPDX-License-Identifier: GPL-3.0-or-later
// The shapes of what the module gives the page: the JSON texts of the
// presentation layer (FormJson, PageTextsJson, HelpJson, FitTableJson,
// UrnJson...) and of the binding, as the bridge (bridge.ts) hands them out.
// web/tests/schema.test.mjs checks every JSON the module writes against
// these interfaces, field for field: a field on one side only fails it.

import type { BoxKey } from "./generated/layer";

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
    buttons: (Place & { caption: string; visible: boolean })[];
    radioGroup: Place & {
        caption: string;
        items: string[];
        initial: number;
    };
    seedInput: Place & { label: string; labelText: string; tip: string; imposedTip: string;
        initialText: string };
    seedShown: Place & { label: string; labelText: string; tip: string; initialText: string };
    // "Rejouer cette graine", beside the shown seed.
    replay: Place & { caption: string; accessibleName: string; tip: string };
    // Each chart's place, title, and the name a saved picture is offered under.
    charts: (Place & { title: string; fileName: string })[];
    series: SeriesLook[];
    hatch: { colour: string; spacing: number };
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
    // The strip's controls in the lines they flow in, narrower than the design.
    flow: string[][];
    views: ViewDescription[];
}

// A view beyond the designed form (present/views.h, ViewsJson).
export interface ViewControl {
    name: string;
    // A link: a button that copies a page's address.
    kind: "text" | "whole" | "textArea" | "choice" | "file" | "button" | "sound" | "link";
    label: string;
    labelName: string | null;
    tip: string | null;
    initial: string;
    width: number;
    // A choice's items, in order.
    items: string[];
}

export interface ViewDescription {
    name: string;
    title: string;
    slot: "chartRow" | "side" | "below";
    chart: string | null;
    link: string | null;
    opener: string | null;
    close: string | null;
    closeName: string | null;
    closeTip: string | null;
    controls: ViewControl[];
    lines: string[];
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

// The table behind the fit line (present/fit_table.h, FitTableJson): each
// cell's shown text and the number its column sorts on; a row's index is its
// place in its part, which the copy's orders list.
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
    // The process view's window length as its choice writes it, and its p as typed.
    fenetre?: string;
    couleur?: string;
    // A class: its code as ParseClassCode writes it, a pupil's number (whose
    // seed "graine" then is), the number of pupils and the interval's kind.
    classe?: string;
    eleve?: number;
    eleves?: number;
    intervalle?: string;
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
    return t;
}

// A small chart of a view (present/small_chart.h, SmallChartJson); its y
// axis starts at 0.
export interface SmallChart {
    name: string;
    title: string;
    xAxis: string;
    yAxis: string;
    xLow: number;
    xHigh: number;
    yHigh: number;
    wholeX: boolean;
    barWidth: number;
    description: string;
    series: SmallSeries[];
}

export interface SmallSeries {
    name: string;
    colour: string;
    // Steps: y[i] holds from x[i] to x[i + 1], filled below; dots: markers
    // alone; segments: from (x[2i], y[2i]) to (x[2i + 1], y[2i + 1]).
    kind: "bars" | "points" | "steps" | "line" | "dots" | "segments";
    x: number[];
    y: number[];
    // What a dot or a segment reads, one each; empty for the other kinds.
    labels: string[];
}

// The "Classe" view of the class drawn so far (present/class_view.h,
// ClassViewJson); the lines and charts wait for every pupil (drawn).
export interface ClassData {
    drawn: boolean;
    code: string;
    pupils: number;
    lambda: number;
    n: number;
    interval: "exact" | "wald";
    caption: string;
    progressLine: string;
    meansLine: string;
    coverageLine: string;
    fitLine: string;
    description: string;
    holding: number;
    // Each pupil's row: number, seed, mean, the interval's ends, whether it holds λ.
    rows: { pupil: number; seed: number; holds: boolean; cells: string[] }[];
    charts: SmallChart[];
}

// What a pupil's run on show has beside it (VmPupilLines): the caption's
// words and their mean's exact interval; empty for another run.
export interface PupilLines {
    caption: string;
    intervalLine: string;
}

// The "Processus" view of the run on show (present/process_picture.h,
// ProcessViewJson), or why the settings are refused.
export interface ProcessData {
    hasRun: boolean;
    loaded: boolean;
    caption: string;
    settingsLine: string;
    loadedNote: string;
    windowsLine: string;
    gapLine: string;
    meanGapLine: string;
    colouredLine: string;
    restLine: string;
    description: string;
    rate: number;
    quarters: number;
    thin: number;
    charts: SmallChart[];
}
export type ProcessAnswer = ProcessData | { refusal: string };

// The time line over [from, to) as drawn (LinePictureJson): the window
// borders, each window's count to write under it, and the arrivals as ticks
// or, dense, as a count per pixel column.
export interface LinePicture {
    from: number;
    to: number;
    borders: number[];
    windows: number[];
    counts: number[];
    dense: boolean;
    times: number[];
    coloured: number[];
    columns: number[];
    columnTop: number;
    arrivals: number;
    description: string;
}

export type LineRange = { from: number; to: number };
