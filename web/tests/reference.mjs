// SPDX-License-Identifier: GPL-3.0-or-later
// What a seeded run must show, from outside the page: the command line
// velmarine-run when it is built (VELMARINE_RUN, or build/release/cli/),
// else the presentation layer's WebAssembly module driven from node through
// the same steps as a face.

import { execFileSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";

export function CommandLine(root) {
    const candidates = [process.env.VELMARINE_RUN, join(root, "build/release/cli/velmarine-run"),
        join(root, "build/ci/cli/velmarine-run")];
    return candidates.find((p) => p && existsSync(p)) ?? null;
}

// velmarine-run's report with these arguments, as --format json writes it
// (cli/report.h): each box, line and table by its name, never by its place.
function RunCommandLine(cli, args, { decimal, language }) {
    return JSON.parse(execFileSync(cli, [...args, "--format", "json"], {
        encoding: "utf8",
        env: { ...process.env, ...Environment({ decimal, language }) },
        maxBuffer: 1 << 27,
    }));
}

// A chart's data in the report written as its "Copier les données" copies
// it: the caption line, the header, then one row a line.
export function DataText(part) {
    return [part.caption, part.header.join("\t"), ...part.rows.map((row) => row.join("\t"))]
        .join("\n") + "\n";
}

// The texts of every box of a report by object name, the fit line and the
// charts' data as the page shows and copies them.
function ReportTexts(report) {
    const boxes = Object.fromEntries(Object.entries(report.boxes).map(([name, box]) => [name, box.text]));
    return { boxes, fit: report.lines.FitLine, values: report.values && DataText(report.values),
        tally: report.tally && DataText(report.tally) };
}

// velmarine-run's whole report (the parsed JSON) for these arguments, in the
// language and decimal mark given; null without the program.
export function CommandLineReport(root, args, { decimal = ",", language = "fr" } = {}) {
    const cli = CommandLine(root);
    return cli ? RunCommandLine(cli, args, { decimal, language }) : null;
}

// The environment velmarine-run writes a language's texts and numbers in:
// French with the decimal comma, French with the point (the C locale), English,
// Spanish or German (both with the decimal comma).
function Environment({ decimal, language }) {
    const clear = { LANGUAGE: "", LC_ALL: "", LC_MESSAGES: "", LC_NUMERIC: "", LANG: "" };
    if (language === "en") return { ...clear, LANGUAGE: "en", LANG: "en_US.UTF-8" };
    if (language === "es") return { ...clear, LANGUAGE: "es", LANG: "es_ES.UTF-8" };
    if (language === "de") return { ...clear, LANGUAGE: "de", LANG: "de_DE.UTF-8" };
    return { ...clear, LC_ALL: decimal === "," ? "fr_FR.UTF-8" : "C.UTF-8" };
}

// velmarine-run --data-set id in French with the decimal comma: the boxes and
// the seed by object name, the fit line, the estimate line and the tally's
// data; null without the program.
export function ReferenceDataSet(root, id) {
    const report = CommandLineReport(root, ["--data-set", id]);
    if (!report) return null;
    const { boxes, fit, tally } = ReportTexts(report);
    return { boxes, fit, estimate: report.lines.EstimateLine, tally };
}

// language: "fr" (the default), "en", "es" or "de"; the English run writes the point.
export async function Reference(root, { lambda, n, seed, decimal, language = "fr" }) {
    const cli = CommandLine(root);
    if (cli) {
        const report = RunCommandLine(cli, ["--lambda", String(lambda), "--n", String(n), "--seed",
            String(seed), "--values", "--tally"], { decimal, language });
        return { source: "velmarine-run", ...ReportTexts(report) };
    }
    const m = await Module(root);
    const boxes = DriveRun(m, { lambda, n, seed, decimal, language });
    return { source: "presentation layer (WebAssembly under node)", boxes,
        fit: Str(m, m._VmFitLine()), values: Str(m, m._VmValuesData()),
        tally: Str(m, m._VmTallyData()) };
}

// What the run of a link's address must show: velmarine-run --link when it
// is built, else the link read by the binding's rules and its run driven as
// above (λ and N the form's initial values when the link lacks them).
export async function ReferenceLink(root, address, { decimal, language = "fr" }) {
    const cli = CommandLine(root);
    if (cli) {
        const report = RunCommandLine(cli, ["--link", address, "--values", "--tally"],
            { decimal, language });
        return { source: "velmarine-run --link", ...ReportTexts(report) };
    }
    const m = await Module(root);
    m._VmLinkClear();
    for (const [name, value] of new URLSearchParams(address.replace(/^[^#]*#/, ""))) {
        const [n, v] = [name, value].map((t) => {
            const bytes = new TextEncoder().encode(t);
            const pointer = m._malloc(bytes.length + 1);
            m.HEAPU8.set(bytes, pointer);
            m.HEAPU8[pointer + bytes.length] = 0;
            return pointer;
        });
        m._VmLinkAdd(n, v);
        m._free(n);
        m._free(v);
    }
    const link = JSON.parse(Str(m, m._VmLinkRead()));
    return Reference(root, { lambda: link.lambda ?? 49, n: link.n ?? 1000, seed: link.graine, decimal,
        language });
}

// The table behind the fit line of a seeded, plotted run as the binding
// copies it, each part's rows in the order given (row indices), from the
// presentation layer's WebAssembly module under node.
export async function ReferenceTable(root, { lambda, n, seed, decimal, language = "fr" }, classOrder,
    valueOrder) {
    const m = await Module(root);
    DriveRun(m, { lambda, n, seed, decimal, language });
    m._VmFitTableJson(1);
    const order = [...classOrder, ...valueOrder];
    const pointer = m._malloc(4 * Math.max(1, order.length));
    try {
        new Uint32Array(m.HEAPU8.buffer, pointer, order.length).set(order);
        return Str(m, m._VmFitTableText(pointer, classOrder.length, pointer + 4 * classOrder.length,
            valueOrder.length));
    } finally {
        m._free(pointer);
    }
}

// The urn of a seeded run: velmarine-run --urn when it is built (its caption,
// figures and sentence, then its value, slots and share rows), else the
// binding's description after the run. rows: [value, slots] as numbers.
export async function ReferenceUrn(root, { lambda, n, seed, decimal, language = "fr" }) {
    const cli = CommandLine(root);
    if (cli) {
        const { urn } = RunCommandLine(cli, ["--lambda", String(lambda), "--n", String(n), "--seed",
            String(seed), "--urn"], { decimal, language });
        return { source: "velmarine-run --urn", caption: urn.caption, figures: urn.figures, why: urn.why,
            rows: urn.rows.map((row) => row.slice(0, 2).map(Number)) };
    }
    const m = await Module(root);
    DriveRun(m, { lambda, n, seed, decimal, language });
    const urn = JSON.parse(Str(m, m._VmUrnJson()));
    return { source: "presentation layer (WebAssembly under node)", caption: urn.caption,
        figures: urn.figures, why: urn.why, rows: urn.values.map((v, i) => [v, urn.slots[i]]) };
}

// A plotted run through the binding's run driver, as the page performs it
// without its waits; the boxes it leaves, the two durations empty.
function DriveRun(m, { lambda, n, seed, decimal, language }) {
    m._VmSetDecimal(decimal.charCodeAt(0));
    const texts = [String(n), String(lambda), String(seed), language].map((t) => {
        const bytes = new TextEncoder().encode(t);
        const pointer = m._malloc(bytes.length + 1);
        m.HEAPU8.set(bytes, pointer);
        m.HEAPU8[pointer + bytes.length] = 0;
        return pointer;
    });
    m._VmSetLanguage(texts[3]);
    m._VmSetInputs(texts[0], texts[1], texts[2], 1, 0);
    for (const pointer of texts) m._free(pointer);
    m._VmDepart();
    const boxes = {};
    for (;;) {
        const next = m._VmAdvance();
        const shown = JSON.parse(Str(m, m._VmShown()));
        Object.assign(boxes, shown.boxes);
        if (shown.seed !== undefined) boxes.SeedShown = shown.seed;
        if (next === 2) break;
    }
    boxes.Edit3 = boxes.Edit14 = "";
    return boxes;
}

let module = null;
async function Module(root) {
    if (!module) {
        const dir = join(root, "build/wasm/web/wasm");
        const create = createRequire(import.meta.url)(join(dir, "velmarine.js"));
        module = await create({ wasmBinary: readFileSync(join(dir, "velmarine.wasm")) });
    }
    return module;
}

function Str(m, pointer) {
    let end = pointer;
    while (m.HEAPU8[end] !== 0) ++end;
    return new TextDecoder().decode(m.HEAPU8.subarray(pointer, end));
}

// A language's texts as po/<language>.po gives them, read apart from the
// build's catalogues: the text for a French source text, French itself in
// French and for a text the file lacks.
export function Catalogue(root, language) {
    const texts = new Map();
    if (language !== "fr") {
        const unquote = (line) => JSON.parse(line.slice(line.indexOf('"')));
        let id = null;
        let str = null;
        let into = null;
        const keep = () => {
            if (id !== null && str !== null && str !== "") texts.set(id, str);
            id = str = into = null;
        };
        for (const line of readFileSync(join(root, "po", `${language}.po`), "utf8").split("\n")) {
            if (line.startsWith("msgid ")) {
                keep();
                id = unquote(line);
                into = "id";
            } else if (line.startsWith("msgstr")) {
                str = unquote(line);
                into = "str";
            } else if (line.startsWith('"') && into === "id") {
                id += unquote(line);
            } else if (line.startsWith('"') && into === "str") {
                str += unquote(line);
            }
        }
        keep();
    }
    return (text) => texts.get(text) ?? text;
}
