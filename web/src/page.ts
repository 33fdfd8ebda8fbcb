// SPDX-License-Identifier: GPL-3.0-or-later
// The page put together, in its language (language.ts): the form built from
// the presentation layer's table with the language box, the inputs'
// behaviour, the calculator, the charts' tips and menus, the table behind the
// fit line, the status line and the run.

import { Calculator } from "./calculator";
import { Chart } from "./charts";
import { buildForm, flowStrip, followDesignWidth, placeCharts } from "./form";
import { addHelp } from "./help";
import { seedBehaviour, spinBehaviour } from "./inputs";
import { decimalOf, focusAfterSwitch, languageBehaviour, useLanguage } from "./language";
import { Listening } from "./listen";
import { addressLink, addressOf, asksForRun, followShownRun, LinkOpener, LinkView, openLink,
    shownRunFragment } from "./link";
import { ChartMenu } from "./menu";
import { copyFitLines } from "./phone";
import { chartLooks, Bridge, Spin } from "./bridge";
import { Projector } from "./projector";
import { allowReading } from "./reader";
import { ClassPart } from "./class";
import { ProcessPart } from "./process";
import { PageRun } from "./run";
import { StatusLine } from "./status";
import { FitTableView } from "./table";
import { DataPanel } from "./data";
import { addLandmarks } from "./landmarks";
import { tipsOnFocusAndTap } from "./tips";
import { QrPanel } from "./qr";
import { UrnPart } from "./urn";
import { viewNamed } from "./views";

export class Page {
    private readonly run: PageRun;
    // For the tests and the benchmark.
    readonly process: ProcessPart;
    readonly classPart: ClassPart;

