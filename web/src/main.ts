// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the page once the WebAssembly module is loaded (page.ts).

import "uplot/dist/uPlot.min.css";
import "./style.css";

import { Page } from "./page";
import { Bridge } from "./bridge";
import "./offline";

Bridge.load().then(
    (bridge) => {
        const page = new Page(bridge);
        // For the tests and the benchmark.
        (window as unknown as { velmarinePage: Page }).velmarinePage = page;
    },
    // Without the module there are no catalogues: both languages.
    (error: unknown) => {
        const line = (lang: string, text: string) => {
            const p = document.createElement("p");
            p.lang = lang;
            p.textContent = `${text}${String(error)}`;
            return p;
        };
        document.body.replaceChildren(line("fr", "Velmarine n'a pas pu démarrer : "),
            line("en", "Velmarine could not start: "));
    },
);
