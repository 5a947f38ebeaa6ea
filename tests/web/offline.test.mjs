// The page as an installable app in real headless Chromium: its manifest and icons, the worker
// that keeps the page for playing offline, and a new build that replaces the old one whole.
import {test} from "node:test";
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import {cp, mkdtemp, readFile, appendFile, rm, stat, utimes} from "node:fs/promises";
import {tmpdir} from "node:os";
import path from "node:path";
import {site, serveSite, launchChromium, waitForPlayStarted} from "./support/harness.mjs";

const sources = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");

// What the build wrote in front of the worker: its id and the digest of every file it keeps.
async function buildOf(folder) {
    const first = (await readFile(path.join(folder, "sw.js"), "utf8")).split("\n", 1)[0];
    return JSON.parse(first.replace(/^const build = /, "").replace(/;$/, ""));
}

// A browser with a fresh profile and a server of its own (`serving`: its options), every
// console message collected; `before` is given the server before the page is opened.
async function visit(t, {before = () => {}, serving = {}} = {}) {
    const server = await serveSite(site, serving);
    before(server);
    const browser = await launchChromium();
    t.after(async () => {
        await browser.close();
        await server.close();
    });
    const page = await browser.context.newPage();
    const messages = [];
    page.on("console", (message) => messages.push(`${message.type()}: ${message.text()}`));
    page.on("pageerror", (error) => messages.push(`page error: ${error.message}`));
    await page.goto(server.url);
    await page.waitForSelector("#box[open]");
    return {server, browser, page, messages};
}

// Reloads the page once its worker is active, so that the worker controls it from then on.
async function reloadControlled(page) {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    await page.waitForSelector("#box[open]");
    return page.evaluate(() => navigator.serviceWorker.controller?.scriptURL ?? null);
}

const cacheNames = (page) => page.evaluate(() => caches.keys());
const cacheName = (url, build) => `lapkor ${url} ${build.id}`;

// The body the worker answers `url` with: its own cache's.
const cachedBody = (page, url) => page.evaluate(async (url) => {
    const response = await caches.match(url);
    return response && Array.from(new Uint8Array(await response.arrayBuffer()));
}, url).then((bytes) => bytes && Buffer.from(bytes));

// The responses of the page's own files, one list for each load of the page from now on:
// where each came from, and its body.
function recordLoads(page) {
    const loads = [];
    page.on("response", (response) => {
        if (response.request().isNavigationRequest()) {
            loads.push([]);
        }
        // Chromium keeps no body for a font that a load reused from its memory, decoded; the
        // worker's cache has it. A load cut short by the next one leaves bodies that can no
        // longer be read.
        const body = response.body().catch(() => response.fromServiceWorker() ?
            cachedBody(page, response.url()) : null);
        loads.at(-1)?.push(body.catch(() => null).then((body) => ({
            name: new URL(response.url()).pathname.split("/").pop() || "index.html",
            fromWorker: response.fromServiceWorker(), body,
        })));
    });
    return loads;
}

// Every response is a file of the site in `folder`, served by the worker; `cutShort` for a load
// that the next one may have ended before all of its bodies could be read.
async function assertServedFrom(load, folder, {cutShort = false} = {}) {
    const responses = await Promise.all(load);
    // The page and the module, and the box's picture, which the page asks for as it is read.
    const names = responses.map(({name}) => name);
    for (const name of ["index.html", "lapkor.wasm", "information.svg"]) {
        assert.ok(names.includes(name), `${name} not in ${names}`);
    }
    for (const {name, fromWorker, body} of responses) {
        assert.ok(fromWorker, `${name} came from the network`);
        assert.ok(body !== null || cutShort, `${name} has no body`);
        if (body !== null) {
            assert.ok(body.equals(await readFile(path.join(folder, name))), `${name} is of another build`);
        }
    }
}

const pngSize = (bytes) => {
    assert.equal(bytes.subarray(1, 4).toString("latin1"), "PNG");
    assert.equal(bytes.subarray(12, 16).toString("latin1"), "IHDR");
    return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
};

