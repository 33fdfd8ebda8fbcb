// SPDX-License-Identifier: GPL-3.0-or-later
// Debian's chromium, headless, in a new empty profile, driven by
// playwright-core (which downloads no browser of its own).

import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

import { chromium } from "playwright-core";

export const root = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
export const site = join(root, "build/web");
export const pageUrl = pathToFileURL(join(site, "index.html")).href;

const kArgs = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync"];

// A browser context in language locale ("fr-FR", "en-US") at the given
// viewport (CSS px; a browser zoom of 200 % is half the screen's width at a
// scale factor of 2), with a touch screen when asked (and as a phone's or a
// tablet's browser, its viewport from the page's meta tag, when mobile);
// close() ends the browser and removes its profile.
export async function OpenBrowser({ locale = "fr-FR", width = 1280, height = 800,
    bypassCSP = false, touch = false, mobile = false, deviceScaleFactor = 1 } = {}) {
    const profile = mkdtempSync(join(tmpdir(), "velmarine-chromium-"));
    const context = await chromium.launchPersistentContext(profile, {
        executablePath: process.env.VELMARINE_CHROMIUM ?? "/usr/bin/chromium",
        headless: true,
        args: [...kArgs, `--lang=${locale}`],
        locale,
        viewport: { width, height },
        deviceScaleFactor,
        hasTouch: touch || mobile,
        isMobile: mobile,
        bypassCSP,
    });
    const outside = [];
    context.on("request", (r) => {
        const url = r.url();
        if (!url.startsWith(pathToFileURL(site).href) && !url.startsWith("data:") &&
            !url.startsWith("blob:"))
            outside.push(url);
    });
    const errors = [];
    context.on("weberror", (e) => errors.push(String(e.error())));
    return {
        context,
        outside,
        errors,
        async page() {
            const page = context.pages()[0] ?? (await context.newPage());
            page.on("console", (m) => {
                if (m.type() === "error") errors.push(m.text());
            });
            return page;
        },
        async close() {
            await context.close();
            rmSync(profile, { recursive: true, force: true });
        },
    };
}

// Opens the page and waits until it can be used, and until the run of a
// link to a run has ended.
export async function Load(page, url = pageUrl) {
    await page.goto(url);
    await page.waitForSelector("html[data-ready]", { state: "attached", timeout: 15000 });
    await page.waitForFunction(() => !document.documentElement.dataset.busy, null, { timeout: 60000 });
}

// Sets the inputs as a person types them, presses Depart and waits for the run.
export async function Run(page, { lambda, n, seed, plot = true }) {
    await page.fill("#SpinEdit1", String(n));
    await page.fill("#SpinEdit2", String(lambda));
    await page.fill("#SeedInput", seed === undefined ? "" : String(seed));
    await page.check(plot ? "#RadioGroup1_0" : "#RadioGroup1_1");
    await page.click("#Button1Depart");
    await page.waitForFunction(() => !document.documentElement.dataset.busy &&
        document.querySelector("#Edit2").value.trim() !== "", null, { timeout: 60000 });
}
