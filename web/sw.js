// SPDX-License-Identifier: GPL-3.0-or-later
// The page's service worker: it keeps the site's files in the browser's
// cache, so that the page, once opened over http(s), opens again offline.
// build.mjs writes in VELMARINE_VERSION a hash of the site's files and in
// VELMARINE_FILES their names: a new build is a new worker, which the
// browser installs at the next visit; it fetches the new files into a cache
// of its own, and the old cache goes once it takes over.

/* global VELMARINE_VERSION, VELMARINE_FILES */

const kScope = new URL(self.registration.scope);
// The scope in the names: two copies of the site on one server keep
// their own caches.
const kPrefix = `velmarine ${kScope.href} `;
const kCache = kPrefix + VELMARINE_VERSION;

self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(kCache)
        // From the server itself, not from the browser's HTTP cache, which
        // may still hold the previous build's files.
        .then((cache) => cache.addAll(VELMARINE_FILES.map((f) => new Request(f, { cache: "reload" }))))
        // The page fetches nothing once started, so an open page loses
        // nothing when the new worker takes over at once.
        .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter((n) => n.startsWith(kPrefix) && n !== kCache)
            .map((n) => caches.delete(n))))
        .then(() => self.clients.claim()));
});

// The site's own files from the cache; anything else as the browser would
// fetch it without the worker.
self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET") return;
    const url = new URL(request.url);
    if (url.origin !== kScope.origin || !url.pathname.startsWith(kScope.pathname)) return;
    const name = url.pathname.slice(kScope.pathname.length) || "index.html";
    if (!VELMARINE_FILES.includes(name)) return;
    event.respondWith(caches.open(kCache)
        .then((cache) => cache.match(name))
        .then((hit) => (hit ? Unredirected(hit) : fetch(request))));
});

// A server may have reached a file through a redirect (index.html to the
// folder, say); a browser refuses such a response for a page it opens.
function Unredirected(response) {
    if (!response.redirected) return response;
    return response.blob().then((body) => new Response(body, {
        status: response.status, statusText: response.statusText, headers: response.headers,
    }));
}
