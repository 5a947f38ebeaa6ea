"use strict";
// The page's worker: keeps every file of one build in a cache named after the build's contents
// and answers the page from it, so that after one visit the game loads with no network. The
// build writes `build` in front of this script: its id and the SHA-256 digest of each file.
const prefix = `lapkor ${self.registration.scope} `;
const cacheName = prefix + build.id;
const page = new URL("./", self.location).href;

async function digest(response) {
    const bytes = new Uint8Array(await crypto.subtle.digest("SHA-256", await response.arrayBuffer()));
    return Array.from(bytes, (byte) => byte.toString(16).padStart(2, "0")).join("");
}

// Where the page has just loaded a file, the install takes it from the HTTP cache, asking the
// server only whether it is still current (so a newer file on the server wins). A file whose
// digest is not this build's (an older copy in the cache, or a server half-way through an
// update) is fetched once more past the cache, and if that is not this build's either the
// install fails (it is tried again on the next load) instead of caching a mix of two builds.
// The page itself was loaded by its folder's address, so that is where the cache has it; a
// redirected answer could not be given to a navigation, so it counts as not matching either.
async function fileOfBuild(name, sha256) {
    const attempts = [[name === "index.html" ? "./" : name, "no-cache"], [name, "reload"]];
    for (const [address, cache] of attempts) {
        const response = await fetch(address, {cache});
        if (response.ok && !response.redirected && await digest(response.clone()) === sha256) {
            return response;
        }
    }
    throw new Error(`${name} is not the file of build ${build.id}`);
}

self.addEventListener("install", (event) => {
    event.waitUntil((async () => {
        const responses = await Promise.all(Object.entries(build.files).map(
            async ([name, sha256]) => [name, await fileOfBuild(name, sha256)]));
        const cache = await caches.open(cacheName);
        await Promise.all(responses.map(([name, response]) => cache.put(name, response)));
    })());
});

// Only builds of this copy of the site: another one may live in another folder of the origin.
self.addEventListener("activate", (event) => {
    event.waitUntil((async () => {
        const old = (await caches.keys()).filter((key) => key.startsWith(prefix) && key !== cacheName);
        await Promise.all(old.map((key) => caches.delete(key)));
    })());
});

// A page of the build in the cache hands over to a new build's waiting worker when it asks, if
// it is the only page open: it has loaded every file and loads again, so nothing mixes.
self.addEventListener("message", (event) => {
    if (event.data !== "take over") {
        return;
    }
    event.waitUntil((async () => {
        const windows = await self.clients.matchAll({type: "window", includeUncontrolled: true});
        const ours = windows.filter((client) => client.url.startsWith(page));
        if (ours.length === 1 && ours[0].id === event.source.id) {
            await self.skipWaiting();
        }
    })());
});

self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET" || !request.url.startsWith(page)) {
        return;
    }
    const navigation = request.mode === "navigate";
    event.respondWith((async () => {
        const cache = await caches.open(cacheName);
        const url = new URL(request.url);
        const name = navigation && url.origin + url.pathname === page ? "index.html" : request;
        return (await cache.match(name, {ignoreSearch: navigation})) ?? fetch(request);
    })());
});
