// Races on the page: a shared play raced on its very drops with the friend's catcher beside the
// player's as a ghost (an outline a logical pixel wide at ratios 1 and 2), which a button hides;
// the result, whose friend's side is what the link replays to; the race shared back as a link
// whose drops are the friend's; the challenge of the day on the day's drops, its link saying its
// day, and a link whose drops are not its day's refused in Czech.
import {test, before, after} from "node:test";
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import {serveSite, launchChromium, waitForPlayStarted} from "./support/harness.mjs";
import {openAt, startPlay} from "./support/stopped_clock.mjs";
import {share} from "./support/sharing.mjs";
import {play} from "./support/steering.mjs";
import {assertUncovered, controls} from "./support/layout.mjs";

const replayTool = process.env.LAPKOR_REPLAY;

let server;
let browser;
before(async () => {
    server = await serveSite();
    browser = await launchChromium();
});
after(async () => {
    await browser?.close();
    await server?.close();
});

// The scene at the end of `args`' play, as the desktop's replay dumps it.
function dumped(args, input = "") {
    return JSON.parse(execFileSync(replayTool, args, {input, encoding: "utf8"}));
}
const columns = (scene) => scene.drops.map(([left]) => left);

// The pixels of the ghost's faint outline on the catcher's rows of the field, in all or in each
// device row.
function ghostPixels(page, {byRow = false} = {}) {
    return page.evaluate((byRow) => {
        const canvas = document.getElementById("lapkor").drawingSurface;
        const ratio = canvas.width / 795;
        const width = Math.round(407 * ratio);
        const data = canvas.getContext("2d")
                         .getImageData(17 * ratio, 416 * ratio, width, 14 * ratio).data;
        const rows = [];
        for (let i = 0; i < data.length; i += 4) {
            const row = Math.floor(i / 4 / width);
            rows[row] = (rows[row] ?? 0) +
                (data[i] === 122 && data[i + 1] === 144 && data[i + 2] === 161 ? 1 : 0);
        }
        return byRow ? rows : rows.reduce((a, b) => a + b, 0);
    }, byRow);
}

// Closes the start-up box of a play begun on `page` by a button, the clock then stopped; a race
// has begun once the ghost's button shows.
async function startedByButton(page, button, {race = false} = {}) {
    await page.click(button);
    await page.waitForSelector("#box[open]");
    await page.clock.pauseAt(600_000);
    await page.keyboard.press("Enter");
    await waitForPlayStarted(page);
    if (race) {
        await page.waitForSelector("#ghost-toggle", {state: "visible"});
    }
}

function resultTable(page) {
    return page.$$eval("#race-table tr", (rows) =>
        rows.map((row) => [...row.children].map((cell) => cell.textContent)));
}

test("a bot races a shared play on its drops beside its ghost, to the result the link replays to",
     async () => {
         // The friend's play, steered for twenty seconds and shared.
         const {page: friend} = await startPlay(browser, server.url);
         await play(friend, () => false, true, 20_000);
         const sharedUrl = (await share(friend)).url;
         await friend.close();
         const friendsEnd = dumped(["--link", sharedUrl]);

         const {page, messages} = await openAt(browser.context, sharedUrl);
         await page.waitForSelector("#race-notice:not([hidden])");
         await page.waitForSelector("#race-shared", {state: "visible"});
         await startedByButton(page, "#race-notice-start", {race: true});
         assert.equal(await page.isHidden("#watch-controls"), true);
         assert.equal(await page.textContent("#ghost-toggle"), "Skrýt soupeře");

         // The player stands still; the friend's catcher leaves the place both started from.
         let shown = 0;
         for (let time = 0; time < 10_000 && shown === 0; time += 250) {
             await page.clock.runFor(250);
             shown = await ghostPixels(page);
         }
         assert.ok(shown > 0, "the ghost is never seen");
         await page.click("#ghost-toggle");
         assert.equal(await page.textContent("#ghost-toggle"), "Ukázat soupeře");
         assert.equal(await ghostPixels(page), 0);

         // To the result: the friend's side is the link's play as the replay plays it.
         await play(page, () => page.isVisible("#race-result"), true, 60_000);
         const table = await resultTable(page);
         assert.deepEqual(table[0], ["", "Ty", "Soupeř"]);
         assert.deepEqual(table[1].slice(0, 1).concat(table[1][2]), ["skóre", String(friendsEnd.score)]);
         assert.equal(table[2][2], friendsEnd.labels.Label5.caption);
         const ending = friendsEnd.labels.Label2.visible ? "GAME OVER" :
             friendsEnd.labels.Label13.visible ? "WELL DONE" : "hraje se";
         assert.equal(table[4][2], ending);
         assert.match(await page.textContent("#race-verdict"), /^(Vedeš ty|Vede soupeř|Nerozhodně)\.$/);

         // Sent back: a link as any, whose play's drops begin with every one of the friend's.
         const back = await share(page, "#share-challenge");
         assert.match(back.url.slice(back.url.indexOf("#") + 1), /^L1\.[A-Za-z0-9_-]+$/);
         const raced = columns(dumped(["--link", back.url]));
         const friends = columns(friendsEnd);
         assert.ok(raced.length >= friends.length, `${raced.length} drops against ${friends.length}`);
         assert.deepEqual(raced.slice(0, friends.length), friends);
         assert.deepEqual(messages, []);
         await page.close();
     });

