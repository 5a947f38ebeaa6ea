// What a play costs the machine: the processor time that headless Chromium's renderer and GPU
// processes take over SECONDS of play on the real clock, at device pixel ratios 1 and 2, while
// a player presses the keys (a few steps one way, then the other, four times a second), as a
// share of one core, and first what a bare canvas changing as often costs Chromium alone. Read
// from /proc, each process's user and system time. Run after tools/web.sh --build:
//   node tests/web/frame_cpu.mjs [SECONDS] [--idle] [--site DIR]...
// Each --site is a copy of the site (an older build, say) measured in turn with the others;
// --idle presses no key, so that what the keys cost shows apart from the drops' steps.
import {readdir, readFile} from "node:fs/promises";
import path from "node:path";
import {parseArgs} from "node:util";
import {serveSite, launchChromium, site, waitForPlayStarted} from "./harness.mjs";

const {values: options, positionals} = parseArgs({allowPositionals: true, options: {
    site: {type: "string", multiple: true},
    idle: {type: "boolean", default: false},
}});
const seconds = Number(positionals[0] ?? 15);
const sites = (options.site ?? [site]).map((folder) => path.resolve(folder));
// The kernel's clock ticks, in which /proc gives the times: 100 a second on Linux.
const ticksPerSecond = 100;

// Chromium's processes under this one, by their type: [{pid, type}].
async function chromiumProcesses() {
    const parents = new Map();
    const types = new Map();
    for (const name of await readdir("/proc")) {
        if (!/^\d+$/.test(name)) {
            continue;
        }
        const [stat, command] = await Promise.all([
            readFile(`/proc/${name}/stat`, "utf8"), readFile(`/proc/${name}/cmdline`, "utf8"),
        ]).catch(() => [null, null]);
        if (stat) {
            parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
            types.set(Number(name), command.match(/--type=([a-z-]+)/)?.[1] ?? "browser");
        }
    }
    const ours = (pid) => pid === process.pid || (parents.has(pid) && pid > 1 && ours(parents.get(pid)));
    return [...parents.keys()].filter((pid) => pid !== process.pid && ours(pid))
        .map((pid) => ({pid, type: types.get(pid)}));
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
// window's size that changes a drop's square every 130 ms, the drops' step at level 1.
const bareCanvas = (ratio) => `<canvas width="${795 * ratio}" height="${440 * ratio}"
    style="width: 795px; height: 440px"></canvas><script>
    const context = document.querySelector("canvas").getContext("2d", {alpha: false});
    let step = 0;
    setInterval(() => {
        context.fillStyle = step % 2 ? "#fcc70e" : "#b7d8f1";
        context.fillRect((step * 17) % (400 * ${ratio}), (step * 7) % (400 * ${ratio}), 17 * ${ratio}, 17 * ${ratio});
        ++step;
    }, 130);
</script>`;

// The share of one core that each kind of process took over the play (or over the bare canvas
// where `folder` is null), in per cent.
async function measure(folder, ratio) {
    const server = folder && await serveSite(folder);
    const browser = await launchChromium({deviceScaleFactor: ratio});
    const page = await browser.context.newPage();
    if (server) {
        await page.goto(server.url);
        await page.waitForSelector("#box[open]");
        await page.keyboard.press("Enter");
        await waitForPlayStarted(page);
    } else {
        await page.setContent(bareCanvas(ratio));
    }
    const watched = (await chromiumProcesses()).filter(({type}) => ["renderer", "gpu-process"].includes(type));
    const before = await Promise.all(watched.map(({pid}) => cpuSeconds(pid)));
    const started = performance.now();
    for (let step = 0; performance.now() - started < seconds * 1000; ++step) {
        if (server && !options.idle) {
            await page.keyboard.type((step % 8 < 4 ? "4" : "6").repeat(3));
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
    return shares;
}

for (const ratio of [1, 2]) {
    for (const folder of [null, ...sites]) {
        const shares = await measure(folder, ratio);
        const total = Object.values(shares).reduce((sum, share) => sum + share, 0);
        const what = folder ? `play for ${seconds} s` : `a bare canvas for ${seconds} s`;
        console.log(`${what} at ratio ${ratio}, ${folder ?? "Chromium alone"}  renderer ${(shares.renderer ?? 0).toFixed(2)} %` +
                    `  GPU process ${(shares["gpu-process"] ?? 0).toFixed(2)} %  together ${total.toFixed(2)} % of a core` +
                    (folder ? "  (goal <= 2 %)" : ""));
    }
}
