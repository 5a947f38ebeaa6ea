// The page's canvas at device pixel ratios 1 and 2 against the desktop's render of the same
// scene: the layout after the start-up, the catcher moved by the keys and by the touch buttons,
// the pause and the resumption (before and after the reward picture has come), and a drop
// stretched sharply. The page runs on a clock the test moves (stopped_clock.mjs).
import {describe, test, before, after} from "node:test";
import assert from "node:assert/strict";
import {serveSite, launchChromium} from "./support/harness.mjs";
import {desktopRender, canvasRgb, differences} from "./support/desktop.mjs";
import {startPlay as startOn} from "./support/stopped_clock.mjs";
import {play} from "./support/steering.mjs";

const key = {"4": "key 52", "6": "key 54", "p": "key 112", "o": "key 111"};
const lightBlue = [183, 216, 241];
const amber = [252, 199, 14];

let server;
before(async () => {
    server = await serveSite();
});
after(async () => {
    await server?.close();
});
const startPlay = (browser) => startOn(browser, server.url);

// The canvas shows what the desktop shows after Load and `keys`, at the canvas's own ratio.
async function assertLikeDesktop(page, keys) {
    const ratio = await page.evaluate(() => document.getElementById("lapkor").drawingSurface.width / 795);
    const desktop = desktopRender(["load", ...keys.map((k) => key[k])], ratio);
    assert.deepEqual(differences(await canvasRgb(page), desktop), [], `after "${keys.join("")}"`);
}

// The colours within a rectangle of device pixels, with how often each occurs.
async function colours(page, x, y, width, height) {
    return new Map(await page.evaluate(({x, y, width, height}) => {
        const data = document.getElementById("lapkor").drawingSurface.getContext("2d")
                         .getImageData(x, y, width, height).data;
        const counts = new Map();
        for (let i = 0; i < data.length; i += 4) {
            const colour = `${data[i]},${data[i + 1]},${data[i + 2]}`;
            counts.set(colour, (counts.get(colour) ?? 0) + 1);
        }
        return [...counts];
    }, {x, y, width, height}));
}

