// The page on other screens than the one it was loaded on: after a zoom and on a narrow window
// the canvas's backing store is the device pixels it covers and shows what the desktop draws at
// that ratio; on a phone either way up the whole game fits and the held keys repeat; "Nová hra"
// starts again after the end, offline too; a hidden page stands still; the live region says
// what the side panel shows. The page runs on a clock the test moves (stopped_clock.mjs).
import {describe, test, before, after} from "node:test";
import assert from "node:assert/strict";
import {serveSite, launchChromium, waitForPlayStarted} from "./support/harness.mjs";
import {desktopRender, canvasRgb, differences} from "./support/desktop.mjs";
import {startPlay} from "./support/stopped_clock.mjs";
import {look, play, redIn, step} from "./support/steering.mjs";

const key = {"4": "key 52", "6": "key 54", "p": "key 112", "o": "key 111"};
const gameOver = [112, 160, 217, 41];

let server;
before(async () => {
    server = await serveSite();
});
after(async () => {
    await server?.close();
});

// The canvas's backing store and the device pixels it covers, once they agree (the browser
// lays a change out and reports it on its next frame).
async function backingStore(page) {
    await page.waitForFunction(() => {
        const canvas = document.getElementById("lapkor");
        const box = canvas.getBoundingClientRect();
        const {width, height} = canvas.drawingSurface;
        return Math.abs(width - box.width * devicePixelRatio) < 1 &&
               Math.abs(height - box.height * devicePixelRatio) < 1;
    });
    return page.evaluate(() => {
        const canvas = document.getElementById("lapkor");
        const box = canvas.getBoundingClientRect();
        return {width: canvas.drawingSurface.width, height: canvas.drawingSurface.height,
                cssWidth: box.width,
                ratio: devicePixelRatio};
    });
}

// The canvas is what the desktop draws after `script` at the canvas's own ratio.
async function assertLikeDesktop(page, script, what) {
    const store = await backingStore(page);
    const desktop = desktopRender(script, store.width / 795);
    assert.deepEqual(differences(await canvasRgb(page), desktop), [], what);
    return store;
}

describe("at any zoom and width, the backing store is the device pixels the canvas covers", () => {
    test("zoomed from 100 % to 150 %, 200 %, 50 %, 400 % and back, then at 640 px wide", async () => {
        // Zooming a 1280 × 800 window: fewer CSS pixels, more device pixels to each.
        const browser = await launchChromium({viewport: {width: 1280, height: 800}});
        const {page, messages} = await startPlay(browser, server.url);
        await page.keyboard.type("666");
        const script = ["load", key["6"], key["6"], key["6"]];
        const cdp = await page.context().newCDPSession(page);
        const view = (width, height, ratio) => cdp.send("Emulation.setDeviceMetricsOverride",
                                                        {width, height, deviceScaleFactor: ratio, mobile: false});
        const seen = [];
        for (const zoom of [1, 1.5, 2, 0.5, 4, 1]) {
            await view(Math.round(1280 / zoom), Math.round(800 / zoom), zoom);
            // Below a ratio of 1 the captions' letters are too small for two rasterisers to
            // agree on them.
            const store = zoom < 1 ? await backingStore(page)
                                   : await assertLikeDesktop(page, script, `at ${zoom * 100} %`);
            seen.push([zoom, store.width, store.height]);
        }
        // At the design size where it fits; at 200 % (640 × 400 CSS pixels) and 400 % scaled
        // down, but not below 560 CSS pixels wide, the smallest size whose captions are
        // legible: the page scrolls instead.
        assert.deepEqual(seen, [[1, 795, 440], [1.5, 1193, 660], [2, 1120, 620], [0.5, 398, 220],
                                [4, 2240, 1240], [1, 795, 440]]);

        await view(640, 800, 1);
        const narrow = await assertLikeDesktop(page, script, "at 640 px wide");
        assert.ok(narrow.cssWidth <= 640 - 32, `${narrow.cssWidth} CSS pixels wide`);
        assert.deepEqual(messages, []);
        await browser.close();
    });

    test("a row the browser's snapping adds under the drawing shows the window, not black", async () => {
        const browser = await launchChromium({viewport: {width: 1280, height: 800}});
        const {page} = await startPlay(browser, server.url);
        await page.evaluate(() => { document.getElementById("lapkor").style.minHeight = "441px"; });
        assert.deepEqual(await backingStore(page), {width: 795, height: 441, cssWidth: 795, ratio: 1});
        const colours = await page.evaluate(() => {
            const data = document.getElementById("lapkor").drawingSurface.getContext("2d")
                             .getImageData(0, 440, 795, 1).data;
            return [...new Set([...Array(795).keys()].map((x) => data.slice(x * 4, x * 4 + 3).join(",")))];
        });
        // The back colour, and the three vertical lines that run through the window's bottom.
        assert.deepEqual(colours.sort(), ["183,216,241", "255,255,255"]);
        await browser.close();
    });

    test("on a screen of ratio 1.5, as the browser snaps the canvas onto its pixels", async () => {
        const browser = await launchChromium({viewport: null}, ["--force-device-scale-factor=1.5",
                                                                "--window-size=1283,820"]);
        const {page} = await startPlay(browser, server.url);
        const store = await assertLikeDesktop(page, ["load"], "at a real ratio of 1.5");
        assert.equal(store.ratio, 1.5);
        await browser.close();
    });
});

