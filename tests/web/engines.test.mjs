// The page's main paths in every engine, each through its driver (engines/<name>.mjs, the one
// LAPKOR_ENGINE names): the start-up box, the keys, the touch keys as a game pad, whole plays to
// either end, the canvas against the desktop's render, the offline app, and a play saved,
// watched and shared as a link. The page runs on the tests' virtual clock (test_clock.js), so
// every engine plays the same play.
import {describe, test, before, after} from "node:test";
import assert from "node:assert/strict";
import {mkdtemp, rm, writeFile} from "node:fs/promises";
import {tmpdir} from "node:os";
import path from "node:path";
import {site, serveSite, playStarted} from "./support/harness.mjs";
import {desktopRender, canvasRgb, differences, captionDifferences} from "./support/desktop.mjs";
import {look, play, redIn, step} from "./support/steering.mjs";
import {ends} from "./support/ends.mjs";

const engine = (await import(`./engines/${process.env.LAPKOR_ENGINE ?? "chromium"}.mjs`)).default;
// A reason to skip every case where the engine cannot run here, else false.
const missing = engine.missing() ?? false;

let server;
before(async () => {
    server = await serveSite(site, {clock: true});
});
after(async () => {
    await server?.close();
});

// The browsers the cases share, one for each set of launch options, each launched when first
// asked for and closed after all the cases.
const browsers = new Map();
const browserFor = (options = {}) => {
    const key = JSON.stringify({ratio: 1, width: 1280, height: 800, touch: false, ...options});
    if (!browsers.has(key)) {
        browsers.set(key, engine.launch(options));
    }
    return browsers.get(key);
};
after(async () => {
    await Promise.all([...browsers.values()].map(async (launched) =>
        (await launched.catch(() => null))?.close()));
});

const runFor = (page, ms) => page.evaluate((ms) => globalThis.lapkorClock.runFor(ms), ms);
const type = async (page, keys) => {
    for (const key of keys) {
        await page.press(key);
    }
};
const moves = (page) => ({runFor: (ms) => runFor(page, ms), type: (keys) => type(page, keys)});
const text = (page, selector) => page.evaluate((selector) => document.querySelector(selector).textContent,
                                               selector);
const isShown = (selector) => document.querySelector(selector).getClientRects().length > 0;
const shown = (page, selector) => page.evaluate(isShown, selector);
const waitShown = (page, selector) => page.waitFor(isShown, selector);
const boxOpen = (page) => page.waitFor(() => document.getElementById("box").open);
// What the page said on its console, less the engines' advice on reading the canvas back, which
// is about the tests' reading.
const said = (page) => page.messages.filter((message) => !/willReadFrequently/.test(message));

// A page at `url` with the play just started by Enter.
async function startPlay(browser, url = server.url) {
    const page = await browser.open(url);
    await boxOpen(page);
    await page.press("Enter");
    await page.waitFor(playStarted);
    return page;
}

// The catcher's place, in keys' steps from the left of the field.
const catcherAt = async (page) => Math.round((await look(page)).catcher / step);

describe(`${engine.name}: the start and the keys`, {skip: missing}, () => {

    for (const closing of ["Enter", "a click on OK"]) {
        test(`the box shows at the start; ${closing} closes it and the play starts`, async () => {
            const page = await (await browserFor()).open(server.url);
            await boxOpen(page);
            assert.equal(await text(page, "#box-title"), "Ovládání hry");
            assert.equal(await page.evaluate(() => document.activeElement.id), "box-ok");
            // Behind the box nothing ticks.
            await runFor(page, 3000);
            if (closing === "Enter") {
                await page.press("Enter");
            } else {
                await page.click("#box-ok");
            }
            await page.waitFor(playStarted);
            assert.equal(await page.evaluate(() => document.activeElement.id), "lapkor");
            assert.equal((await look(page)).drop, null, "a drop was made behind the box");
            // The first drop within a second and a half of the play.
            await runFor(page, 1500);
            assert.notEqual((await look(page)).drop, null, "no drop falls");
            assert.deepEqual(said(page), []);
            await page.close();
        });
    }

    test('"6" and "4" move the catcher, "p" pauses with its banner and its word, "o" resumes', async () => {
        const page = await startPlay(await browserFor());
        for (const [key, steps] of [["6", 1], ["6", 1], ["4", -1]]) {
            const before = (await look(page)).catcher;
            await page.press(key);
            const moved = ((await look(page)).catcher - before) / step;
            assert.ok(Math.abs(moved - steps) < 0.2, `"${key}" moved the catcher ${moved} steps`);
        }
        await runFor(page, 1500);
        const pause = desktopRender(["load", "key 112"], 1).texts.find((caption) => caption.text === "PAUZA");
        assert.equal(await redIn(page, pause.rect), 0, "the banner before the pause");
        await page.press("p");
        await page.waitFor(() => document.getElementById("announcement").textContent === "PAUZA");
        assert.ok(await redIn(page, pause.rect) > 100, "no PAUZA banner");
        const paused = await canvasRgb(page);
        await runFor(page, 3000);
        assert.ok((await canvasRgb(page)).rgb.equals(paused.rgb), "a pixel changed while paused");
        await page.press("o");
        await page.waitFor(() => document.getElementById("announcement").textContent === "");
        await runFor(page, 500);
        assert.equal(await redIn(page, pause.rect), 0, "the banner after the pause");
        assert.ok(!(await canvasRgb(page)).rgb.equals(paused.rgb), "the play stood still after o");
        assert.deepEqual(said(page), []);
        await page.close();
    });
});

