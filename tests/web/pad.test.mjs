// The on-screen keys as a game pad, on phones either way up: a tap is one step, a held key
// repeats within 200 ms and then some 30 times a second, on the page's clock (the recording's
// times); a finger slid from key to key moves the hold with it; fingers on one key are one; a
// click that no pointer made presses once; the key held looks pressed. The page runs on a
// clock the test moves.
import {describe, test, before, after} from "node:test";
import assert from "node:assert/strict";
import {readFile} from "node:fs/promises";
import {serveSite} from "./support/harness.mjs";
import {startPhonePlay} from "./support/stopped_clock.mjs";
import {look, step} from "./support/steering.mjs";

const phones = [{name: "upright", width: 412, height: 915},
                {name: "sideways", width: 915, height: 412}];

let server;
// Every browser a case opens, closed after the cases even when one fails half way, so that a
// failure ends the file instead of leaving it waiting on a browser.
const opened = [];
before(async () => {
    server = await serveSite();
});
after(async () => {
    await Promise.all(opened.map((browser) => browser.close().catch(() => {})));
    await server?.close();
});

// A phone's page with the play just started; `messages` collects its errors.
async function phonePlay(phone) {
    const {browser, page, messages} = await startPhonePlay(server.url, phone);
    opened.push(browser);
    const cdp = await page.context().newCDPSession(page);
    const touch = (type, touchPoints) => cdp.send("Input.dispatchTouchEvent", {type, touchPoints});
    return {browser, page, messages, touch};
}

// A touch point on `key`'s button, `dx` from its centre.
async function on(page, key, id, dx = 0) {
    const box = await page.locator(`.touch-key[data-key="${key}"]`).boundingBox();
    return {x: box.x + box.width / 2 + dx, y: box.y + box.height / 2, id};
}

// The catcher's place, in keys' steps from the left of the field.
const catcherAt = async (page) => Math.round((await look(page)).catcher / step);

// The keys held now, by their look's attribute: `expected` once a move sent has reached the
// page (the browser hands moves on at its next frame), or whatever they are after 5 s.
async function held(page, expected) {
    const now = () => page.evaluate(() => [...document.querySelectorAll(".touch-key[data-held]")]
        .map((button) => button.dataset.key));
    await page.waitForFunction((expected) => [...document.querySelectorAll(".touch-key[data-held]")]
        .map((button) => button.dataset.key).join(" ") === expected, expected.join(" "), {timeout: 5000})
        .catch(() => {});
    return now();
}

// The times, on the play's clock, at which the saved recording has `code` typed.
async function keyTimes(page, code) {
    const [download] = await Promise.all([page.waitForEvent("download"),
                                          page.click("#save-recording")]);
    const times = [];
    let time = null;
    for (const line of (await readFile(await download.path(), "utf8")).split("\n")) {
        const comment = /^# (\d+) ms$/.exec(line);
        if (comment) {
            time = Number(comment[1]);
        } else if (line === `key ${code}`) {
            times.push(time);
        }
    }
    return times;
}

