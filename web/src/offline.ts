// SPDX-License-Identifier: GPL-3.0-or-later
// Served over http(s), the page becomes installable and works offline: it
// links its web app manifest and registers sw.js, which keeps the site's
// files in the browser's cache. Opened from file:// it does neither: a
// browser fetches no manifest there (it says so in the console) and runs no
// service worker, and the page needs neither to work.

function goOffline(): void {
    try {
        const link = document.createElement("link");
        link.rel = "manifest";
        link.href = "manifest.webmanifest";
        document.head.append(link);
        navigator.serviceWorker.register("sw.js").catch(failed);
    } catch (error) {
        // A sandboxed frame, say, or a browser without service workers.
        failed(error);
    }
}

// The page works as well without the worker: said to whoever looks at the
// console, not to the person using the page.
function failed(error: unknown): void {
    console.warn("Velmarine: no offline copy:", error);
}

if (location.protocol === "http:" || location.protocol === "https:") {
    // Once the page has loaded, so that the worker's downloads wait for it.
    if (document.readyState === "complete") goOffline();
    else addEventListener("load", goOffline, { once: true });
}
