// What every page test shares: the built site served by the page's own server (nginx, as
// tools/web.sh runs it) from a subfolder (so only relative addresses work), and Debian's
// Chromium in headless mode with a fresh profile.
import {request as forward, Agent, createServer} from "node:http";
import {cp, mkdir, mkdtemp, readFile, rm, symlink, writeFile} from "node:fs/promises";
import {renameSync, symlinkSync} from "node:fs";
import {tmpdir} from "node:os";
import path from "node:path";
import {execFileSync} from "node:child_process";
import {chromium} from "playwright-core";
import {startNginx} from "../../../web/server/nginx.mjs";

export const site = process.env.LAPKOR_SITE ??
    path.resolve(path.dirname(new URL(import.meta.url).pathname), "../../../build/web/site");
export const subfolder = "/games/lapkor/";

// The tests' virtual clock, under a name of its own in the site, and the page with it as its first
// script (before the page's own, so it runs first).
const clockName = "lapkor-test-clock.js";
const clockFile = path.join(path.dirname(new URL(import.meta.url).pathname), "test_clock.js");
const withClock = (index) => {
    const first = index.indexOf("<script");
    return `${index.slice(0, first)}<script src="${clockName}"></script>\n${index.slice(first)}`;
};

// A copy of `folder` whose page has the clock (and no precompressed copies of the page, which
// would be the page without it).
async function copyWithClock(folder, scratch) {
    const copy = path.join(scratch, "clocked");
    await cp(folder, copy, {recursive: true});
    await rm(path.join(copy, "index.html.br"));
    await rm(path.join(copy, "index.html.gz"));
    await writeFile(path.join(copy, "index.html"), withClock(await readFile(path.join(folder, "index.html"), "utf8")));
    await cp(clockFile, path.join(copy, clockName));
    return copy;
}

// Serves the site (or another folder of the web build) under `subfolder` on 127.0.0.1, through
// nginx with the page's own configuration (web/server), behind a relay of the tests' own that
// sees every request. `requests` lists their addresses, `transfers` what each answer sent: its
// address, status and body bytes. serve(folder) puts another build in its place; hold(name)
// keeps the answers for that file back until the function it returns is called. With
// `redirectFolder` the folder's own address is sent on to its index.html, as some servers do;
// without `precompressed` the browser's Accept-Encoding is left out, so that the files come as
// they are, as from a server that sends no precompressed copies. With `clock` the page gets
// the tests' virtual clock (test_clock.js) as the first script of its index.html; the worker
// then finds the page changed and installs nothing, so every load has the clock.
export async function serveSite(folder = site, {redirectFolder = false, precompressed = true,
                                                clock = false} = {}) {
    const scratch = await mkdtemp(path.join(tmpdir(), "lapkor-site-"));
    const served = clock ? await copyWithClock(folder, scratch) : folder;
    // nginx's root holds the subfolder as a link to the folder, which serve() points elsewhere.
    const root = path.join(scratch, "root");
    const link = path.join(root, ...subfolder.split("/").filter(Boolean));
    await mkdir(path.dirname(link), {recursive: true});
    await symlink(path.resolve(served), link);
    const nginx = await startNginx({folder: served, root, port: 0, runs: scratch});
    // Each of the browser's connections has one of its own to nginx, so that nginx sees the
    // requests on the connections the browser sent them on.
    const agents = new Map();
    const agentOf = (socket) => {
        if (!agents.has(socket)) {
            agents.set(socket, new Agent({keepAlive: true, maxSockets: 1}));
            socket.once("close", () => {
                agents.get(socket).destroy();
                agents.delete(socket);
            });
        }
        return agents.get(socket);
    };
    const requests = [];
    const transfers = [];
    const held = new Map();
    const server = createServer(async (request, response) => {
        requests.push(request.url);
        const url = new URL(request.url, "http://127.0.0.1");
        const name = url.pathname === subfolder ? "index.html" :
            url.pathname.startsWith(subfolder) ? url.pathname.slice(subfolder.length) : null;
        await held.get(name)?.promise;
        if (redirectFolder && url.pathname === subfolder) {
            transfers.push({url: request.url, status: 302, bytes: 0});
            response.writeHead(302, {Location: `${subfolder}index.html`}).end();
            return;
        }
        const headers = {...request.headers};
        if (!precompressed) {
            delete headers["accept-encoding"];
        }
        const onward = forward({host: "127.0.0.1", port: nginx.port, method: request.method,
                                path: request.url, headers, agent: agentOf(request.socket)}, (answer) => {
            let bytes = 0;
            answer.on("data", (chunk) => { bytes += chunk.length; });
            answer.on("end", () => transfers.push({url: request.url, status: answer.statusCode, bytes}));
            response.writeHead(answer.statusCode, answer.headers);
            answer.pipe(response);
        });
        onward.on("error", () => response.destroy());
        request.pipe(onward);
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    const url = `http://127.0.0.1:${server.address().port}${subfolder}`;
    return {
        url, requests, transfers,
        serve: (folder) => {
            symlinkSync(path.resolve(folder), `${link}.next`);
            renameSync(`${link}.next`, link);
        },
        hold: (name) => {
            let release;
            held.set(name, {promise: new Promise((resolve) => { release = resolve; })});
            return () => {
                held.delete(name);
                release();
            };
        },
        close: async () => {
            await new Promise((resolve) => {
                server.close(resolve);
                server.closeAllConnections();
            });
            await nginx.close();
            await rm(scratch, {recursive: true, force: true});
        },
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