test("the manifest names the game with its colours and icons, and the page is installable", async (t) => {
    const {server, browser, page, messages} = await visit(t);
    const address = await page.getAttribute("link[rel=manifest]", "href");
    assert.equal(address, "manifest.webmanifest");
    assert.equal(await page.getAttribute("meta[name=theme-color]", "content"), "#b7d8f1");
    const response = await fetch(new URL(address, server.url));
    assert.equal(response.headers.get("content-type"), "application/manifest+json");
    const manifest = await response.json();
    assert.deepEqual(
        {name: manifest.name, short_name: manifest.short_name, lang: manifest.lang,
         start_url: manifest.start_url, scope: manifest.scope, display: manifest.display,
         background_color: manifest.background_color, theme_color: manifest.theme_color},
        {name: "Lapkor", short_name: "Lapkor", lang: "cs", start_url: "./", scope: "./",
         display: "standalone", background_color: "#b7d8f1", theme_color: "#b7d8f1"});
    assert.ok(manifest.description.length > 0);

    const icons = [];
    for (const icon of manifest.icons) {
        assert.equal(icon.type, "image/png");
        const bytes = Buffer.from(await (await fetch(new URL(icon.src, server.url))).arrayBuffer());
        assert.equal(pngSize(bytes), icon.sizes, icon.src);
        icons.push(`${icon.sizes} ${icon.purpose ?? "any"}`);
    }
    assert.deepEqual(icons.sort(), ["192x192 any", "512x512 any", "512x512 maskable"]);

    // Chromium's own verdict, as its Install button would see it.
    const session = await browser.context.newCDPSession(page);
    const parsed = await session.send("Page.getAppManifest");
    assert.deepEqual(parsed.errors, []);
    assert.equal(parsed.url, new URL(address, server.url).href);
    const {installabilityErrors} = await session.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, []);
    assert.deepEqual(messages, []);
});

// Waits for the worker to be active; a failed install leaves none, and the wait gives up.
const whenActive = (page) => page.evaluate(async () => {
    for (const deadline = Date.now() + 20000; Date.now() < deadline;) {
        const registration = await navigator.serviceWorker.getRegistration();
        if (registration?.active?.state === "activated") {
            return true;
        }
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
    return false;
}).then((active) => assert.ok(active, "no worker became active"));

// The SHA-256 digest of each file in the worker's caches, by name.
const cachedDigests = (page, names) => page.evaluate(async (names) => {
    const digests = {};
    for (const name of names) {
        const response = await caches.match(name);
        const bytes = new Uint8Array(await crypto.subtle.digest("SHA-256", await response.arrayBuffer()));
        digests[name] = Array.from(bytes, (byte) => byte.toString(16).padStart(2, "0")).join("");
    }
    return digests;
}, names);

// How many times the server sent each file whole (status 200), by name.
function bodiesSent(server) {
    const counts = {};
    for (const {url} of server.transfers.filter((transfer) => transfer.status === 200)) {
        const name = url === new URL(server.url).pathname ? "index.html" : url.split("/").pop();
        counts[name] = (counts[name] ?? 0) + 1;
    }
    return counts;
}

// Over a server that sends the build's precompressed copies, as tools/web.sh's does, and over
// one that sends the files as they are.
for (const precompressed of [true, false]) {
    const server = precompressed ? "precompressed copies" : "plain files";
    test(`a first visit downloads every file once, and the worker keeps each (${server})`, async (t) => {
        const {server, page, messages} = await visit(t, {serving: {precompressed}});
        await whenActive(page);
        const build = await buildOf(site);
        const names = Object.keys(build.files);
        assert.deepEqual(bodiesSent(server), Object.fromEntries(
            [...names, "sw.js"].sort().map((name) => [name, 1])));
        const bytes = server.transfers.reduce((sum, transfer) => sum + transfer.bytes, 0);
        // Sent as they are, the files grow with the game; the goal holds for a server set up
        // as docs/deployment.md says.
        assert.ok(!precompressed || bytes < 200000, `${bytes} bytes`);
        assert.deepEqual(await cachedDigests(page, names), build.files);
        assert.deepEqual(messages, []);
    });
}

test("a file changed between the page's load and the install is fetched again, past the cache", async (t) => {
    let release;
    const {server, page, messages} = await visit(t, {before: (server) => { release = server.hold("sw.js"); }});
    const second = await serveSecondBuild(t, server, {sameTimes: true});
    release();
    await whenActive(page);
    assert.deepEqual(await cacheNames(page), [second.cache]);
    const names = Object.keys(second.build.files);
    assert.deepEqual(await cachedDigests(page, names), second.build.files);
    // The page's load took the first build's page; the install fetches it once more (told by
    // the revalidation where the server's validators see the change, else by the digest), and
    // nothing else is sent twice.
    const sent = bodiesSent(server);
    assert.equal(sent["index.html"], 2);
    assert.ok(Object.entries(sent).every(([name, count]) => name === "index.html" || count === 1), JSON.stringify(sent));
    assert.deepEqual(messages, []);
});

test("after one visit the worker controls the page, which loads and plays with no network", async (t) => {
    const {server, browser, page, messages} = await visit(t);
    assert.equal(await reloadControlled(page), `${server.url}sw.js`);
    assert.deepEqual(await cacheNames(page), [cacheName(server.url, await buildOf(site))]);

    await server.close();
    await browser.context.setOffline(true);
    const loads = recordLoads(page);
    await page.reload();
    await page.waitForSelector("#box[open]");
    assert.equal(loads.length, 1);
    await assertServedFrom(loads[0], site);

    // The play field right of the left border line is all back colour until the first drop;
    // it is read from a copy, as reading the page's own canvas over and over warns.
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => {
        const canvas = document.getElementById("lapkor");
        const ratio = canvas.drawingSurface.width / canvas.clientWidth;
        const [x, width, height] = [17, 406, 410].map((size) => Math.round(size * ratio));
        const copy = new OffscreenCanvas(width, height).getContext("2d", {willReadFrequently: true});
        copy.drawImage(canvas.drawingSurface, x, 0, width, height, 0, 0, width, height);
        const data = copy.getImageData(0, 0, width, height).data;
        for (let i = 0; i < data.length; i += 4) {
            if (data[i] !== 183 || data[i + 1] !== 216 || data[i + 2] !== 241) {
                return true;
            }
        }
        return false;
    }, null, {timeout: 10000});
    assert.deepEqual(messages, []);
});