for (const phone of phones) {
    describe(`the keys as a game pad, ${phone.name}`, () => {
        test("a tap is one step, a held key repeats within 200 ms and then 30 times a second", async () => {
            const {browser, page, messages, touch} = await phonePlay(phone);
            // Paused, so that no drop falls; the keys still move the catcher. From the left
            // edge there is room for some 58 steps to the right.
            await page.tap('.touch-key[data-key="p"]');
            const four = await on(page, "4", 1);
            await touch("touchStart", [four]);
            await page.clock.runFor(3000);
            await touch("touchEnd", []);
            const edge = await catcherAt(page);

            const six = await on(page, "6", 1);
            for (const [what, press] of [
                ["a touch start and end", async () => {
                    await touch("touchStart", [six]);
                    await touch("touchEnd", []);
                }],
                ["a touch held 100 ms", async () => {
                    await touch("touchStart", [six]);
                    await page.clock.runFor(100);
                    await touch("touchEnd", []);
                }],
                ["playwright's tap", () => page.tap('.touch-key[data-key="6"]')],
            ]) {
                const before = await catcherAt(page);
                await press();
                await page.clock.runFor(1000);
                assert.equal(await catcherAt(page) - before, 1, what);
            }

            // Held: the second step follows within 200 ms of the page's clock.
            const start = await catcherAt(page);
            await touch("touchStart", [six]);
            assert.equal(await catcherAt(page), start + 1, "no step at once");
            await page.clock.runFor(200);
            assert.equal(await catcherAt(page), start + 2, "no repeat within 200 ms");
            await page.clock.runFor(1000);
            const second = await catcherAt(page) - start - 2;
            assert.ok(second >= 29 && second <= 31, `${second} steps in the next second`);
            await touch("touchEnd", []);
            await page.clock.runFor(1000);
            assert.equal(await catcherAt(page) - start - 2, second, "it moved after the lift");
            assert.ok(start - 3 - edge < 58, "the catcher reached the right edge");

            // The recording's times: the taps one key each, the hold's first repeat within
            // 200 ms, the rest some 33 ms apart.
            const times = await keyTimes(page, 54);
            assert.equal(times.length, 3 + 2 + second);
            const hold = times.slice(3);
            assert.ok(hold[1] - hold[0] <= 200, `the first repeat after ${hold[1] - hold[0]} ms`);
            const gaps = hold.slice(2).map((time, i) => time - hold[i + 1]);
            assert.ok(gaps.every((gap) => gap >= 32 && gap <= 35), `repeats ${gaps.join(" ")} ms apart`);
            assert.deepEqual(messages, []);
            await browser.close();
        });

        test("a finger slid from key to key moves the hold; fingers on one key are one", async () => {
            const {browser, page, messages, touch} = await phonePlay(phone);
            await page.tap('.touch-key[data-key="p"]');
            const middle = await catcherAt(page);

            // From "4" to "6" without lifting: "4" lets go and "6" is held, at once.
            await touch("touchStart", [await on(page, "4", 1)]);
            await page.clock.runFor(300);
            assert.deepEqual(await held(page, ["4"]), ["4"]);
            const left = await catcherAt(page);
            assert.ok(middle - left >= 5, `${middle - left} steps left`);
            await touch("touchMove", [await on(page, "4", 1, 20)]);
            assert.deepEqual(await held(page, ["4"]), ["4"], "a move within the key let go");
            await touch("touchMove", [await on(page, "6", 1)]);
            assert.deepEqual(await held(page, ["6"]), ["6"]);
            assert.equal(await catcherAt(page), left + 1, "6 did not step at once");
            await page.clock.runFor(300);
            const right = await catcherAt(page);
            assert.ok(right - left >= 5, `${right - left} steps right`);
            // Off every key, nothing is held; back on one, it is held again.
            await touch("touchMove", [{...await on(page, "6", 1), y: 2}]);
            assert.deepEqual(await held(page, []), []);
            await page.clock.runFor(500);
            assert.equal(await catcherAt(page), right, "it moved off the keys");
            await touch("touchMove", [await on(page, "4", 1)]);
            assert.deepEqual(await held(page, ["4"]), ["4"]);
            await touch("touchEnd", []);
            assert.deepEqual(await held(page, []), []);
            const lifted = await catcherAt(page);
            await page.clock.runFor(500);
            assert.equal(await catcherAt(page), lifted, "it moved after the lift");

            // Two fingers on "4" move it as one does; it goes on while one stays.
            const pace = async (fingers) => {
                const before = await catcherAt(page);
                await touch("touchStart", fingers.slice(0, 1));
                await touch("touchStart", fingers);
                await page.clock.runFor(500);
                const steps = before - await catcherAt(page);
                await touch("touchEnd", []);
                return steps;
            };
            await touch("touchStart", [await on(page, "6", 1)]);
            await page.clock.runFor(2000);
            await touch("touchEnd", []);
            const one = await pace([await on(page, "4", 1)]);
            const two = await pace([await on(page, "4", 1, -30), await on(page, "4", 2, 30)]);
            assert.equal(two, one, "two fingers moved it faster");
            await touch("touchStart", [await on(page, "6", 1, -30)]);
            await touch("touchStart", [await on(page, "6", 1, -30), await on(page, "6", 2, 30)]);
            await touch("touchEnd", [await on(page, "6", 2, 30)]);
            assert.deepEqual(await held(page, ["6"]), ["6"], "one finger lifted let go");
            const still = await catcherAt(page);
            await page.clock.runFor(300);
            assert.ok(await catcherAt(page) > still, "one finger left held nothing");
            await touch("touchEnd", []);
            assert.deepEqual(messages, []);
            await browser.close();
        });

        test("a held key looks pressed; a hidden page or a cancelled touch lets go", async () => {
            const {browser, page, messages, touch} = await phonePlay(phone);
            await page.tap('.touch-key[data-key="p"]');
            const look = () => page.evaluate(() => {
                const style = getComputedStyle(document.querySelector('.touch-key[data-key="6"]'));
                return [style.backgroundColor, style.boxShadow, style.borderTopStyle].join(" / ");
            });
            const up = await look();
            await touch("touchStart", [await on(page, "6", 1)]);
            assert.deepEqual(await held(page, ["6"]), ["6"]);
            const down = await look();
            assert.notEqual(down, up, "held, it looks the same");
            await touch("touchEnd", []);
            // The release reaches the style a moment after the touch's end on a busy machine:
            // asked again on the real clock (the page's own stands still).
            let released = await look();
            for (let tries = 0; released !== up && tries < 50; ++tries) {
                await new Promise((resolve) => setTimeout(resolve, 100));
                released = await look();
            }
            assert.equal(released, up);

            for (const [what, end] of [
                ["a cancelled touch", () => touch("touchCancel", [])],
                ["a hidden page", () => page.evaluate(() => {
                    Object.defineProperty(document, "hidden", {value: true, configurable: true});
                    document.dispatchEvent(new Event("visibilitychange"));
                })],
            ]) {
                await touch("touchStart", [await on(page, "4", 1)]);
                await page.clock.runFor(300);
                await end();
                assert.deepEqual(await held(page, []), [], what);
                const at = await catcherAt(page);
                await page.clock.runFor(500);
                assert.equal(await catcherAt(page), at, `it moved after ${what}`);
                if (what !== "a cancelled touch") {
                    await touch("touchEnd", []);
                }
            }
            assert.deepEqual(messages, []);
            await browser.close();
        });
    });
}

test("a click that no pointer made presses the key once; a pointer's press types once", async () => {
    const {browser, page, messages} = await phonePlay(phones[0]);
    await page.tap('.touch-key[data-key="p"]');
    const six = '.touch-key[data-key="6"]';
    for (const [what, press, steps] of [
        ["click()", () => page.evaluate((six) => document.querySelector(six).click(), six), 1],
        ["Enter on the focused key", async () => {
            await page.focus(six);
            await page.keyboard.press("Enter");
        }, 1],
        ["Space on the focused key", async () => {
            await page.focus(six);
            await page.keyboard.press(" ");
        }, 1],
        ["a mouse's click", async () => {
            const box = await page.locator(six).boundingBox();
            await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
        }, 1],
        ["a tap", () => page.tap(six), 1],
        ["two clicks", () => page.evaluate((six) => {
            document.querySelector(six).click();
            document.querySelector(six).click();
        }, six), 2],
    ]) {
        const before = await catcherAt(page);
        await press();
        await page.clock.runFor(1000);
        assert.equal(await catcherAt(page) - before, steps, what);
    }
    assert.deepEqual(messages, []);
    await browser.close();
});
