// The page for a keyboard and for assistive technologies: axe-core finds no violation in any
// state on a desktop or on a phone either way up; Tab reaches every control in the order they
// are seen; a keyboard alone saves, shares, opens and steers a watched play, a Space on a
// focused control acts it and the game's keys reach the game whatever has the focus; before its
// first frame the canvas shows the page, not black. The page runs on a clock the test moves.
import {describe, test, before, after} from "node:test";
import assert from "node:assert/strict";
import {readFile} from "node:fs/promises";
import {createRequire} from "node:module";
import {serveSite, launchChromium, waitForPlayStarted} from "./support/harness.mjs";
import {play} from "./support/steering.mjs";

const axeSource = await readFile(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

let server;
before(async () => {
    server = await serveSite();
});
after(async () => {
    await server?.close();
});

// axe-core's violations, every rule on, the experimental ones too; run through the driver, which
// the page's script policy does not restrict. axe waits on setTimeout, which the stopped clock
// holds: while it runs, its timeouts come at once (through a MessageChannel, which the clock
// leaves alone), and nothing of the game's is due.
async function violations(page) {
    return page.evaluate(async (source) => {
        if (!window.axe) {
            (0, eval)(source);
        }
        const clock = [window.setTimeout, window.clearTimeout];
        const cancelled = new Set();
        let last = 0;
        window.setTimeout = (callback, wait, ...values) => {
            const id = ++last;
            const channel = new MessageChannel();
            channel.port1.onmessage = () => cancelled.delete(id) || callback(...values);
            channel.port2.postMessage(0);
            return id;
        };
        window.clearTimeout = (id) => cancelled.add(id);
        try {
            const {violations: found, passes} = await window.axe.run(document, {
                runOnly: {type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa",
                                                "best-practice", "experimental"]},
            });
            // Some rules checked something, or axe looked at nothing.
            return passes.length < 10 ? [`only ${passes.length} rules passed`] :
                found.map(({id, nodes}) => `${id}: ${nodes.map((node) => node.target.join(" ")).join(", ")}`);
        } finally {
            [window.setTimeout, window.clearTimeout] = clock;
        }
    }, axeSource);
}

// The ids of what Tab reaches from the top of the page, in order, until it comes round again.
async function tabOrder(page) {
    await page.evaluate(() => document.activeElement?.blur());
    const order = [];
    for (let i = 0; i < 30; ++i) {
        await page.keyboard.press("Tab");
        const id = await page.evaluate(() => document.activeElement?.id ?? "");
        if (id === "" || order.includes(id)) {
            break;
        }
        order.push(id);
    }
    return order;
}

const screens = [
    {name: "a desktop", options: {viewport: {width: 1280, height: 800}}},
    {name: "a phone upright", options: {viewport: {width: 412, height: 915}, deviceScaleFactor: 2.625,
                                        hasTouch: true, isMobile: true}},
    {name: "a phone sideways", options: {viewport: {width: 915, height: 412}, deviceScaleFactor: 2.625,
                                         hasTouch: true, isMobile: true}},
];

// A page at its box, the clock stopped, with what it says of its errors.
async function openPage(browser) {
    const page = await browser.context.newPage();
    const messages = [];
    page.on("pageerror", (error) => messages.push(error.message));
    await page.clock.install({time: 0});
    await page.goto(server.url);
    await page.waitForSelector("#box[open]");
    await page.clock.pauseAt(60_000);
    return {page, messages};
}

const watchFile = async (page, path) => {
    await page.setInputFiles("#recording-file", {name: "r.txt", mimeType: "text/plain",
                                                 buffer: await readFile(path)});
    await page.waitForSelector("#watch-controls:not([hidden])");
};

describe("axe-core finds no violation, and Tab goes through the controls as they are seen", () => {
    for (const screen of screens) {
        test(`on ${screen.name}: at the box, playing, paused, after the end, watching`, async (t) => {
            const browser = await launchChromium(screen.options);
            // Closed however the test ends, so that a failed check fails at once.
            t.after(() => browser.close());
            const {page, messages} = await openPage(browser);
            const found = {};
            const orders = {};
            const look = async (state, tab = true) => {
                found[state] = await violations(page);
                if (tab) {
                    orders[state] = await tabOrder(page);
                }
            };
            await look("box", false);
            await page.keyboard.press("Enter");
            await waitForPlayStarted(page);
            await page.clock.runFor(600);
            await look("playing");
            await page.keyboard.press("p");
            await look("paused", false);
            await page.keyboard.press("o");
            await play(page, () => page.isVisible("#new-play"), false, 30_000);
            await look("after the end");
            const [download] = await Promise.all([page.waitForEvent("download"),
                                                  page.click("#save-recording")]);
            await watchFile(page, await download.path());
            await page.clock.runFor(1000);
            await look("watching");
            t.diagnostic(Object.entries(orders).map(([state, ids]) => `${state}: ${ids.join(", ")}`).join("; "));
            assert.deepEqual(found, {box: [], playing: [], paused: [], "after the end": [], watching: []});
            const touch = screen.options.hasTouch ? ["key-pause", "key-resume", "key-left", "key-right"] : [];
            assert.deepEqual(orders, {
                "playing": ["save-recording", "share-recording", "watch-recording", "day-challenge", ...touch],
                "after the end": ["save-recording", "share-recording", "watch-recording", "day-challenge",
                                  "new-play", ...touch],
                "watching": ["watch-recording", "watch-slower", "watch-faster", "watch-pause", "watch-stop",
                             "day-challenge", "race-shared"],
            });
            assert.deepEqual(messages, []);
        });
    }
});