describe(`${engine.name}: the touch keys as a game pad`, {skip: missing}, () => {
    const phone = {width: 412, height: 915, ratio: 2.625, touch: true};

    // A finger `id` down on `key`'s button, `dx` from its centre, and the same finger's moves.
    const centre = (page, key, dx = 0) => page.evaluate(({key, dx}) => {
        const box = document.querySelector(`.touch-key[data-key="${key}"]`).getBoundingClientRect();
        return {x: box.x + box.width / 2 + dx, y: box.y + box.height / 2};
    }, {key, dx});
    const down = async (page, id, key, dx) => {
        const {x, y} = await centre(page, key, dx);
        await page.touch.down(id, x, y);
    };
    const moveTo = async (page, id, key, dx) => {
        const {x, y} = await centre(page, key, dx);
        await page.touch.move(id, x, y);
    };
    const tap = async (page, key) => {
        await down(page, 1, key);
        await page.touch.up(1);
    };
    // The keys held, by their look's attribute, in the page; with `expected` (keys joined by
    // spaces), whether they are those.
    const heldKeys = (expected) => {
        const keys = [...document.querySelectorAll(".touch-key[data-held]")].map((button) => button.dataset.key);
        return expected === undefined ? keys : keys.join(" ") === expected;
    };
    // The keys held once they are `expected` (a move reaches the page at the engine's next
    // frame), or whatever they are after 5 s.
    const held = async (page, expected) => {
        await page.waitFor(heldKeys, expected.join(" "), {timeout: 5000}).catch(() => {});
        return page.evaluate(heldKeys);
    };
    // A paused play on the phone (no drop falls; the keys still move the catcher), or null where
    // the engine's automation has no touch.
    async function pausedPlay(t) {
        const page = await (await browserFor(phone)).open(server.url);
        if (page.touch === null) {
            await page.close();
            t.skip(`${engine.name}'s automation sends no touches`);
            return null;
        }
        await boxOpen(page);
        await page.click("#box-ok");
        await page.waitFor(playStarted);
        await waitShown(page, ".touch-key");
        await tap(page, "p");
        await page.waitFor(() => document.getElementById("announcement").textContent === "PAUZA");
        return page;
    }

    test("a tap is one step; held, a key steps at once, after 170 ms, then every 33 ms", async (t) => {
        const page = await pausedPlay(t);
        if (!page) {
            return;
        }
        const before = await catcherAt(page);
        await tap(page, "4");
        await runFor(page, 1000);
        assert.equal(await catcherAt(page), before - 1, "a tap");

        // From the left edge, with room for some 58 steps to the right.
        await down(page, 1, "4");
        await runFor(page, 3000);
        await page.touch.up(1);
        await held(page, []);
        const start = await catcherAt(page);
        await down(page, 1, "6");
        assert.deepEqual(await held(page, ["6"]), ["6"]);
        assert.equal(await catcherAt(page), start + 1, "no step at once");
        await runFor(page, 169);
        assert.equal(await catcherAt(page), start + 1, "a repeat before 170 ms");
        await runFor(page, 31);
        assert.equal(await catcherAt(page), start + 2, "no repeat within 200 ms");
        await runFor(page, 1000);
        const second = await catcherAt(page) - start - 2;
        assert.ok(second >= 29 && second <= 31, `${second} steps in the next second`);
        await page.touch.up(1);
        assert.deepEqual(await held(page, []), []);
        await runFor(page, 1000);
        assert.equal(await catcherAt(page) - start - 2, second, "it moved after the lift");

        // A click that no pointer made (a screen reader's, a script's) types once.
        const clicked = await catcherAt(page);
        await page.evaluate(() => document.querySelector('.touch-key[data-key="4"]').click());
        await runFor(page, 1000);
        assert.equal(await catcherAt(page), clicked - 1, "click()");
        assert.deepEqual(said(page), []);
        await page.close();
    });

    test("a finger slid from key to key moves the hold; two fingers on a key are one", async (t) => {
        const page = await pausedPlay(t);
        if (!page) {
            return;
        }
        await down(page, 1, "4");
        await runFor(page, 300);
        assert.deepEqual(await held(page, ["4"]), ["4"]);
        const left = await catcherAt(page);
        await moveTo(page, 1, "6");
        assert.deepEqual(await held(page, ["6"]), ["6"]);
        assert.equal(await catcherAt(page), left + 1, "6 did not step at once");
        await runFor(page, 300);
        assert.ok(await catcherAt(page) - left >= 5, "6 held does not repeat");
        await page.touch.up(1);
        assert.deepEqual(await held(page, []), []);

        // As many steps in half a second with two fingers on "4" as with one.
        const pace = async (fingers) => {
            const before = await catcherAt(page);
            for (const [id, dx] of fingers) {
                await down(page, id, "4", dx);
            }
            await runFor(page, 500);
            const steps = before - await catcherAt(page);
            for (const [id] of fingers) {
                await page.touch.up(id);
            }
            await held(page, []);
            return steps;
        };
        const one = await pace([[1, 0]]);
        assert.ok(one >= 10, `${one} steps in half a second`);
        assert.equal(await pace([[1, -20], [2, 20]]), one, "two fingers moved it otherwise");
        assert.deepEqual(said(page), []);
        await page.close();
    });
});