    constructor(readonly bridge: Bridge) {
        // Every text and number in the page's language.
        const language = useLanguage(bridge);
        bridge.setDecimal(decimalOf(language));
        const texts = bridge.pageTexts();
        document.querySelector('meta[name="description"]')?.setAttribute("content", texts.description);
        const t = bridge.formTable();
        followDesignWidth(t);
        const form = buildForm(t, bridge,
            { texts: texts.languageChoice, languages: bridge.languages(), current: language });
        languageBehaviour(form.language, language);
        form.spins.forEach((s, i) => spinBehaviour(bridge, s.input, (i + 1) as Spin, s.up, s.down));
        seedBehaviour(bridge, form.seedInput, t.seedInput.imposedTip);
        // "Rejouer cette graine": the shown seed, imposed on the next runs.
        form.replay.addEventListener("click", () => {
            const seed = form.seedShown.value.trim();
            if (seed === "") return;
            form.seedInput.value = seed;
            form.seedInput.dispatchEvent(new Event("input"));
        });
        const calculator = new Calculator(bridge, form);

        // While a live run is shown, the tips and the menu read it.
        form.values.onTip = (key) => bridge.valueTip(key);
        form.tally.onTip = (key) => bridge.tallyTip(key);
        // The table behind the fit line, below the charts, shown from Chart2's
        // menu; then the status line, which says when a copy or a save fails.
        const status = new StatusLine(texts.failedBecause);
        const view = (name: string) => viewNamed(t.views, name);
        const fitTable = new FitTableView(bridge, view("TableView"), status, texts.copyFailed, texts.copied);
        fitTable.panel.canOpen = () => form.tally.hasPoints();
        // The urn of the completed run takes the table's place below Chart2.
        const urn = new UrnPart(bridge, view("UrnView"));
        const showTable = () => fitTable.show();
        // The Poisson process behind the run on show, below the charts.
        const process = new ProcessPart(bridge, view("ProcessView"), decimalOf(language));
        form.root.append(fitTable.element, urn.element, process.element, status.element);
        // "Données…": real data in place of a run.
        const data = new DataPanel(t.data, view("DataView"), (text, set) => this.run.showData(text, set));
        form.root.append(data.element);
        // The address "Copier le lien" copies, and as a QR code below the charts.
        const shownLink = () => {
            const { fragment, leftOut } = shownRunFragment(bridge, form, views);
            if (leftOut !== "") return new Error(leftOut);
            return fragment === "" ? "" : addressOf(fragment);
        };
        const qr = new QrPanel(bridge, view("QrView"), shownLink);
        form.root.append(qr.element);
        // The class that draws together, below the charts.
        const klass = new ClassPart(bridge, view("ClassView"), decimalOf(language), {
            lambdaAndN: () => ({ lambda: bridge.readSpin(form.spins[1].input.value, 2),
                n: bridge.readSpin(form.spins[0].input.value, 1) }),
            // As "Rejouer" with a seed: λ, N and the seed in the form, then the run.
            runPupil: (seed, lambda, n) => {
                for (const [input, value] of [[form.spins[0].input, n], [form.spins[1].input, lambda]] as const) {
                    input.value = String(value);
                    input.dispatchEvent(new Event("change"));
                }
                form.seedInput.value = String(seed);
                form.seedInput.dispatchEvent(new Event("input"));
                if (bridge.busy() || bridge.animating()) this.run.fin();
                return this.depart();
            },
            addressOf, status, copyFailed: texts.copyFailed, copied: texts.copied,
        });
        form.root.append(klass.element);
        this.classPart = klass;
        const looks = chartLooks(t);
        const menu = new ChartMenu(looks.menu, status, texts);
        const listening = new Listening();
        for (const [i, chart] of [form.values, form.tally].entries()) {
            chart.onMenu = (x, y) =>
                menu.open(x, y, {
                    hasData: chart.hasPoints(),
                    data: () => (chart.kind === "values" ? bridge.valuesData() : bridge.tallyData()),
                    picture: () => chart.picture(bridge.caption()),
                    fileName: `${looks.charts[i].fileName}.png`,
                    table: chart.kind === "tally" ? showTable : undefined,
                    urn: chart.kind === "tally" ? () => urn.show() : undefined,
                    hasUrn: bridge.hasUrn(),
                    urnTip: bridge.urnMenuTip(),
                    process: chart.kind === "values" ? () => process.show() : undefined,
                    hasProcess: bridge.processWindows() > 0,
                    processTip: bridge.processMenuTip(),
                    classView: chart.kind === "values" ? () => klass.panel.show(klass.code) : undefined,
                    link: shownLink,
                    qr: () => qr.show(chart.figure.id),
                    listen: chart.kind === "tally" ? () => {
                        const tally = [2, 3].map((n) => bridge.series(n)).find((s) => s.x.length > 0);
                        if (tally) listening.play(tally.x, tally.y, bridge.shownMean());
                    } : undefined,
                });
        }
        // The table without the menu, too: Enter on the focused tally chart.
        form.tally.figure.setAttribute("aria-keyshortcuts", "Enter");
        form.tally.figure.addEventListener("keydown", (e) => {
            if (e.key === "Enter" && e.target === form.tally.figure && form.tally.hasPoints()) showTable();
        });
        placeCharts(bridge);
        addEventListener("resize", () => placeCharts(bridge));
        tipsOnFocusAndTap(form.root);
        copyFitLines(form);
        const help = addHelp(bridge.help(), view("HelpView"), form.controls, form.root);
        // "Projecteur", after the language box.
        const projector = new Projector(texts.projectorChoice, form.controls,
            () => bridge.chartPlaces(innerWidth, 0)[0].top, [form.values, form.tally],
            addressLink(bridge).projecteur === true);
        addLandmarks(form, texts.landmarks);
        flowStrip(form);
        // The views a link may leave open: every panel the layer names for a link.
        const panels = [help, data.panel, fitTable.panel, urn.panel, process.panel, klass.panel];
        const views: LinkView[] = panels.filter((p) => p.view.link !== null).map((p) => ({
            name: p.view.link!,
            shown: () => p.shown,
            open: (link) => {
                if (p === process.panel) process.setSettings(link.fenetre, link.couleur);
                if (p === klass.panel) void klass.fromLink(link);
                else if (p.canOpen()) p.show();
            },
            pairs: p === process.panel ? () => process.linkPairs() : p === klass.panel ? () => klass.linkPairs()
                : undefined,
            closedPairs: p === klass.panel ? () => klass.pupilPairs() : undefined,
            asked: p === klass.panel ? (link) => link.classe !== undefined : undefined,
        }));

        this.run = new PageRun(bridge, form, calculator, fitTable);
        // The address follows the lesson on screen and the view open: the
        // calculator's changes, and each run once it is shown (not its clear
        // and its plot on the way).
        const follow = () => followShownRun(bridge, form, views);
        calculator.onChange = () => {
            if (bridge.busy()) return;
            follow();
            qr.follow();
        };
        this.run.onRunShown = () => {
            klass.follow();
            follow();
            urn.follow();
            process.follow();
            qr.follow();
        };
        klass.onChange = follow;
        process.onChange = follow;
        const opened = new MutationObserver(follow);
        for (const p of panels) opened.observe(p.element, { attributes: true, attributeFilter: ["hidden"] });
        // An animated run's frames grow the process's time line.
        const reading = allowReading(bridge, form);
        this.run.onShown = (s) => {
            reading(s);
            if (s.frame) process.grow();
        };
        this.process = process;
        form.depart.addEventListener("click", () => void this.depart());
        form.fin.addEventListener("click", () => this.run.fin());
        form.trace.addEventListener("click", () => void this.run.replot());
        for (const input of [...form.spins.map((s) => s.input), form.seedInput])
            input.addEventListener("keydown", (e) => {
                if (e.key === "Enter") {
                    input.dispatchEvent(new Event("change"));
                    void this.depart();
                }
            });
        if (!focusAfterSwitch(form.language)) form.depart.focus();
        // A link opens on its lesson.
        const opener: LinkOpener = { bridge, form, views, depart: () => this.depart(),
            showData: (d) => {
                data.fill(d.set, d.text);
                return this.run.showData(d.text, d.set);
            } };
        void openLink(opener, addressLink(bridge));
        // A link pasted into the open page replaces the lesson on screen; one
        // in another language, or that asks for the projector, reloads the
        // page, which takes them as it starts.
        addEventListener("hashchange", () => {
            const link = addressLink(bridge);
            if ((link.lang !== undefined && link.lang !== language) || (link.projecteur && !projector.shown)) {
                location.reload();
                return;
            }
            if (!asksForRun(link)) return;
            if (bridge.busy() || bridge.animating()) this.run.fin();
            void openLink(opener, link, true);
        });
        // When the page became usable, ms after navigation started (the benchmark reads it).
        document.documentElement.dataset.ready = performance.now().toFixed(1);
    }

    // For the tests and the benchmark: a run as "Depart" starts it, the plot
    // of the completed run, the two charts and the live frames' times.
    depart(): Promise<void> {
        return this.run.depart();
    }
    clearForPlot(): void {
        this.run.clearForPlot();
    }
    fillCharts(): void {
        this.run.fillCharts();
    }
    charts(): [Chart, Chart] {
        return this.run.charts();
    }
    get frameTimes(): number[] {
        return this.run.frameTimes;
    }
    get frameIntervals(): number[] {
        return this.run.frameIntervals;
    }
}