test("a keyboard alone saves, shares, opens and steers a watched play, the focus ring in sight", async (t) => {
    const browser = await launchChromium({viewport: {width: 1280, height: 800}});
    t.after(() => browser.close());
    const {page, messages} = await openPage(browser);
    // Listened for from the start: Playwright catches the chooser only once it listens.
    const chooserShown = page.waitForEvent("filechooser", {timeout: 60_000});
    // Before its first frame the canvas shows the page: its corner as the page's own empty
    // corner, not the black of its blank store.
    const corner = await page.evaluate(() => document.getElementById("lapkor").getBoundingClientRect().toJSON());
    const shot = (x, y) => page.screenshot({clip: {x, y, width: 8, height: 8}});
    assert.ok((await shot(corner.x + 2, corner.y + 2)).equals(await shot(1270, 790)), "the canvas is not the page's");
    await page.keyboard.press("Enter");
    await waitForPlayStarted(page);
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("lapkor")).opacity), "1");
    const focused = () => page.evaluate(() => document.activeElement.id);
    const said = () => page.textContent("#announcement");

    await page.keyboard.press("Tab");
    assert.equal(await focused(), "save-recording");
    const ring = await page.evaluate(() => {
        const style = getComputedStyle(document.activeElement);
        return `${style.outlineStyle} ${style.outlineWidth}`;
    });
    assert.equal(ring, "solid 3px");
    // The game's keys reach the game from a focused button, and act nothing there.
    await page.keyboard.press("p");
    assert.equal(await said(), "PAUZA");
    await page.keyboard.press("o");
    assert.equal(await said(), "");
    assert.equal(await focused(), "save-recording");
    for (const key of ["Enter", " "]) {
        const [download] = await Promise.all([page.waitForEvent("download"), page.keyboard.press(key)]);
        assert.match(await readFile(await download.path(), "utf8"), /\nkey 112\n(.*\n)*key 111\n/, key);
    }

    await page.evaluate(() => {
        Object.defineProperty(navigator, "share", {value: undefined, configurable: true});
        Object.defineProperty(navigator, "clipboard", {configurable: true, value: {
            writeText: async (text) => { window.lapkorCopied = text; },
        }});
    });
    await page.keyboard.press("Tab");
    assert.equal(await focused(), "share-recording");
    await page.keyboard.press("Enter");
    await page.waitForSelector("#recording-notice:not([hidden])");
    assert.ok(await page.evaluate(() => window.lapkorCopied.includes("#L1.")));
    assert.equal(await focused(), "share-recording");

    // Opened from the file chooser, the recording is watched with the focus on its pause.
    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#save-recording")]);
    await page.keyboard.press("Tab");
    assert.equal(await focused(), "watch-recording");
    await page.keyboard.press("Enter");
    const chooser = await chooserShown;
    await chooser.setFiles(await download.path());
    await page.waitForSelector("#watch-controls:not([hidden])");
    assert.equal(await focused(), "watch-pause");
    // A Space acts the button once: not the watching's own Space as well.
    await page.keyboard.press(" ");
    assert.match(await page.textContent("#watch-status"), /^Pozastaveno na řádku/);
    await page.keyboard.press("Enter");
    assert.equal(await page.textContent("#watch-status"), "Přehrává se záznam");
    await page.keyboard.press("Shift+Tab");
    assert.equal(await focused(), "watch-faster");
    await page.keyboard.press("Enter");
    await page.keyboard.press("+");
    assert.equal(await page.textContent("#watch-speed"), "4×");
    // At its end only "Konec" acts, and has the focus.
    await page.clock.runFor(20_000);
    assert.match(await page.textContent("#watch-status"), /^Konec záznamu/);
    assert.equal(await focused(), "watch-stop");
    await page.keyboard.press("Enter");
    await page.waitForSelector("#box[open]");
    assert.deepEqual(messages, []);
});
