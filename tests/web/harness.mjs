// What every page test shares: the built site served from a subfolder of a local server (so
// only relative addresses work), and Debian's Chromium in headless mode with a fresh profile.
import {createServer} from "node:http";
import {mkdtemp, readFile, rm, stat} from "node:fs/promises";
import {tmpdir} from "node:os";
import path from "node:path";
import {execFileSync} from "node:child_process";
import {chromium} from "playwright-core";

export const site = process.env.LAPKOR_SITE ??
    path.resolve(path.dirname(new URL(import.meta.url).pathname), "../../build/web/site");
export const subfolder = "/games/lapkor/";

// The types tools/serve.py sends.
const types = JSON.parse(await readFile(new URL("../../tools/mime-types.json", import.meta.url)));

// The copy of `file` in the first encoding the request accepts that the site has one in, else
// `body`; says which in `headers`.
async function encoded(file, body, request, headers) {
    headers.Vary = "Accept-Encoding";
    const accepted = (request.headers["accept-encoding"] ?? "").split(/\s*,\s*/);
    for (const [encoding, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
        if (accepted.includes(encoding)) {
            const copy = await readFile(file + suffix).catch(() => null);
            if (copy) {
                headers["Content-Encoding"] = encoding;
                return copy;
            }
        }
    }
    return body;
}

// The tests' virtual clock, under a name of its own in the site, and the page with it as its first
// script (before the page's own, so it runs first).
const clockName = "lapkor-test-clock.js";
const clockFile = path.join(path.dirname(new URL(import.meta.url).pathname), "test_clock.js");
const withClock = (index) => {
    const text = index.toString("utf8");
    const first = text.indexOf("<script");
    return Buffer.from(`${text.slice(0, first)}<script src="${clockName}"></script>\n${text.slice(first)}`);
};

// Serves the site (or another folder of the web build) under `subfolder` on 127.0.0.1; every
// other address is a 404. Like common static servers it sends Last-Modified and answers a
// request whose If-Modified-Since is not older with 304. `transfers` counts what each answer
// sent: its address, status and body bytes. serve(folder) puts another build in its place;
// hold(name) keeps the answers for that file back until the function it returns is called.
// With `redirectFolder` the folder's own address is sent on to its index.html, as some servers do;
// with `precompressed` a file's Brotli or gzip copy beside it is sent where the browser takes it,
// as a server set up for the build's precompressed copies does. With `clock` the page gets the
// tests' virtual clock (test_clock.js) as the first script of its index.html; the worker then
// finds the page changed and installs nothing, so every load has the clock.
export async function serveSite(folder = site, {redirectFolder = false, precompressed = false,
                                                clock = false} = {}) {
    const requests = [];
    const transfers = [];
    const held = new Map();
    let root = folder;
    const server = createServer(async (request, response) => {
        requests.push(request.url);
        const url = new URL(request.url, "http://127.0.0.1");
        const name = url.pathname === subfolder ? "index.html" :
            url.pathname.startsWith(subfolder) ? url.pathname.slice(subfolder.length) : null;
        await held.get(name)?.promise;
        const answer = (status, headers, body = Buffer.alloc(0)) => {
            transfers.push({url: request.url, status, bytes: body.length});
            response.writeHead(status, headers);
            response.end(body);
        };
        if (redirectFolder && url.pathname === subfolder) {
            answer(302, {Location: `${subfolder}index.html`});
            return;
        }
        try {
            if (name === null || name.includes("/") || name.startsWith(".")) {
                throw new Error("outside the site");
            }
            const file = clock && name === clockName ? clockFile : path.join(root, name);
            const [read, {mtime}] = await Promise.all([readFile(file), stat(file)]);
            const modified = new Date(Math.floor(mtime.getTime() / 1000) * 1000);
            const since = Date.parse(request.headers["if-modified-since"] ?? "");
            const headers = {"Last-Modified": modified.toUTCString()};
            if (since >= modified.getTime()) {
                answer(304, headers);
                return;
            }
            headers["Content-Type"] = types[path.extname(name)] ?? "application/octet-stream";
            const body = clock && name === "index.html" ? withClock(read) : read;
            answer(200, headers, precompressed && body === read ? await encoded(file, body, request, headers)
                                                                : body);
        } catch {
            answer(404, {});
        }
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    const url = `http://127.0.0.1:${server.address().port}${subfolder}`;
    return {
        url, requests, transfers,
        serve: (folder) => { root = folder; },
        hold: (name) => {
            let release;
            held.set(name, {promise: new Promise((resolve) => { release = resolve; })});
            return () => {
                held.delete(name);
                release();
            };
        },
        close: () => new Promise((resolve) => {
            server.close(resolve);
            server.closeAllConnections();
        }),
    };
}

function chromiumOnPath() {
    return execFileSync("sh", ["-c", "command -v chromium"], {encoding: "utf8"}).trim();
}

// Debian's Chromium with a profile of its own that is removed again by close(); `options` are
// playwright's for the context (a touch screen, a pixel ratio; `headless: false` with the `env`
// of a display for a window), `flags` Chromium's own (a real pixel ratio of the screen rather
// than an emulated one).
export async function launchChromium(options = {}, flags = []) {
    const profile = await mkdtemp(path.join(tmpdir(), "lapkor-chromium-"));
    const headless = options.headless ?? true;
    const context = await chromium.launchPersistentContext(profile, {
        executablePath: chromiumOnPath(),
        headless,
        ...options,
        args: [...(headless ? ["--headless"] : []), "--disable-gpu", "--disable-quic", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               ...flags],
    });
    return {
        context,
        close: async () => {
            await context.close();
            await rm(profile, {recursive: true, force: true});
        },
    };
}

// The dialog reads as closed before its close event has started the game; the game's first
// frame, which covers the whole canvas, shows that it has. The canvas's backing store follows
// its layout after the browser's next frame: until then it may still have the size it was
// given before the page was laid out. Each look copies the corner pixel to a canvas of its own,
// so that the page's canvas is never read back over and over (which Chromium would warn about
// on the console).
export function waitForPlayStarted(page) {
    return page.waitForFunction(playStarted);
}

// The test of waitForPlayStarted, run in the page.
export function playStarted() {
    if (document.getElementById("box").open) {
        return false;
    }
    const canvas = document.getElementById("lapkor");
    const box = canvas.getBoundingClientRect();
    // The page draws through the canvas's drawingSurface; an older build that a measurement
    // holds beside it (tests/web/bench.mjs --site) drew on the canvas itself.
    const surface = canvas.drawingSurface ?? canvas;
    const {width, height} = surface;
    // Within a pixel: the browser may snap the edges either way.
    if (Math.abs(width - box.width * devicePixelRatio) > 1 ||
        Math.abs(height - box.height * devicePixelRatio) > 1) {
        return false;
    }
    const corner = document.createElement("canvas");
    corner.width = corner.height = 1;
    const context = corner.getContext("2d");
    context.drawImage(surface, 0, 0, 1, 1, 0, 0, 1, 1);
    // Not drawn yet, a canvas reads as clear, or, drawn through an OffscreenCanvas, as the
    // opaque black of its blank store, which the window never shows in its corner.
    const [red, green, blue, alpha] = context.getImageData(0, 0, 1, 1).data;
    return alpha === 255 && red + green + blue > 0;
}
