// SPDX-License-Identifier: GPL-3.0-or-later
// The page put together: the form built from the presentation layer's table,
// the inputs' behaviour, the calculator, the charts' tips and menus, the
// table behind the fit line, the status line and the run.

import { Calculator } from "./calculator";
import { Chart } from "./charts";
import { buildForm, followDesignWidth, placeCharts } from "./form";
import { seedBehaviour, spinBehaviour } from "./inputs";
import { ChartMenu } from "./menu";
import { chartLooks, Presenter, Spin } from "./presenter";
import { allowReading } from "./reader";
import { PageRun } from "./run";
import { StatusLine } from "./status";
import { FitTableView } from "./table";

// The marks of the browser's language, as the window follows its locale.
const kDecimal: "," | "." = /^fr\b/i.test(navigator.language) ? "," : ".";

export class Page {
    private readonly run: PageRun;

    constructor(readonly presenter: Presenter) {
        presenter.setDecimal(kDecimal);
        const t = presenter.formTable();
        followDesignWidth(t);
        const form = buildForm(t, presenter);
        form.spins.forEach((s, i) => spinBehaviour(presenter, s.input, (i + 1) as Spin, s.up, s.down));
        seedBehaviour(presenter, form.seedInput);
        const calculator = new Calculator(presenter, form);

        // While a live run is shown, the tips and the menu read it.
        form.values.onTip = (key) => presenter.valueTip(key);
        form.tally.onTip = (key) => presenter.tallyTip(key);
        // The table behind the fit line, below the charts, shown from Chart2's
        // menu; then the status line, which says when a copy or a save fails.
        const status = new StatusLine();
        const fitTable = new FitTableView(presenter, status);
        form.root.append(fitTable.element, status.element);
        const looks = chartLooks(t);
        const menu = new ChartMenu(looks.menu, status);
        for (const [i, chart] of [form.values, form.tally].entries()) {
            chart.onMenu = (x, y) =>
                menu.open(x, y, {
                    hasData: chart.hasPoints(),
                    data: () => (chart.kind === "values" ? presenter.valuesData() : presenter.tallyData()),
                    picture: () => chart.picture(presenter.caption()),
                    fileName: `${looks.charts[i].fileName}.png`,
                    table: chart.kind === "tally" ? () => fitTable.show() : undefined,
                });
        }
        placeCharts(presenter);
        addEventListener("resize", () => placeCharts(presenter));

        this.run = new PageRun(presenter, form, calculator, fitTable);
        this.run.onShown = allowReading(presenter, form);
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
        form.depart.focus();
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