for (const ratio of [1, 2]) {
    describe(`at device pixel ratio ${ratio}`, () => {
        let browser;
        before(async () => {
            browser = await launchChromium({deviceScaleFactor: ratio});
        });
        after(async () => {
            await browser?.close();
        });

        test("the window after the start-up is the desktop's: lines, labels, catcher, frame", async () => {
            const {page, messages} = await startPlay(browser);
            await assertLikeDesktop(page, []);
            assert.deepEqual(messages, []);
            await page.close();
        });

        test("4 and 6 move the catcher as on the desktop, and it stops at the field's edges", async () => {
            const {page} = await startPlay(browser);
            const typed = [];
            for (const keys of ["4", "44", "6", "6666", "4".repeat(60), "6".repeat(120)]) {
                await page.keyboard.type(keys);
                typed.push(...keys);
                await assertLikeDesktop(page, typed);
            }
            await page.close();
        });

        test("p shows PAUZA and the picture earned and stops everything; o resumes", async () => {
            const {page, messages} = await startPlay(browser);
            await page.clock.runFor(2500);  // two drops on the field
            await page.keyboard.press("p");
            const paused = await canvasRgb(page);
            await page.clock.runFor(20_000);
            const later = await canvasRgb(page);
            const changed = [];
            for (let i = 0; i < later.rgb.length; i += 3) {
                if (later.rgb.compare(paused.rgb, i, i + 3, i, i + 3) !== 0 && changed.length < 5) {
                    changed.push(`${i / 3 % later.width},${Math.floor(i / 3 / later.width)}`);
                }
            }
            assert.deepEqual(changed, [], "pixels changed in the pause");
            await page.keyboard.press("o");
            await page.clock.runFor(130);
            assert.ok(!(await canvasRgb(page)).rgb.equals(paused.rgb), "nothing moved after o");
            assert.deepEqual(messages, []);
            await page.close();

            // Without drops the pause and the resumption are the desktop's, pixel for pixel.
            const fresh = await startPlay(browser);
            await fresh.page.keyboard.press("p");
            await assertLikeDesktop(fresh.page, ["p"]);
            await fresh.page.keyboard.press("o");
            await assertLikeDesktop(fresh.page, ["p", "o"]);
            await fresh.page.close();
        });

        test("a pause before the reward picture has come shows the rest; the picture shows once it comes", async (t) => {
            // A browser of its own, with no picture in its cache; the start does not wait for it.
            const fresh = await launchChromium({deviceScaleFactor: ratio});
            const release = server.hold("reward.jpg");
            t.after(async () => {
                release();
                await fresh.close();
            });
            const {page, messages} = await startPlay(fresh);
            // Ten catches make level 2, whose pause uncovers the picture's top fifth.
            const level = () => page.evaluate(() => document.querySelector("[data-panel=level]").textContent);
            assert.ok(await play(page, async () => (await level()).endsWith(" 2"), true, 60_000) < 60_000,
                      await level());
            await page.keyboard.press("p");
            // The desktop's pause at level 2, the panel only (the drops lie where this play left
            // them); until the picture has come its part is the window's back colour.
            const desktop = desktopRender(["load", ...Array(60).fill("random 0.55"), "advance 26000", key.p],
                                          ratio);
            const panel = [425 * ratio, 0, 370 * ratio, 440 * ratio];
            const uncovered = [536 * ratio, 24 * ratio, 250 * ratio, 80 * ratio];
            // Within the dotted frame that runs round the picture's edges.
            const inside = [538 * ratio, 26 * ratio, 246 * ratio, 76 * ratio];
            assert.deepEqual([...(await colours(page, ...inside)).keys()], [lightBlue.join(",")]);
            const left = [panel[0], 0, uncovered[0] - panel[0], panel[3]];
            const below = [uncovered[0], uncovered[1] + uncovered[3], uncovered[2], panel[3] - uncovered[1] - uncovered[3]];
            for (const area of [left, below]) {
                assert.deepEqual(differences(await canvasRgb(page), desktop, area), [], `${area} before`);
            }
            // It comes while the play stands still: drawn without a key or a tick.
            release();
            await page.waitForFunction(({x, y, lightBlue}) => {
                const data = document.getElementById("lapkor").drawingSurface.getContext("2d").getImageData(x, y, 1, 1).data;
                return data[0] !== lightBlue[0] || data[1] !== lightBlue[1] || data[2] !== lightBlue[2];
            }, {x: uncovered[0] + 4, y: uncovered[1] + 4, lightBlue});
            assert.deepEqual(differences(await canvasRgb(page), desktop, panel), [], "after it came");
            assert.deepEqual(messages, []);
        });

        test("a drop is stretched from 15 to 17 pixels without smoothing", async () => {
            const {page} = await startPlay(browser);
            await page.clock.runFor(1000);  // the first drop, at the top of the field
            // The field between the border lines, in its top rows.
            const found = await page.evaluate(({ratio, lightBlue}) => {
                const data = document.getElementById("lapkor").drawingSurface.getContext("2d")
                                 .getImageData(17 * ratio, 0, 407 * ratio, 20 * ratio);
                let left = Infinity, right = -Infinity, bottom = -Infinity;
                for (let y = 0; y < data.height; ++y) {
                    for (let x = 0; x < data.width; ++x) {
                        const i = (y * data.width + x) * 4;
                        if (data.data[i] !== lightBlue[0] || data.data[i + 1] !== lightBlue[1] ||
                            data.data[i + 2] !== lightBlue[2]) {
                            left = Math.min(left, x);
                            right = Math.max(right, x);
                            bottom = Math.max(bottom, y);
                        }
                    }
                }
                return {left: left + 17 * ratio, right: right + 17 * ratio, bottom};
            }, {ratio, lightBlue});
            // The drop's ink spans its whole height and at most its width, 17 pixels.
            assert.equal(found.bottom, 17 * ratio - 1);
            assert.ok(found.right - found.left < 17 * ratio, JSON.stringify(found));
            // Its square holds the picture's four colours and no blend of them.
            const square = await colours(page, found.right - 17 * ratio + 1, 0, 17 * ratio, 17 * ratio);
            const palette = [lightBlue, amber, [0, 0, 0], [255, 255, 255]].map((c) => c.join(","));
            for (const colour of square.keys()) {
                assert.ok(palette.includes(colour), `a blended pixel ${colour}`);
            }
            // Stretching 15 to 17 repeats rows and columns and drops none.
            const perPixel = ratio * ratio;
            assert.ok(square.get(amber.join(",")) >= 66 * perPixel);
            assert.ok(square.get("0,0,0") >= 88 * perPixel);
            assert.ok(square.get("255,255,255") >= 44 * perPixel);
            await page.close();
        });

        test("a tap on each touch button types its key, as on the desktop", async () => {
            const phone = await launchChromium({deviceScaleFactor: ratio, hasTouch: true});
            const {page, messages} = await startPlay(phone);
            const typed = [];
            for (const k of ["4", "4", "6", "p", "o"]) {
                await page.tap(`.touch-key[data-key="${k}"]`);
                typed.push(k);
                await assertLikeDesktop(page, typed);
            }
            assert.deepEqual(messages, []);
            await phone.close();
        });
    });
}
