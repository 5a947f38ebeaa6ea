// Figures of the page in headless Chromium, printed, not judged: the time from navigation to
// the start-up box and the bytes of the whole site. Run after tools/web.sh --build:
//   node tests/web/bench.mjs [RUNS]
import {readdir, stat} from "node:fs/promises";
import path from "node:path";
import {serveSite, launchChromium, site} from "./harness.mjs";

const runs = Number(process.argv[2] ?? 20);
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
for (const name of await readdir(site)) {
    bytes += (await stat(path.join(site, name))).size;
}
console.log(`site bytes  ${bytes}  (goal < 1,000,000)`);