// The whole canvas is what the desktop draws, captions and all, within desktop.mjs's slack.
describe(`${engine.name}: the canvas against the desktop's render`, {skip: missing}, () => {
    for (const ratio of [1, 2]) {
        describe(`at device pixel ratio ${ratio}`, () => {
            test("the start and three steps right", async () => {
                const page = await startPlay(await browserFor({ratio}));
                assert.equal(await page.evaluate(() => devicePixelRatio), ratio);
                await type(page, "666");
                const canvas = await canvasRgb(page);
                assert.deepEqual(differences(canvas, desktopRender(["load", "key 54", "key 54", "key 54"], ratio)),
                                 []);
                assert.deepEqual(said(page), []);
                await page.close();
            });
        });
    }
});

describe(`${engine.name}: whole plays`, {skip: missing}, () => {
    for (const end of ends) {
        test(`a play from the first drop to "${end.name}"`, async () => {
            const page = await startPlay(await browserFor());
            const reached = async () => await redIn(page, end.banner) > 0;
            const taken = await play(page, reached, end.toward, end.limit, moves(page));
            assert.ok(taken < end.limit, `no "${end.name}" in ${end.limit / 1000} s of play`);
            assert.ok(await redIn(page, end.banner) > 300);
            // The side panel and the banner are the desktop's; the drops lie where this play
            // left them.
            const canvas = await canvasRgb(page);
            const desktop = desktopRender(end.desktop, 1);
            assert.deepEqual(differences(canvas, desktop, [425, 0, 370, 440]), []);
            assert.deepEqual(captionDifferences(canvas, desktop, end.captions), []);
            await runFor(page, 5000);
            assert.ok((await canvasRgb(page)).rgb.equals(canvas.rgb), "a pixel changed after the end");
            assert.equal(await shown(page, "#new-play"), true);
            assert.deepEqual(said(page), []);
            await page.close();
        });
    }
});

// On the real clock: the worker serves the page, which no test clock then reaches.
describe(`${engine.name}: the offline app`, {skip: missing}, () => {
    test("after one visit with the worker active, the page plays with the server gone", async () => {
        const plain = await serveSite();
        let page;
        try {
            page = await (await browserFor()).open(plain.url);
            await boxOpen(page);
            await page.waitFor(async () =>
                (await navigator.serviceWorker.getRegistration())?.active?.state === "activated");
            assert.deepEqual(said(page), []);
            await page.close();
        } finally {
            await plain.close();
        }
        page = await (await browserFor()).open(plain.url);
        await boxOpen(page);
        assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
        await page.press("Enter");
        await page.waitFor(playStarted);
        const before = (await look(page)).catcher;
        await page.press("4");
        // A drop within some seconds of the real clock, and the catcher one step left.
        await page.waitFor(async () => {
            const canvas = document.getElementById("lapkor").drawingSurface;
            const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height / 2).data;
            for (let i = 0; i < data.length; i += 4) {
                if (data[i] === 252 && data[i + 1] === 199 && data[i + 2] === 14) {
                    return true;
                }
            }
            return false;
        });
        const moved = ((await look(page)).catcher - before) / step;
        assert.ok(Math.abs(moved + 1) < 0.2, `"4" moved the catcher ${moved} steps`);
        assert.deepEqual(said(page), []);
        await page.close();
    });
});