// A touch point at the centre of `selector`'s box.
async function centreOf(page, selector, id) {
    const box = await page.locator(selector).boundingBox();
    return {x: box.x + box.width / 2, y: box.y + box.height / 2, id};
}

// The catcher's place, in keys' steps from the left of the field.
const catcherAt = async (page) => (await look(page)).catcher / step;

for (const phone of [{name: "upright", width: 412, height: 915},
                     {name: "sideways", width: 915, height: 412}]) {
    test(`a phone held ${phone.name}: everything in view, keys for thumbs, a held key repeats`, async () => {
        const browser = await launchChromium({viewport: {width: phone.width, height: phone.height},
                                              deviceScaleFactor: 2.625, hasTouch: true, isMobile: true});
        const page = await browser.context.newPage();
        const messages = [];
        page.on("pageerror", (error) => messages.push(error.message));
        await page.clock.install({time: 0});
        await page.goto(server.url);
        await page.waitForSelector("#box[open]");
        const ok = await page.locator("#box-ok").boundingBox();
        assert.ok(ok.height >= 48 && ok.width >= 48, `OK is ${ok.width} × ${ok.height}`);
        await page.clock.pauseAt(60_000);
        await page.tap("#box-ok");
        await waitForPlayStarted(page);
        await assertLikeDesktop(page, ["load"], "after the start-up");

        // With "Nová hra" shown too, as at the end of a play.
        const layout = await page.evaluate(() => {
            const rect = (element) => element.getBoundingClientRect().toJSON();
            document.getElementById("new-play").hidden = false;
            scrollTo(100, 100);
            const layout = {
                scrolled: [scrollX, scrollY, document.documentElement.scrollWidth,
                           document.documentElement.scrollHeight],
                canvas: rect(document.getElementById("lapkor")),
                keys: Object.fromEntries([...document.querySelectorAll(".touch-key")]
                                             .map((button) => [button.dataset.key, rect(button)])),
            };
            layout.keys["Nová hra"] = rect(document.getElementById("new-play"));
            document.getElementById("new-play").hidden = true;
            return layout;
        });
        assert.deepEqual(layout.scrolled, [0, 0, phone.width, phone.height]);
        const boxes = [["the canvas", layout.canvas], ...Object.entries(layout.keys)];
        for (const [what, box] of boxes) {
            assert.ok(box.left >= 0 && box.top >= 0 && box.right <= phone.width &&
                      box.bottom <= phone.height, `${what} at ${JSON.stringify(box)}`);
        }
        for (const [k, box] of Object.entries(layout.keys)) {
            assert.ok(box.width >= 48 && box.height >= 48, `${k} is ${box.width} × ${box.height}`);
        }
        const apart = (a, b) => Math.max(a.left - b.right, b.left - a.right, a.top - b.bottom,
                                         b.top - a.bottom);
        for (const [i, [what, box]] of boxes.entries()) {
            for (const [other, otherBox] of boxes.slice(i + 1)) {
                assert.ok(apart(box, otherBox) >= 0, `${what} overlaps ${other}`);
            }
        }
        // The canvas as large as the screen allows: its whole width upright, its whole height
        // less the margins sideways.
        const fills = phone.name === "upright" ? layout.canvas.width / phone.width
                                               : layout.canvas.height / phone.height;
        assert.ok(fills > 0.95, `the canvas fills ${fills} of the screen`);
        // "4" left of "6", and "p" and "o" at least a finger's breadth away from both.
        assert.ok(layout.keys["4"].right <= layout.keys["6"].left);
        for (const stop of ["p", "o"]) {
            for (const move of ["4", "6"]) {
                assert.ok(apart(layout.keys[stop], layout.keys[move]) >= 16, `${stop} beside ${move}`);
            }
        }

        // Paused, so that no drop falls; the keys still move the catcher.
        await page.tap('.touch-key[data-key="p"]');
        const cdp = await page.context().newCDPSession(page);
        const touch = (type, touchPoints) => cdp.send("Input.dispatchTouchEvent", {type, touchPoints});
        const six = await centreOf(page, '.touch-key[data-key="6"]', 1);
        const four = await centreOf(page, '.touch-key[data-key="4"]', 2);

        // Held for two seconds, "6" takes the catcher from the middle to the right edge.
        await touch("touchStart", [six]);
        await page.clock.runFor(2000);
        await assertLikeDesktop(page, ["load", key.p, ...Array(60).fill(key["6"])], "after 2 s of 6");
        await touch("touchEnd", []);

        // "4" repeats at first within 200 ms, then 30 times a second, and stops the moment the
        // finger lifts.
        const right = await catcherAt(page);
        await touch("touchStart", [four]);
        await page.clock.runFor(1000);
        await touch("touchEnd", []);
        const lifted = await catcherAt(page);
        const keys = Math.round(right - lifted);
        assert.ok(keys >= 25 && keys <= 28, `${keys} keys in a second`);
        await page.clock.runFor(2000);
        assert.equal(await catcherAt(page), lifted, "it moved after the finger lifted");

        // Two fingers each count: "6" and "4" held together cancel out; once "6" lifts, "4"
        // goes on by itself.
        await touch("touchStart", [six]);
        await touch("touchStart", [six, four]);
        await page.clock.runFor(1000);
        const both = await catcherAt(page);
        assert.ok(Math.abs(both - lifted) <= 1, `${both - lifted} keys with both held`);
        await touch("touchEnd", [six]);
        await page.clock.runFor(1000);
        assert.ok(both - (await catcherAt(page)) >= 25, "4 stopped when 6 lifted");

        // A finger that slides off the button stops it as lifting does.
        await touch("touchEnd", []);
        await touch("touchStart", [six]);
        await page.clock.runFor(700);
        const canvas = await centreOf(page, "#lapkor", 1);
        await touch("touchMove", [canvas]);
        const left = await catcherAt(page);
        await page.clock.runFor(1000);
        assert.equal(await catcherAt(page), left, "it moved after the finger left the button");
        await touch("touchEnd", []);

        // A press selects nothing and opens no menu.
        assert.equal(await page.evaluate(() => String(getSelection())), "");
        assert.deepEqual(await page.evaluate(() => {
            const button = document.querySelector('.touch-key[data-key="4"]');
            const menu = new MouseEvent("contextmenu", {bubbles: true, cancelable: true});
            button.dispatchEvent(menu);
            const style = getComputedStyle(button);
            return [menu.defaultPrevented, style.touchAction, style.userSelect];
        }), [true, "none", "none"]);
        assert.deepEqual(messages, []);
        await browser.close();
    });
}