test("the challenge of the day gives the day's drops, its link says its day, a forged day is refused",
     async () => {
         // The page's clock stands at 1 January 1970: its day is that one.
         const {page, messages} = await startPlay(browser, server.url);
         await startedByButton(page, "#day-challenge");
         await play(page, () => false, true, 6_000);
         const shared = await share(page);
         assert.match(shared.text, /^Lapkor, výzva dne 1970-01-01: skóre -?\d+, level \d+$/);
         assert.ok(shared.url.endsWith(".d1970-01-01"), shared.url);
         const day = columns(dumped(["--day", "1970-01-01"], "load\nadvance 6000\ndump\n"));
         const played = columns(dumped(["--link", shared.url]));
         assert.ok(played.length >= 5, `${played.length} drops`);
         assert.deepEqual(played, day.slice(0, played.length));
         // Raced, a day's play goes on with the day's drops once its own are used up.
         const racedDay = "load\nadvance 20000\ndump\n";
         assert.deepEqual(columns(dumped(["--challenge", shared.url], racedDay)),
                          columns(dumped(["--day", "1970-01-01"], racedDay)));
         assert.deepEqual(messages, []);
         await page.close();

         // The same play said to be another day's is a damaged link, and a plain play is had.
         const {page: forged} = await openAt(browser.context, shared.url.replace(/\.d1970-01-01$/, ".d1970-01-02"));
         await forged.waitForSelector("#recording-problem:not([hidden])");
         assert.equal(await forged.textContent("#recording-problem"),
                      "Odkaz na záznam je poškozený: je useknutý nebo změněný.");
         await forged.waitForSelector("#box[open]");
         await forged.close();
     });

test("at a pixel ratio of 2 the ghost is an outline two device pixels wide", async () => {
    // The friend sends the catcher far to the left at once, clear of the player's.
    const {page: friend} = await startPlay(browser, server.url);
    await friend.keyboard.type("4".repeat(20));
    await friend.clock.runFor(3000);
    const {url} = await share(friend);
    await friend.close();

    const sharp = await launchChromium({deviceScaleFactor: 2});
    try {
        const {page, messages} = await openAt(sharp.context, url);
        await page.waitForSelector("#race-notice:not([hidden])");
        await startedByButton(page, "#race-notice-start", {race: true});
        await page.clock.runFor(500);
        // 1520 twips from the left, 93 logical pixels wide: the top two rows whole, then its
        // two sides two pixels each, down to its bottom two rows.
        const rows = await ghostPixels(page, {byRow: true});
        assert.deepEqual(rows.slice(0, 3), [186, 186, 4]);
        assert.deepEqual(rows.slice(-3), [4, 186, 186]);
        assert.deepEqual(messages, []);
    } finally {
        await sharp.close();
    }
});

test("on a phone either way up, the race's result covers neither the play field nor a control",
     async () => {
         const {page: friend} = await startPlay(browser, server.url);
         await play(friend, () => false, true, 8_000);
         const {url} = await share(friend);
         await friend.close();
         for (const [width, height] of [[412, 915], [915, 412]]) {
             const phone = await launchChromium({viewport: {width, height}, deviceScaleFactor: 2.625,
                                                 hasTouch: true, isMobile: true});
             try {
                 const {page, messages} = await openAt(phone.context, url);
                 await page.waitForSelector("#race-shared", {state: "visible"});
                 assert.equal(await page.isVisible("#race-notice"), false, "the notice says what the button does");
                 await page.tap("#race-shared");
                 await page.waitForSelector("#box[open]");
                 await page.clock.pauseAt(600_000);
                 await page.tap("#box-ok");
                 await waitForPlayStarted(page);
                 await play(page, () => page.isVisible("#race-result"), false, 60_000);
                 const [result, window] = await page.evaluate(() => ["race-result", "lapkor"].map(
                     (id) => document.getElementById(id).getBoundingClientRect().toJSON()));
                 // The play field is the window's left 53 %, up to the panel's border.
                 const field = {...window, right: window.left + window.width * 0.53};
                 const others = (await controls(page)).filter(({what}) => what !== "share-challenge");
                 assertUncovered(result, others, field, `${width} × ${height}: the result`);
                 assert.deepEqual(messages, []);
             } finally {
                 await phone.close();
             }
         }
     });
