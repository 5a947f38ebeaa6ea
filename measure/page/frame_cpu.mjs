// What a play costs the machine: the processor time that Chromium takes over SECONDS of play on
// the real clock, at device pixel ratios 1 and 2, while a player presses the keys (a few steps
// one way, then the other, four times a second), as a share of one core; and first what Chromium
// alone costs for as many frames: a bare canvas that changes as often, drawn on the canvas
// itself and through an OffscreenCanvas that the canvas shows, as the page draws. Read from /proc,
// each process's user and system time. Run after tools/web.sh --build:
//   node tests/web/frame_cpu.mjs [SECONDS] [--idle] [--headless] [--site DIR]...
//
// What it measures is what a visitor's browser spends: Chromium in a window of its own, on an X
// server (an Xvfb that the tool starts) as on a desktop, with the page's frames composited in
// software (--disable-gpu: this machine has no GPU, and Chromium's GPU emulated on the processor
// would count a GPU's work as the processor's). "together" is the whole browser: its renderer,
// its GPU process (where the frames are composited and put in the window) and its browser
// process; the X server's share, which draws the window and is the desktop's rather than the
// browser's, is given apart. --headless measures headless Chromium instead, which composites to
// no window.
//
// Each --site is a copy of the site (an older build, say) measured in turn with the others;
// --idle presses no key, so that what the keys cost shows apart from the drops' steps.
import {execFile} from "node:child_process";
import {readdir, readFile} from "node:fs/promises";
import path from "node:path";
import {parseArgs, promisify} from "node:util";
import {startXvfb} from "../../tests/web/engines/xvfb.mjs";
import {serveSite, launchChromium, site, waitForPlayStarted} from "../../tests/web/support/harness.mjs";

const {values: options, positionals} = parseArgs({allowPositionals: true, options: {
    site: {type: "string", multiple: true},
    idle: {type: "boolean", default: false},
    headless: {type: "boolean", default: false},
}});
const seconds = Number(positionals[0] ?? 15);
const sites = (options.site ?? [site]).map((folder) => path.resolve(folder));
// The kernel's clock ticks, in which /proc gives the times: 100 a second on Linux.
const ticksPerSecond = 100;

// Types `keys` into the focused window as a keyboard does, through the X server, rather than
// through the browser's remote control, whose own work the browser process would count.
function type(xvfb, keys) {
    return promisify(execFile)("xdotool", ["type", "--delay", "0", keys],
                               {env: {...process.env, DISPLAY: xvfb.display}});
}

// Chromium's processes under this one, by their type ("browser" for the one it starts with):
// [{pid, type}]; `xvfb` is left out.
async function chromiumProcesses(xvfb) {
    const parents = new Map();
    const types = new Map();
    for (const name of await readdir("/proc")) {
        if (!/^\d+$/.test(name)) {
            continue;
        }
        const [stat, command] = await Promise.all([
            readFile(`/proc/${name}/stat`, "utf8"), readFile(`/proc/${name}/cmdline`, "utf8"),
        ]).catch(() => [null, null]);
        if (stat && Number(name) !== xvfb?.pid) {
            const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
            parents.set(Number(name), parent);
            types.set(Number(name), command.match(/--type=([a-z-]+)/)?.[1] ??
                                    (parent === process.pid ? "browser" : "other"));
        }
    }
    const ours = (pid) => parents.get(pid) === process.pid || (parents.has(pid) && ours(parents.get(pid)));
    return [...parents.keys()].filter(ours).map((pid) => ({pid, type: types.get(pid)}));
}

// User and system time of a process so far, in seconds (0 once it has ended).
async function cpuSeconds(pid) {
    const stat = await readFile(`/proc/${pid}/stat`, "utf8").catch(() => null);
    if (!stat) {
        return 0;
    }
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    return (Number(fields[11]) + Number(fields[12])) / ticksPerSecond;
}

