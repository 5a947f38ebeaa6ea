// Every control on the page is a finger's size and apart from the next, with its text inside
// it, in every layout (a phone either way up, a desktop) and state (at the box, playing, after
// the end, watching and at its end); upright, the panel's lines are legible under the window
// and follow it. The page runs on a clock the test moves.
import {describe, test, before, after} from "node:test";
import assert from "node:assert/strict";
import {readFile} from "node:fs/promises";
import {serveSite, launchChromium, waitForPlayStarted} from "./support/harness.mjs";
import {play} from "./support/steering.mjs";
import {startPhonePlay} from "./support/stopped_clock.mjs";
import {assertUncovered, controls} from "./support/layout.mjs";

let server;
before(async () => {
    server = await serveSite();
});
after(async () => {
    await server?.close();
});

// An upright phone's page with the play just started; `messages` collects its errors.
const uprightPlay = () => startPhonePlay(server.url, {width: 412, height: 915});

const phones = [{name: "upright", width: 412, height: 915},
                {name: "sideways", width: 915, height: 412}];

function assertFingerSized(found, where) {
    assert.ok(found.length > 0, where);
    for (const {what, box, text} of found) {
        assert.ok(box.width >= 48 && box.height >= 48, `${where}: ${what} is ${box.width} × ${box.height}`);
        assert.ok(text.left >= box.left && text.right <= box.right && text.top >= box.top &&
                  text.bottom <= box.bottom, `${where}: ${what}'s text is out of its button`);
    }
    for (const [i, a] of found.entries()) {
        for (const b of found.slice(i + 1)) {
            const apart = Math.max(a.box.left - b.box.right, b.box.left - a.box.right,
                                   a.box.top - b.box.bottom, b.box.top - a.box.bottom);
            assert.ok(apart >= 8, `${where}: ${a.what} and ${b.what} are ${apart} px apart`);
        }
    }
}

const canvasBox = (page) => page.evaluate(() => document.getElementById("lapkor").getBoundingClientRect().toJSON());
const noteBox = () => document.getElementById("recording-notice").getBoundingClientRect().toJSON();

describe("every control is a finger's size and 8 px from the next", () => {
    for (const screen of [...phones, {name: "on a desktop", width: 1280, height: 800, desktop: true}]) {
        test(`${screen.name}: at the box, playing, after the end, watching, at its end, racing it and at the result`, async () => {
            const browser = await launchChromium(screen.desktop ? {viewport: {width: 1280, height: 800}} :
                {viewport: {width: screen.width, height: screen.height}, deviceScaleFactor: 2.625,
                 hasTouch: true, isMobile: true});
            const page = await browser.context.newPage();
            const messages = [];
            page.on("pageerror", (error) => messages.push(error.message));
            await page.clock.install({time: 0});
            await page.goto(server.url);
            await page.waitForSelector("#box[open]");
            assertFingerSized((await controls(page)).filter(({what}) => what === "box-ok"), "at the box");
            await page.clock.pauseAt(60_000);
            await page.keyboard.press("Enter");
            await waitForPlayStarted(page);
            for (const key of "4466") {
                await page.clock.runFor(600);
                await page.keyboard.type(key);
            }
            const playing = await controls(page);
            assertFingerSized(playing, "playing");
            // A notice of what went well, beside the field and the controls, never over them.
            await page.evaluate(() => {
                Object.defineProperty(navigator, "share", {value: undefined, configurable: true});
                Object.defineProperty(navigator, "clipboard", {configurable: true,
                                                               value: {writeText: async () => {}}});
            });
            await page.click("#share-recording");
            await page.waitForSelector("#recording-notice:not([hidden])");
            assertUncovered(await page.evaluate(noteBox), await controls(page), await canvasBox(page), "the notice");
            // Played to the end: "Nová hra" among the rest, and on a phone nothing else moved (on
            // a desktop the row of buttons is centred anew, under the window).
            await play(page, () => page.isVisible("#new-play"), false, 30_000);
            assert.equal(await page.isVisible("#new-play"), true);
            const ended = await controls(page);
            assertFingerSized(ended, "after the end");
            if (!screen.desktop) {
                assert.deepEqual(ended.filter(({what}) => what !== "new-play").map(({what, box}) => [what, box]),
                                 playing.map(({what, box}) => [what, box]), "the layout moved at the end");
            }

            const [download] = await Promise.all([page.waitForEvent("download"),
                                                  page.click("#save-recording")]);
            await page.setInputFiles("#recording-file", {name: "r.txt", mimeType: "text/plain",
                                                         buffer: await readFile(await download.path())});
            await page.waitForSelector("#watch-controls:not([hidden])");
            await page.clock.runFor(1000);
            const watching = await controls(page);
            assertFingerSized(watching, "watching");
            if (screen.name === "upright") {
                // Within the thumbs' reach: in the lowest third of the screen.
                for (const {what, box} of watching) {
                    assert.ok(box.top >= screen.height * 2 / 3, `${what} is at ${box.top}`);
                }
            }
            await page.evaluate(() => { document.getElementById("watch-pause").textContent = "Pokračovat"; });
            assertFingerSized(await controls(page), "watching, paused");
            await page.keyboard.press("+");
            await page.keyboard.press("+");
            await page.keyboard.press("+");
            await page.keyboard.press("+");
            await page.clock.runFor(20_000);
            assert.match(await page.textContent("#watch-status"), /^Konec záznamu/);
            assertFingerSized(await controls(page), "at the watching's end");
            // The watched play raced, to the result.
            await page.click("#race-shared");
            await page.waitForSelector("#box[open]");
            await page.keyboard.press("Enter");
            await page.waitForSelector("#ghost-toggle", {state: "visible"});
            assertFingerSized(await controls(page), "racing");
            await play(page, () => page.isVisible("#race-result"), false, 60_000);
            assert.equal(await page.isVisible("#race-result"), true);
            assertFingerSized(await controls(page), "at the race's result");
            // All of it in view, nothing scrolled.
            for (const {what, box} of await controls(page)) {
                assert.ok(box.right <= screen.width && box.bottom <= screen.height, `${what} out of view`);
            }
            assert.deepEqual(messages, []);
            await browser.close();
        });
    }
});

