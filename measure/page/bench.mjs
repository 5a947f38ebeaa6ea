// Figures of the page in headless Chromium, printed, not judged: the time from navigation to
// the start-up box, the bytes of the whole site, a cold first visit as tools/web.sh serves it (a
// fresh profile: the bytes that cross the link for the page's load and the offline worker's
// install, headers included, and the time to the box, also with the whole browser behind one
// emulated slow mobile link, tests/web/support/relay.mjs), and from the measuring build (build/web/bench)
// a whole frame with 32,767 drops made against one with 5 at ratios 1 and 2, and the lateness
// and drift of Timer2 at the 30 ms level. Run after tools/web.sh --build:
//   node tests/web/bench.mjs [RUNS] [TIMER-SECONDS] [COLD-VISITS] [--cold-only] [--site DIR]...
// --cold-only measures the cold first visits alone; each --site is a copy of the site (an older
// build, say) visited in turn with the others, so that their figures come from the same minutes.
import {mkdtemp, readdir, rm, stat} from "node:fs/promises";
import {tmpdir} from "node:os";
import path from "node:path";
import {parseArgs} from "node:util";
import {serveSite, launchChromium, site} from "../../tests/web/support/harness.mjs";
import {startRelay} from "../../tests/web/support/relay.mjs";
import {startNginx} from "../../web/server/nginx.mjs";

const {values: options, positionals} = parseArgs({allowPositionals: true, options: {
    "cold-only": {type: "boolean", default: false},
    site: {type: "string", multiple: true},
}});
const runs = Number(positionals[0] ?? 20);
const timerSeconds = Number(positionals[1] ?? 60);
const coldVisits = Number(positionals[2] ?? 5);
const sites = (options.site ?? [site]).map((folder) => path.resolve(folder));

// The warm navigations to the box, and the bytes of the whole site.
async function navigations() {
    const server = await serveSite();
    const browser = await launchChromium();
    const times = [];
    for (let i = 0; i < runs; ++i) {
        const page = await browser.context.newPage();
        await page.goto(server.url, {waitUntil: "commit"});
        // From the start of the navigation to the first frame that finds the box open, on the
        // page's own clock.
        const opened = await page.waitForFunction(
            () => document.getElementById("box")?.open && performance.now(), null, {polling: "raf"});
        times.push(await opened.jsonValue());
        await page.close();
    }
    await browser.close();
    await server.close();

    times.sort((a, b) => a - b);
    const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
    console.log(`navigation to box  runs ${runs}  median ${at(0.5).toFixed(1)} ms` +
                `  p90 ${at(0.9).toFixed(1)} ms  max ${times.at(-1).toFixed(1)} ms  (goal < 300 ms)`);

    let bytes = 0;
    let precompressed = 0;
    for (const name of await readdir(site)) {
        const size = (await stat(path.join(site, name))).size;
        bytes += size;
        precompressed += /\.(gz|br)$/.test(name) ? size : 0;
    }
    console.log(`site bytes  ${bytes}, of them precompressed copies ${precompressed}  (goal < 1,000,000)`);
}

// The measuring build: the shared drawing on the real canvas target, the real timer driver.
async function measuringBuild() {
    const benchServer = await serveSite(path.join(site, "../bench"));
    for (const ratio of [1, 2]) {
        const measuring = await launchChromium({deviceScaleFactor: ratio});
        const page = await measuring.context.newPage();
        await page.goto(benchServer.url + "bench.html");
        await page.waitForFunction(() => globalThis.lapkorBench);
        // The median of seven runs of 100 frames each, the first run for warming up left out.
        const frame = (made) => page.evaluate((made) => {
            const times = [];
            for (let i = 0; i < 8; ++i) {
                times.push(globalThis.lapkorBench._lapkor_frame_ms(made, 100));
            }
            return times.slice(1).sort((a, b) => a - b)[3];
        }, made);
        const five = await frame(5);
        const made = await frame(32767);
        console.log(`frame at ratio ${ratio}  5 drops ${five.toFixed(3)} ms  32,767 made ${made.toFixed(3)} ms` +
                    `  ${(made / five).toFixed(2)} ×  (goal <= 1.2 ×)`);
        if (ratio === 1) {
            const line = page.waitForEvent("console", {
                predicate: (message) => message.text().startsWith("timer"),
                timeout: (timerSeconds + 30) * 1000,
            });
            await page.evaluate((seconds) => globalThis.lapkorBench._lapkor_timer_run(30, seconds),
                                timerSeconds);
            console.log(`${(await line).text()}  (goal p99 < 4 ms, drift 0)`);
        }
        await measuring.close();
    }
    await benchServer.close();
}

// One cold first visit to `folder` as tools/web.sh serves it, the whole browser behind one emulated link if `link` is
// given: the time from the navigation to the box on the page's clock, and the bytes that crossed
// the link (headers and all) until the offline worker is active, so that its install is counted
// too.
const slowMobile = {roundTrip: 150, down: 1.6e6, up: 0.75e6};
async function serveAsWebSh(folder) {
    const runs = await mkdtemp(path.join(tmpdir(), "lapkor-bench-nginx-"));
    const server = await startNginx({folder, port: 0, runs});
    return {url: server.url, close: async () => {
        await server.close();
        await rm(runs, {recursive: true, force: true});
    }};
}
async function firstVisit(folder, link) {
    const server = await serveAsWebSh(folder);
    const relay = await startRelay(Number(new URL(server.url).port), link ?? {roundTrip: 0, down: 1e12, up: 1e12});
    const visitor = await launchChromium();
    const page = await visitor.context.newPage();
    await page.goto(relay.url, {waitUntil: "commit"});
    const opened = await page.waitForFunction(
        () => document.getElementById("box")?.open && performance.now(), null,
        {polling: "raf", timeout: 60000});
    const box = await opened.jsonValue();
    await page.evaluate(() => navigator.serviceWorker.ready);
    const {down, up} = relay.bytes();
    const connections = relay.connections();
    await visitor.close();
    await relay.close();
    await server.close();
    return {box, down, up, connections};
}

// The cold first visits, each site in turn, `coldVisits` times.
async function firstVisits() {
    for (const [label, link] of [["local", null], ["slow mobile (150 ms, 1.6/0.75 Mbit/s)", slowMobile]]) {
        const visits = new Map();
        for (let i = 0; i < coldVisits; ++i) {
            for (const folder of sites) {
                visits.set(folder, [...visits.get(folder) ?? [], await firstVisit(folder, link)]);
            }
        }
        for (const [key, made] of visits) {
            const figures = (name) => made.map((visit) => visit[name]).sort((a, b) => a - b);
            const box = figures("box");
            console.log(`cold first visit, ${label}, ${key}  visits ${coldVisits}` +
                        `  box median ${box[box.length >> 1].toFixed(0)} ms` +
                        `  range ${box[0].toFixed(0)}–${box.at(-1).toFixed(0)} ms` +
                        `  bytes down ${figures("down").join(", ")}  up ${figures("up").join(", ")}` +
                        `  connections ${figures("connections").join(", ")}` +
                        `  (goal < 200,000 bytes${link ? ", box < 1000 ms" : ""})`);
        }
    }
}

if (!options["cold-only"]) {
    await navigations();
}
await firstVisits();
if (!options["cold-only"]) {
    await measuringBuild();
}