// Records every text the live region is given, in the page.
const recordAnnouncements = (page) => page.evaluate(() => {
    globalThis.announced = [];
    new MutationObserver(() => announced.push(document.getElementById("announcement").textContent))
        .observe(document.getElementById("announcement"), {childList: true, characterData: true, subtree: true});
});
const announced = (page) => page.evaluate(() => announced);

// Plays away from every drop until "GAME OVER" shows.
async function playToGameOver(page) {
    const taken = await play(page, async () => await redIn(page, gameOver) > 0, false, 30_000);
    assert.ok(taken < 30_000, "no GAME OVER");
}

describe('"Nová hra" after the end', () => {
    test("starts a new play from the start-up box with a score of 0; the end stays until then", async () => {
        const browser = await launchChromium();
        const {page, messages} = await startPlay(browser, server.url);
        assert.equal(await page.isVisible("#new-play"), false);
        await playToGameOver(page);
        const end = await canvasRgb(page);
        await page.clock.runFor(5000);
        assert.ok((await canvasRgb(page)).rgb.equals(end.rgb), "the end changed before a new play");
        assert.equal(await page.textContent("#new-play"), "Nová hra");

        await page.click("#new-play");
        await page.waitForSelector("#box[open]");
        assert.equal(await page.textContent("#box-title"), "Ovládání hry");
        assert.equal(await page.isVisible("#new-play"), false);
        await page.keyboard.press("Enter");
        await waitForPlayStarted(page);
        await assertLikeDesktop(page, ["load"], "the new play");
        assert.deepEqual(messages, []);
        await browser.close();
    });

    // An installed app loads from the worker as this page does, only in a window of its own,
    // which this Chromium cannot emulate; it has no reload of its own but the button.
    test("also offline, as in the app installed on a home screen", async () => {
        const browser = await launchChromium();
        const page = await browser.context.newPage();
        await page.clock.install({time: 0});
        await page.goto(server.url);
        // Once the worker is active, it controls the page from the next load on.
        await page.waitForFunction(async () =>
            (await navigator.serviceWorker.ready).active.state === "activated");
        await page.reload();
        await page.waitForSelector("#box[open]");
        assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), "no worker");
        await browser.context.setOffline(true);
        await page.clock.pauseAt(60_000);
        await page.keyboard.press("Enter");
        await waitForPlayStarted(page);
        await playToGameOver(page);

        await page.click("#new-play");
        await page.waitForSelector("#box[open]");
        await page.keyboard.press("Enter");
        await waitForPlayStarted(page);
        await assertLikeDesktop(page, ["load"], "the new play offline");
        await browser.close();
    });
});

