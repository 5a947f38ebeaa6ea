// What the on-screen keys give a player who holds them, printed, not judged: a bot on an upright
// phone's page that only looks at the canvas (steering.mjs) and only holds the keys. Every
// PERIOD ms of the page's virtual time it looks; if the catcher is more than half a step from
// the lowest drop's column it holds the key toward it (a finger kept down across looks, lifted
// and put on the other key to turn), else it lifts. The game draws each drop's column from its
// clock, so a play's drops follow from the virtual time it starts at: each seed starts it at
// its own. Per level, the drops caught and missed (the score's changes the page announces), and
// the virtual time to "WELL DONE". SITE is a built site (default: LAPKOR_SITE or build/web/site),
// an older one too, as long as its keys are `.touch-key[data-key]` and it announces the panel.
//   node tests/web/pad_bot.mjs [SITE] [SEEDS] [PERIODS, e.g. 16,33] [PARALLEL]
import {serveSite, launchChromium, site as builtSite} from "../../tests/web/support/harness.mjs";
import {startPlay} from "../../tests/web/support/stopped_clock.mjs";
import {look, step} from "../../tests/web/support/steering.mjs";

const site = process.argv[2] || builtSite;
const seeds = Number(process.argv[3] ?? 5);
const periods = (process.argv[4] ?? "16,33").split(",").map(Number);
const parallel = Number(process.argv[5] ?? 4);
// Long enough for fifty catches at a fair rate; a play that has not ended by then is cut.
const limitMs = 300_000;
// The score at which the level table moves on, and the level it moves to.
const levelAt = new Map([[10, 2], [20, 3], [30, 4], [40, 5]]);

// Collects what the page's live region says, with the virtual time it said it.
function listen(page) {
    return page.evaluate(() => {
        const said = [];
        window.padBotSaid = said;
        const region = document.getElementById("announcement");
        new MutationObserver(() => said.push([performance.now(), region.textContent]))
            .observe(region, {childList: true, characterData: true, subtree: true});
    });
}
const heard = (page) => page.evaluate(() => window.padBotSaid.splice(0));

// One play from the box closed at `start` ms of virtual time to its end or the limit.
async function play(browser, url, start, period) {
    const {page, messages} = await startPlay(browser, url, start);
    await listen(page);
    const began = await page.evaluate(() => performance.now());
    const cdp = await page.context().newCDPSession(page);
    const touch = (type, touchPoints) => cdp.send("Input.dispatchTouchEvent", {type, touchPoints});
    const centres = {};
    for (const key of ["4", "6"]) {
        const box = await page.locator(`.touch-key[data-key="${key}"]`).boundingBox();
        centres[key] = {x: box.x + box.width / 2, y: box.y + box.height / 2, id: 1};
    }
    let holding = null;
    const hold = async (key) => {
        if (key === holding) {
            return;
        }
        if (holding) {
            await touch("touchEnd", []);
        }
        if (key) {
            await touch("touchStart", [centres[key]]);
        }
        holding = key;
    };

    // The score the panel shows trails the rules by a tick, and the last change of a play is
    // never shown: "WELL DONE" is the fiftieth catch, "GAME OVER" the miss below zero.
    const levels = Array.from({length: 5}, () => ({caught: 0, missed: 0}));
    let level = 1, score = 0, end = null, endTime = null;
    const settle = (change) => {
        levels[level - 1][change > 0 ? "caught" : "missed"] += 1;
        score += change;
        level = levelAt.get(score) ?? level;
    };
    for (let time = 0; time < limitMs && !end; time += period) {
        const {drop, catcher} = await look(page);
        const gap = drop === null ? 0 : drop - catcher;
        await hold(Math.abs(gap) <= step / 2 ? null : gap < 0 ? "4" : "6");
        await page.clock.runFor(period);
        for (const [at, text] of await heard(page)) {
            for (const piece of text.split(", ")) {
                const shown = /^skóre : (-?\d+)$/.exec(piece);
                if (shown && Number(shown[1]) !== score) {
                    settle(Math.sign(Number(shown[1]) - score));
                } else if (piece === "WELL DONE" || piece === "GAME OVER") {
                    settle(piece === "WELL DONE" ? 1 : -1);
                    end = piece;
                    endTime = at - began;
                }
            }
        }
    }
    await page.close();
    return {levels, end, endTime, messages};
}

// The mean, the lowest and highest, and of how many plays.
const range = (values, format) => values.length === 0 ? "–" :
    `${format(values.reduce((a, b) => a + b) / values.length)} ` +
    `(${format(Math.min(...values))}–${format(Math.max(...values))}, ${values.length})`;
const percent = (value) => `${(value * 100).toFixed(0)} %`;
const seconds = (value) => `${(value / 1000).toFixed(1)} s`;

const server = await serveSite(site);
const jobs = periods.flatMap((period) => Array.from({length: seeds}, (_, seed) => ({period, seed})));
const results = [];
await Promise.all(Array.from({length: parallel}, async () => {
    for (let job = jobs.shift(); job; job = jobs.shift()) {
        // A browser of its own for each play: the fake clock is its context's, and a second
        // page there would start where the first one left it.
        const browser = await launchChromium({viewport: {width: 412, height: 915},
                                              deviceScaleFactor: 2.625, hasTouch: true, isMobile: true});
        // Whole seconds apart and a few ms besides, so that no two plays share a drop's time.
        const result = await play(browser, server.url, 60_000 + job.seed * 1007, job.period);
        await browser.close();
        results.push({...job, ...result});
        const rates = result.levels.map(({caught, missed}) => `${caught}/${caught + missed}`);
        console.error(`period ${job.period} ms, seed ${job.seed}: ${rates.join(" ")} ` +
                      `${result.end ?? "no end"} ${result.endTime === null ? "" : seconds(result.endTime)}` +
                      `${result.messages.length ? ` ${result.messages.join("; ")}` : ""}`);
    }
}));
await server.close();

console.log(`${site}: ${seeds} plays a period; per level the mean catch rate (lowest–highest, plays that got there)`);
for (const period of periods) {
    const of = results.filter((result) => result.period === period);
    const rates = [0, 1, 2, 3, 4].map((i) => range(
        of.filter(({levels}) => levels[i].caught + levels[i].missed > 0)
            .map(({levels}) => levels[i].caught / (levels[i].caught + levels[i].missed)), percent));
    const drops = of.flatMap(({levels}) => levels);
    const caught = drops.reduce((sum, level) => sum + level.caught, 0);
    const fallen = drops.reduce((sum, level) => sum + level.caught + level.missed, 0);
    const won = of.filter(({end}) => end === "WELL DONE").map(({endTime}) => endTime);
    const lost = of.filter(({end}) => end === "GAME OVER").length;
    const cut = of.length - won.length - lost;
    console.log(`looking every ${period} ms: levels 1–5 ${rates.join(", ")}; ` +
                `all drops of all plays ${caught}/${fallen}, ${percent(caught / fallen)}; ` +
                `WELL DONE in ${won.length}/${of.length} after ${range(won, seconds)}` +
                `${lost ? `, GAME OVER in ${lost}` : ""}${cut ? `, no end by ${seconds(limitMs)} in ${cut}` : ""}`);
}
