// SPDX-License-Identifier: GPL-3.0-or-later
// The marker plugin draws what uPlot's own points draw: 60000 markers at
// 960 x 960 CSS px, compared pixel by pixel in headless chromium.
//
//   node --test web/tests/markers.test.mjs   (after scripts/web.sh build)

import assert from "node:assert/strict";
import { join } from "node:path";
import { test } from "node:test";
import { pathToFileURL } from "node:url";

import { Load, OpenBrowser, root } from "./browser.mjs";

export const markersUrl = pathToFileURL(join(root, "build/web-test/markers.html")).href;

test("stamped markers match uPlot's own points", async () => {
    const browser = await OpenBrowser({ width: 1000, height: 2000 });
    try {
        const page = await browser.page();
        await Load(page, markersUrl);
        const r = await page.evaluate(() => {
            const { covered, differing, inkRatio } = window.markerResult;
            return { covered, differing, inkRatio };
        });
        console.log(`# ${r.covered} pixels covered, ${r.differing} differ, ink ratio ${r.inkRatio.toFixed(3)}`);
        assert.ok(r.covered > 100000, "the markers cover the plot");
        assert.ok(r.differing / r.covered < 0.02, `${r.differing} of ${r.covered} pixels differ`);
        assert.ok(Math.abs(r.inkRatio - 1) < 0.1, `ink ratio ${r.inkRatio}`);
        assert.deepEqual(browser.errors, []);
    } finally {
        await browser.close();
    }
});
