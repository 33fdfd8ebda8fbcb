// SPDX-License-Identifier: GPL-3.0-or-later
// The page in a second engine: Debian's firefox-esr, headless, in a new
// empty profile, driven by puppeteer-core over WebDriver BiDi (so nothing
// here may lean on chromium's own protocol). One browser for the seeded runs
// and the links to a run that page.test.mjs checks in chromium, against
// velmarine-run, and for the round trip of "Copier le lien".
//
//   node --test web/tests/firefox.test.mjs   (after scripts/web.sh test-build)

import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { after, before, describe, test } from "node:test";

import puppeteer from "puppeteer-core";

import { pageUrl, site } from "./browser.mjs";
import { AssertLinkRun, AssertSeededRun, Charted, LinkForm, Shown, WithoutDurations, kLinks,
    kSeeded } from "./runs.mjs";

// Firefox in French at the chromium tests' viewport; close() ends it and
// removes its profile. Its HOME is the profile too, so that it writes
// nothing elsewhere, and MOZ_HEADLESS keeps it off any display.
async function OpenFirefox() {
    const profile = mkdtempSync(join(tmpdir(), "velmarine-firefox-"));
    const browser = await puppeteer.launch({
        browser: "firefox",
        protocol: "webDriverBiDi",
        executablePath: process.env.VELMARINE_FIREFOX ?? "/usr/bin/firefox-esr",
        headless: true,
        userDataDir: profile,
        // Its session starts once its start-up tasks are done, which takes
        // seconds on a busy machine.
        timeout: 120000,
        defaultViewport: { width: 1280, height: 800 },
        extraPrefsFirefox: {
            "intl.accept_languages": "fr-FR",
            // The page's clipboard readable without a prompt, as chromium's
            // clipboard-read permission makes it.
            "dom.events.testing.asyncClipboard": true,
        },
        env: { ...process.env, HOME: profile, MOZ_HEADLESS: "1" },
    });
    const outside = [];
    const errors = [];
    const watch = (page) => {
        page.on("request", (r) => {
            const url = r.url();
            if (!url.startsWith(pathToFileURL(site).href) && !/^(data|blob|about):/.test(url)) outside.push(url);
        });
        page.on("pageerror", (e) => errors.push(String(e)));
        page.on("console", (m) => {
            if (m.type() === "error") errors.push(m.text());
        });
        return page;
    };
    return {
        outside,
        errors,
        async page() {
            return watch((await browser.pages())[0] ?? (await browser.newPage()));
        },
        async newPage() {
            return watch(await browser.newPage());
        },
        async close() {
            await browser.close();
            rmSync(profile, { recursive: true, force: true });
        },
    };
}

// Waits until the page can be used, and until the run of a link has ended.
async function Ready(page) {
    await page.waitForSelector("html[data-ready]", { timeout: 30000 });
    await page.waitForFunction(() => !document.documentElement.dataset.busy, { timeout: 60000 });
}

// Opens the page anew at a fragment (a fragment alone would not reload it).
async function Open(page, fragment) {
    await page.goto("about:blank");
    await page.goto(`${pageUrl}${fragment}`);
    await Ready(page);
}

// Types the inputs as a person does, presses Depart and waits for the run.
async function Run(page, { lambda, n, seed }) {
    await page.locator("#SpinEdit1").fill(String(n));
    await page.locator("#SpinEdit2").fill(String(lambda));
    await page.locator("#SeedInput").fill(seed === undefined ? "" : String(seed));
    await page.click("#RadioGroup1_0");
    await page.click("#Button1Depart");
    await page.waitForFunction(() => !document.documentElement.dataset.busy &&
        document.querySelector("#Edit2").value.trim() !== "", { timeout: 60000 });
}

describe("the page in firefox-esr", () => {
    let browser;
    let page;
    before(async () => {
        browser = await OpenFirefox();
        page = await browser.page();
        await Open(page, "");
    });
    after(async () => {
        assert.deepEqual(browser.outside, [], "no request leaves the site");
        assert.deepEqual(browser.errors, [], "no error in the page");
        await browser.close();
    });

    for (const run of kSeeded) {
        test(`seeded run λ=${run.lambda} N=${run.n} seed ${run.seed} equals the reference`, async () => {
            await Run(page, run);
            await AssertSeededRun(page, run);
        });
    }

    for (const link of kLinks) {
        test(`${link.fragment} opens on its run, as velmarine-run --link performs it`, async () => {
            await Open(page, link.fragment);
            await AssertLinkRun(page, link);
        });
    }

    test("Copier le lien copies the run on screen, whose address opens on the same figures", async () => {
        await Open(page, "#lang=fr");
        assert.equal((await LinkForm(page)).ran, false, "no run without λ, N or seed");
        await Run(page, { lambda: 300, n: 2000 });
        const seed = await page.evaluate(() => document.getElementById("SeedShown").value);
        const link = `${pageUrl}#lambda=300&n=2000&graine=${seed}&trace=oui&lang=fr`;
        assert.equal(await page.evaluate(() => location.href), link, "the address follows the run");
        for (const chart of ["Chart1", "Chart2"]) {
            await page.click(`#${chart} .u-over`, { button: "right" });
            await page.click("#CopyLink");
            assert.equal(await page.evaluate(() => navigator.clipboard.readText()), link, chart);
        }
        const first = { shown: await Shown(page), charts: await Charted(page) };
        const other = await browser.newPage();
        try {
            await other.goto(link);
            await Ready(other);
            assert.deepEqual(WithoutDurations((await Shown(other)).boxes), WithoutDurations(first.shown.boxes));
            assert.equal((await Shown(other)).fit, first.shown.fit);
            assert.deepEqual(await Charted(other), first.charts);
        } finally {
            await other.close();
        }
        // A reload keeps the run.
        await page.reload();
        await Ready(page);
        assert.deepEqual(WithoutDurations((await Shown(page)).boxes), WithoutDurations(first.shown.boxes));
    });
});