// What Chromium itself costs for frames as often as the play's: a bare opaque canvas of the
// window's size that changes a drop's square every 130 ms, the drops' step at level 1; drawn on
// the canvas's own context or, `offscreen`, through an OffscreenCanvas that it shows.
const bareCanvas = (ratio, offscreen) => `<canvas width="${795 * ratio}" height="${440 * ratio}"
    style="width: 795px; height: 440px"></canvas><script>
    const canvas = document.querySelector("canvas");
    const context = (${offscreen} ? canvas.transferControlToOffscreen() : canvas)
        .getContext("2d", {alpha: false});
    let step = 0;
    setInterval(() => {
        context.fillStyle = step % 2 ? "#fcc70e" : "#b7d8f1";
        context.fillRect((step * 17) % (400 * ${ratio}), (step * 7) % (400 * ${ratio}), 17 * ${ratio}, 17 * ${ratio});
        ++step;
    }, 130);
</script>`;

// The share of one core that each kind of process took over the play of the site in `folder`,
// or over the bare canvas where `folder` is null, in per cent; the X server's as "X server".
async function measure(folder, ratio, offscreen) {
    const xvfb = options.headless ? null : await startXvfb(1920, 1080);
    const server = folder && await serveSite(folder);
    const browser = await launchChromium({
        deviceScaleFactor: ratio,
        ...(xvfb ? {headless: false, env: {...process.env, DISPLAY: xvfb.display}} : {}),
    });
    const page = await browser.context.newPage();
    if (server) {
        await page.goto(server.url);
        await page.waitForSelector("#box[open]");
        await page.keyboard.press("Enter");
        await waitForPlayStarted(page);
    } else {
        await page.setContent(bareCanvas(ratio, offscreen));
    }
    // The start's work done, so that only the play is measured.
    await page.waitForTimeout(1000);
    const watched = [...await chromiumProcesses(xvfb), ...(xvfb ? [{pid: xvfb.pid, type: "X server"}] : [])];
    const before = await Promise.all(watched.map(({pid}) => cpuSeconds(pid)));
    const started = performance.now();
    for (let step = 0; performance.now() - started < seconds * 1000; ++step) {
        if (server && !options.idle) {
            const keys = (step % 8 < 4 ? "4" : "6").repeat(3);
            await (xvfb ? type(xvfb, keys) : page.keyboard.type(keys));
        }
        await page.waitForTimeout(250);
    }
    const after = await Promise.all(watched.map(({pid}) => cpuSeconds(pid)));
    const wall = (performance.now() - started) / 1000;
    const shares = {};
    watched.forEach(({type}, i) => {
        shares[type] = (shares[type] ?? 0) + (after[i] - before[i]) / wall * 100;
    });
    await browser.close();
    await server?.close();
    await xvfb?.close();
    return shares;
}

const how = options.headless ? "headless Chromium" : "Chromium in a window on Xvfb";
console.log(`${how}, composited in software, ${options.idle ? "no key pressed" : "keys pressed four times a second"}`);
const share = (shares, type) => `${type} ${(shares[type] ?? 0).toFixed(2)} %`;
for (const ratio of [1, 2]) {
    for (const [folder, offscreen] of [[null, false], [null, true], ...sites.map((folder) => [folder, null])]) {
        const shares = await measure(folder, ratio, offscreen);
        const browser = ["renderer", "gpu-process", "browser"].reduce((sum, type) => sum + (shares[type] ?? 0), 0);
        const what = folder ? `play for ${seconds} s, ${folder}`
            : `a bare canvas for ${seconds} s, ${offscreen ? "through an OffscreenCanvas" : "drawn on itself"}`;
        console.log(`ratio ${ratio}, ${what}:  ${share(shares, "renderer")}  ${share(shares, "gpu-process")}` +
                    `  ${share(shares, "browser")}  together ${browser.toFixed(2)} % of a core` +
                    (folder ? " (goal <= 2 %)" : "") + (options.headless ? "" : `;  ${share(shares, "X server")}`));
    }
}