// Fragments never reach the worker: the page it answers reads the link itself.
test("a link to a shared play opens offline and watches the play", async (t) => {
    const {server, browser, page, messages} = await visit(t);
    assert.equal(await reloadControlled(page), `${server.url}sw.js`);
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => !document.getElementById("share-recording").disabled);
    await page.evaluate(() => {
        navigator.share = async (data) => { window.lapkorShared = data; };
    });
    await page.click("#share-recording");
    const {url} = await (await page.waitForFunction(() => window.lapkorShared)).jsonValue();
    assert.ok(url.startsWith(`${server.url}#L1.`), url);

    await server.close();
    await browser.context.setOffline(true);
    const offline = await browser.context.newPage();
    offline.on("pageerror", (error) => messages.push(`page error: ${error.message}`));
    await offline.goto(url);
    await offline.waitForSelector("#watch-controls:not([hidden])");
    await offline.waitForFunction(() => document.getElementById("watch-status").textContent.startsWith("Konec záznamu"),
                                  null, {timeout: 10000});
    assert.equal(await offline.isHidden("#recording-problem"), true);
    assert.deepEqual(messages, []);
});

test("where the server sends the folder on to its index.html, the page still opens offline there", async (t) => {
    const {server, browser, page, messages} = await visit(t, {serving: {redirectFolder: true}});
    assert.equal(await reloadControlled(page), `${server.url}sw.js`);
    await server.close();
    await browser.context.setOffline(true);
    await page.goto(server.url);
    await page.waitForSelector("#box[open]");
    assert.equal(page.url(), server.url);
    assert.deepEqual(messages, []);
});

// The same site with one file changed, its worker written by the build's own step, served in
// place of the first. With `sameTimes` every file keeps the first build's modification time,
// the changed one too, as a copy made within the same second may: the server's Last-Modified
// cannot tell that it changed.
async function serveSecondBuild(t, server, {sameTimes = false} = {}) {
    const first = await buildOf(site);
    const folder = await mkdtemp(path.join(tmpdir(), "lapkor-site-"));
    t.after(() => rm(folder, {recursive: true, force: true}));
    await cp(site, folder, {recursive: true, preserveTimestamps: sameTimes});
    const changed = path.join(folder, "index.html");
    await appendFile(changed, "<!-- the second build -->\n");
    if (sameTimes) {
        const {atime, mtime} = await stat(path.join(site, "index.html"));
        await utimes(changed, atime, mtime);
    }
    execFileSync(process.env.LAPKOR_CMAKE ?? "cmake", [
        `-DSITE=${folder}`, `-DFILES=${Object.keys(first.files).join(",")}`,
        `-DWORKER=${path.join(sources, "web/sw.js")}`, "-P", path.join(sources, "web/worker.cmake")]);
    // The first build's precompressed copies of the page and the worker are not of these.
    for (const name of ["index.html", "sw.js"]) {
        await rm(`${path.join(folder, name)}.br`);
        await rm(`${path.join(folder, name)}.gz`);
    }
    const build = await buildOf(folder);
    assert.notEqual(build.id, first.id);
    assert.notEqual(build.files["index.html"], first.files["index.html"]);
    assert.equal(build.files["lapkor.wasm"], first.files["lapkor.wasm"]);
    server.serve(folder);
    return {folder, build, cache: cacheName(server.url, build)};
}