describe(`${engine.name}: a play saved, watched and shared`, {skip: missing}, () => {
    let folder;
    before(async () => {
        folder = await mkdtemp(path.join(tmpdir(), "lapkor-recordings-"));
    });
    after(async () => {
        await rm(folder, {recursive: true, force: true});
    });

    // Keys over some seconds of the play, with a pause among them, while drops fall.
    async function playSomeSeconds(page) {
        for (const key of ["4", "4", "6", "p", "o", "6", "6", "6", "4", "6", "4"]) {
            await runFor(page, 640);
            await page.press(key);
        }
        await runFor(page, 900);
    }
    // Watches at 16 x to the end, and the frame it ends on.
    async function watchToEnd(page) {
        await waitShown(page, "#watch-controls");
        await type(page, "++++");
        assert.equal(await text(page, "#watch-speed"), "16×");
        await runFor(page, 2000);
        assert.match(await text(page, "#watch-status"), /^Konec záznamu/);
        return canvasRgb(page);
    }

    // "Sdílet": where the engine shares, its sharing is stood in for (it would ask the player
    // where to); where it does not, what the player gets, a copy or a field to copy from. Returns
    // the link and how it was given.
    async function share(page) {
        if (await page.evaluate(() => typeof navigator.share === "function")) {
            await page.evaluate(() => {
                navigator.share = async (data) => { globalThis.lapkorShared = data.url; };
            });
            await page.click("#share-recording");
            return {link: await page.waitFor(() => globalThis.lapkorShared), how: "shared"};
        }
        await page.evaluate(() => {
            const clipboard = navigator.clipboard;
            if (clipboard && typeof clipboard.writeText === "function") {
                const writeText = clipboard.writeText.bind(clipboard);
                clipboard.writeText = async (text) => {
                    await writeText(text);
                    globalThis.lapkorCopied = text;
                };
            }
        });
        await page.click("#share-recording");
        return page.waitFor(() => {
            const notice = document.getElementById("recording-notice");
            const field = document.getElementById("share-link");
            if (notice.textContent === "Odkaz je zkopírován do schránky." && globalThis.lapkorCopied) {
                return {link: globalThis.lapkorCopied, how: "copied"};
            }
            const toCopy = notice.textContent === "Odkaz na záznam hry si zkopírujte z pole vedle.";
            return !field.hidden && toCopy ? {link: field.value, how: "shown in its field"} : null;
        });
    }

    test("saved, the play replays on the desktop and is watched to its frame; shared, its link too", async (t) => {
        const page = await startPlay(await browserFor());
        await playSomeSeconds(page);
        const canvas = await canvasRgb(page);
        const panel = await text(page, "#announcement");
        const recording = await page.download("#save-recording");
        assert.match(recording.name, /^lapkor-\d{8}-\d{6}\.txt$/);
        const lines = recording.text.split("\n").slice(0, -1);
        for (const line of ["load", "key 52", "key 54", "key 112", "key 111", "timer1", "timer2"]) {
            assert.ok(lines.includes(line), line);
        }
        assert.deepEqual(differences(canvas, desktopRender(lines, 1)), []);
        const {link, how} = await share(page);
        t.diagnostic(`the link was ${how}`);
        assert.match(link, new RegExp(`^${server.url.replace(/[.]/g, "\\.")}#L1\\.[A-Za-z0-9_-]+$`));

        // "Přehrát záznam" through its file input: the end is the play's.
        const file = path.join(folder, recording.name);
        await writeFile(file, recording.text);
        await page.setInputFile("#recording-file", file);
        assert.ok((await watchToEnd(page)).rgb.equals(canvas.rgb), "the watched end differs from the play's");
        assert.deepEqual(said(page), []);
        await page.close();

        // The link in a fresh profile: no box, the play watched to the same frame.
        const fresh = await engine.launch();
        try {
            const watching = await fresh.open(link);
            assert.ok((await watchToEnd(watching)).rgb.equals(canvas.rgb), "the link's play ends elsewhere");
            assert.equal(await text(watching, "#announcement"), panel);
            assert.equal(await watching.evaluate(() => document.getElementById("box").open), false);
            assert.deepEqual(said(watching), []);
        } finally {
            await fresh.close();
        }
    });
});