// The page hidden or shown, as the browser says it when the tab or the screen changes.
const setHidden = (page, hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, "hidden", {value: hidden, configurable: true});
    Object.defineProperty(document, "visibilityState", {value: hidden ? "hidden" : "visible",
                                                       configurable: true});
    document.dispatchEvent(new Event("visibilitychange"));
}, hidden);

test("a page hidden and shown again while its box is open ticks nothing behind the box", async () => {
    const browser = await launchChromium();
    const page = await browser.context.newPage();
    await page.clock.install({time: 0});
    await page.goto(server.url);
    await page.waitForSelector("#box[open]");
    await page.clock.pauseAt(60_000);
    await setHidden(page, true);
    await setHidden(page, false);
    await page.clock.runFor(5000);
    await page.keyboard.press("Enter");
    await waitForPlayStarted(page);
    await assertLikeDesktop(page, ["load"], "the play just started");
    await browser.close();
});

test("a hidden page stands still and goes on where it was when shown again", async () => {
    const browser = await launchChromium();
    const {page, messages} = await startPlay(browser, server.url);
    await page.clock.runFor(2500);  // two drops on the field
    const before = await canvasRgb(page);
    const lowestBefore = (await lowestDropRow(page));
    await setHidden(page, true);
    await page.clock.runFor(10_000);
    assert.ok((await canvasRgb(page)).rgb.equals(before.rgb), "a tick ran while hidden");
    await setHidden(page, false);
    assert.ok((await canvasRgb(page)).rgb.equals(before.rgb), "the return changed the frame");

    // One step of 50 twips, no burst of the steps missed.
    await page.clock.runFor(130);
    const moved = (await lowestDropRow(page)) - lowestBefore;
    assert.ok(moved >= 3 && moved <= 4, `the drops moved ${moved} pixels`);
    assert.deepEqual(messages, []);
    await browser.close();
});

// The lowest row of the field holding a drop's amber, in logical pixels.
function lowestDropRow(page) {
    return page.evaluate(() => {
        const canvas = document.getElementById("lapkor").drawingSurface;
        const ratio = canvas.width / 795;
        const field = canvas.getContext("2d").getImageData(17 * ratio, 0, 407 * ratio, 416 * ratio);
        for (let i = field.data.length - 4; i >= 0; i -= 4) {
            if (field.data[i] === 252 && field.data[i + 1] === 199 && field.data[i + 2] === 14) {
                return Math.floor(i / 4 / field.width) / ratio;
            }
        }
        return null;
    });
}

test("the live region says the side panel's changes: catches, a level, PAUZA, GAME OVER", async () => {
    const browser = await launchChromium();
    const {page, messages} = await startPlay(browser, server.url);
    assert.deepEqual(await page.evaluate(() => {
        const canvas = document.getElementById("lapkor");
        const region = document.getElementById("announcement");
        return [canvas.getAttribute("role"), canvas.getAttribute("aria-label").length > 20,
                region.getAttribute("aria-live"), region.textContent];
    }), ["img", true, "polite", ""]);
    await recordAnnouncements(page);
    const taken = await play(page, async () => (await announced(page)).includes("level : 2"), true,
                             60_000);
    assert.ok(taken < 60_000, "no level 2");
    // Nothing is said at a tick that changes nothing on the panel.
    const said = await announced(page);
    assert.deepEqual(said.slice(0, said.indexOf("level : 2") + 1),
                     [...Array(9).keys()].map((n) => `skóre : ${n + 1}`).concat(["level : 2"]));
    await page.keyboard.press("p");
    await page.clock.runFor(2000);
    assert.equal((await announced(page)).at(-1), "PAUZA");
    // The banner gone, the region is emptied, so that the next pause is said again.
    await page.keyboard.press("o");
    assert.equal((await announced(page)).at(-1), "");
    await page.keyboard.press("p");
    assert.equal((await announced(page)).at(-1), "PAUZA");
    await page.keyboard.press("o");
    await playToGameOver(page);
    assert.equal((await announced(page)).at(-1), "GAME OVER");
    assert.deepEqual(messages, []);
    await browser.close();
});