// Waits until the page has loaded `count` times since `loads` began and the only cache of the
// site is `cache`.
async function waitForOnlyCache(page, loads, count, cache) {
    for (const deadline = Date.now() + 20000; Date.now() < deadline;) {
        const names = await cacheNames(page).catch(() => null);  // null while it loads again
        if (loads.length >= count && JSON.stringify(names) === JSON.stringify([cache])) {
            break;
        }
        await page.waitForTimeout(100);
    }
    await page.waitForSelector("#box[open]");
    assert.deepEqual(await cacheNames(page), [cache]);
    assert.equal(loads.length, count);
}

test("a new build replaces the old one whole: a reload brings it, and the old cache is gone", async (t) => {
    const {server, page, messages} = await visit(t);
    await reloadControlled(page);
    const second = await serveSecondBuild(t, server);

    // The reload runs the old build whole; its page, the only one and not yet played, lets the
    // new worker take over and loads again, now the new build whole.
    const loads = recordLoads(page);
    await page.reload();
    await waitForOnlyCache(page, loads, 2, second.cache);
    await assertServedFrom(loads[0], site, {cutShort: true});
    await assertServedFrom(loads[1], second.folder);
    assert.deepEqual(messages, []);
});

test("while another page of the old build is open, the new build waits for it to close", async (t) => {
    const {server, browser, page, messages} = await visit(t);
    const first = cacheName(server.url, await buildOf(site));
    await reloadControlled(page);
    const playing = await browser.context.newPage();
    await playing.goto(server.url);
    await playing.waitForSelector("#box[open]");
    await playing.keyboard.press("Enter");
    await waitForPlayStarted(playing);
    let playingLoads = 0;
    playing.on("load", () => ++playingLoads);
    const second = await serveSecondBuild(t, server);

    const loads = recordLoads(page);
    await page.reload();
    await page.waitForSelector("#box[open]");
    const waiting = () => page.evaluate(
        async () => (await navigator.serviceWorker.getRegistration()).waiting !== null);
    for (const deadline = Date.now() + 20000; !(await waiting()) && Date.now() < deadline;) {
        await page.waitForTimeout(100);
    }
    assert.ok(await waiting());
    await page.waitForTimeout(500);  // time it would take to hand over wrongly
    assert.equal(loads.length, 1);
    await assertServedFrom(loads[0], site);
    assert.deepEqual((await cacheNames(page)).sort(), [first, second.cache].sort());
    assert.equal(playingLoads, 0);

    // With every page of the old build gone, the new worker takes over, and the next visit
    // gets the new build. The browser lets a closed page go in its own time (slowly on a busy
    // machine), so the takeover is watched from a page of the origin outside the game's folder,
    // which no worker controls: its old cache goes when the new worker activates.
    await playing.close();
    await page.close();
    const outside = await browser.context.newPage();
    const outsideUrl = new URL("/outside.html", server.url).href;
    await outside.route(outsideUrl, (route) => route.fulfill(
        {status: 200, contentType: "text/html", body: "<!DOCTYPE html><title>outside</title>"}));
    await outside.goto(outsideUrl);
    for (const deadline = Date.now() + 30000; Date.now() < deadline;) {
        if (JSON.stringify(await cacheNames(outside)) === JSON.stringify([second.cache])) {
            break;
        }
        await outside.waitForTimeout(100);
    }
    assert.deepEqual(await cacheNames(outside), [second.cache]);
    await outside.close();
    const next = await browser.context.newPage();
    next.on("console", (message) => messages.push(`${message.type()}: ${message.text()}`));
    const nextLoads = recordLoads(next);
    await next.goto(server.url);
    await waitForOnlyCache(next, nextLoads, 1, second.cache);
    await assertServedFrom(nextLoads[0], second.folder);
    assert.deepEqual(messages, []);
});
