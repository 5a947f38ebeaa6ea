// Whole plays on the page at device pixel ratios 1 and 2, on virtual time (stopped_clock.mjs):
// a player that reads the drops from the canvas steers under every one of them up to
// "WELL DONE", or away from the first one to "GAME OVER". The end is checked against the
// desktop's render of a play that ends the same way.
import {describe, test, before, after} from "node:test";
import assert from "node:assert/strict";
import {serveSite, launchChromium} from "./harness.mjs";
import {desktopRender, canvasRgb, differences, captionDifferences} from "./desktop.mjs";
import {startPlay} from "./stopped_clock.mjs";

// The catcher moves 80 twips a key, 16/3 logical pixels.
const step = 80 / 15;

let server;
before(async () => {
    server = await serveSite();
});
after(async () => {
    await server?.close();
});

// Where the lowest drop above the catcher is and where the catcher is, in logical pixels, as
// the canvas shows them: the drops by their amber, the catcher by its row of pixels that are
// not the back colour.
function look(page) {
    return page.evaluate(() => {
        const canvas = document.getElementById("lapkor");
        const ratio = canvas.width / 795;
        const context = canvas.getContext("2d");
        const field = context.getImageData(17 * ratio, 0, 407 * ratio, 416 * ratio);
        const amber = (i) => field.data[i] === 252 && field.data[i + 1] === 199 && field.data[i + 2] === 14;
        let lowest = -1;
        for (let i = field.data.length - 4; i >= 0; i -= 4) {
            if (amber(i)) {
                lowest = Math.floor(i / 4 / field.width);
                break;
            }
        }
        let drop = null;
        if (lowest >= 0) {
            let left = Infinity, right = -Infinity;
            for (let y = Math.max(0, lowest - 17 * ratio); y <= lowest; ++y) {
                for (let x = 0; x < field.width; ++x) {
                    if (amber((y * field.width + x) * 4)) {
                        left = Math.min(left, x);
                        right = Math.max(right, x);
                    }
                }
            }
            drop = 17 + (left + right + 1) / 2 / ratio;
        }
        const row = context.getImageData(0, 423 * ratio, canvas.width, 1).data;
        let left = Infinity, right = -Infinity;
        for (let x = 17 * ratio; x < 424 * ratio; ++x) {
            const i = x * 4;
            if (row[i] !== 183 || row[i + 1] !== 216 || row[i + 2] !== 241) {
                left = Math.min(left, x);
                right = Math.max(right, x);
            }
        }
        return {drop, catcher: (left + right + 1) / 2 / ratio};
    });
}

// Red pixels of a banner in its label's rectangle (logical pixels).
function redIn(page, [x, y, width, height]) {
    return page.evaluate(({x, y, width, height}) => {
        const canvas = document.getElementById("lapkor");
        const ratio = canvas.width / 795;
        const data = canvas.getContext("2d")
                         .getImageData(x * ratio, y * ratio, width * ratio, height * ratio).data;
        let red = 0;
        for (let i = 0; i < data.length; i += 4) {
            red += data[i] === 255 && data[i + 1] === 0 && data[i + 2] === 0 ? 1 : 0;
        }
        return red;
    }, {x, y, width, height});
}

// Plays in steps of a quarter of a second of virtual time, less than the second between two
// drops, moving the catcher under the lowest drop (`toward`) or to the far side of the field,
// until the banner shows or the time runs out. Returns the virtual time taken.
async function play(page, banner, toward, limit) {
    for (let time = 0; time < limit; time += 250) {
        await page.clock.runFor(250);
        if (await redIn(page, banner) > 0) {
            return time;
        }
        const {drop, catcher} = await look(page);
        if (drop === null) {
            continue;
        }
        const target = toward ? drop : drop < 220 ? 380 : 60;
        const presses = Math.round((target - catcher) / step);
        await page.keyboard.type((presses < 0 ? "4" : "6").repeat(Math.abs(presses)));
    }
    return limit;
}

const ends = [
    {
        name: "WELL DONE",
        banner: [112, 160, 201, 41],
        toward: true,
        limit: 180_000,
        // Fifty catches; the score caption is written before the last step's catch.
        desktop: ["load", ...Array(60).fill("random 0.55"), "advance 200000"],
        captions: ["WELL DONE", "49", "6", "100"],
    },
    {
        name: "GAME OVER",
        banner: [112, 160, 217, 41],
        toward: false,
        limit: 30_000,
        desktop: ["load", "random 0", "advance 30000"],
        captions: ["GAME OVER", "0", "1"],
    },
];

for (const ratio of [1, 2]) {
    describe(`at device pixel ratio ${ratio}`, () => {
        let browser;
        before(async () => {
            browser = await launchChromium({deviceScaleFactor: ratio});
        });
        after(async () => {
            await browser?.close();
        });

        for (const end of ends) {
            test(`a play from the first drop to "${end.name}"`, async () => {
                const {page, messages} = await startPlay(browser, server.url);
                const taken = await play(page, end.banner, end.toward, end.limit);
                assert.ok(taken < end.limit, `no "${end.name}" in ${end.limit / 1000} s of play`);
                assert.ok(await redIn(page, end.banner) > 300 * ratio * ratio);

                // The side panel (score, level, the picture uncovered) and the banner are the
                // desktop's; the drops lie where this play left them.
                const shown = await canvasRgb(page);
                const desktop = desktopRender(end.desktop, ratio);
                assert.deepEqual(differences(shown, desktop, [425 * ratio, 0, 370 * ratio, 440 * ratio]), []);
                assert.deepEqual(captionDifferences(shown, desktop, end.captions), []);

                // The play is over: nothing moves any more.
                await page.clock.runFor(5000);
                assert.ok((await canvasRgb(page)).rgb.equals(shown.rgb), "a pixel changed after the end");
                assert.deepEqual(messages, []);
                await page.close();
            });
        }
    });
}