test("upright, the panel's lines are read out under the window, legible, as the panel changes, each only when its text does", async () => {
    const {browser, page, messages} = await uprightPlay();
    const readout = () => page.evaluate(() => {
        const lines = [...document.querySelectorAll("#panel-readout [data-panel]")];
        const canvas = document.getElementById("lapkor").getBoundingClientRect();
        const keys = Math.min(...[...document.querySelectorAll(".touch-key")]
                                  .map((key) => key.getBoundingClientRect().top));
        return {
            texts: lines.map((line) => line.textContent),
            sizes: lines.map((line) => parseFloat(getComputedStyle(line).fontSize)),
            between: lines.every((line) => {
                const box = line.getBoundingClientRect();
                return box.height > 0 && box.top >= canvas.bottom && box.bottom <= keys;
            }),
            hidden: document.getElementById("panel-readout").getAttribute("aria-hidden"),
        };
    });
    const start = await readout();
    assert.deepEqual(start.texts, ["skóre : 0", "level : 1", "odkryl jsi : 0 % obrázku"]);
    assert.ok(start.sizes.every((size) => size >= 16), `${start.sizes} px`);
    assert.ok(start.between, "the lines are not between the window and the keys");
    // The live region says the same to a screen reader.
    assert.equal(start.hidden, "true");

    // Playing: the score and the level shown follow the panel, change by change, as the
    // live region says them (a miss takes a point off).
    await page.evaluate(() => {
        globalThis.said = {score: "skóre : 0", level: "level : 1"};
        const region = document.getElementById("announcement");
        new MutationObserver(() => {
            for (const part of region.textContent.split(", ")) {
                globalThis.said[part.startsWith("skóre") ? "score" : part.startsWith("level") ? "level" : "banner"] = part;
            }
        }).observe(region, {childList: true, characterData: true, subtree: true});
        // A line given the text it had, and the new play's button touched before the end, are
        // work for the browser at the next frame that shows nothing new.
        globalThis.rewritten = [];
        new MutationObserver((records) => {
            for (const {target, removedNodes, addedNodes} of records) {
                const text = (nodes) => [...nodes].map((node) => node.textContent).join("");
                if (target.dataset?.panel && text(removedNodes) === text(addedNodes)) {
                    globalThis.rewritten.push(target.textContent);
                }
                if (target.id === "new-play") {
                    globalThis.rewritten.push("the new play's button");
                }
            }
        }).observe(document.getElementById("game"), {childList: true, subtree: true, attributes: true,
                                                     attributeFilter: ["hidden"]});
    });
    const scores = [];
    const taken = await play(page, async () => {
        const {texts} = await readout();
        const said = await page.evaluate(() => globalThis.said);
        assert.deepEqual(texts.slice(0, 2), [said.score, said.level]);
        if (scores.at(-1) !== texts[0]) {
            scores.push(texts[0]);
        }
        return scores.length >= 4;
    }, true, 30_000);
    assert.ok(taken < 30_000, `the score shown went ${scores.join(", ")}`);
    assert.equal(scores[1], "skóre : 1");
    assert.deepEqual(await page.evaluate(() => globalThis.rewritten), []);
    assert.deepEqual(messages, []);
    await browser.close();
});

test("the read-out is only where the window is small: not sideways, not on a desktop", async () => {
    for (const options of [{viewport: {width: 915, height: 412}, hasTouch: true, isMobile: true},
                           {viewport: {width: 1280, height: 800}}]) {
        const browser = await launchChromium(options);
        const page = await browser.context.newPage();
        await page.goto(server.url);
        await page.waitForSelector("#box[open]");
        assert.equal(await page.isVisible("#panel-readout"), false, JSON.stringify(options.viewport));
        await browser.close();
    }
});
