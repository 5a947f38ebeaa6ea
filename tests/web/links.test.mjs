// A play shared as a link: "Sdílet" hands the browser's sharing a link to this page whose
// fragment holds the play so far; the link opened in a fresh browser watches the play to the
// very frame the player saw, and the desktop's lapkor-replay --link ends on the same scene as
// the saved recording; where there is no sharing the link is copied, or shown to be copied;
// a damaged, cut, later or foreign link is refused in Czech and the page plays as if opened
// plainly.
import {test, before, after} from "node:test";
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import {readFile} from "node:fs/promises";
import {serveSite, launchChromium, waitForPlayStarted} from "./support/harness.mjs";
import {canvasRgb} from "./support/desktop.mjs";
import {openAt, startPlay} from "./support/stopped_clock.mjs";
import {share} from "./support/sharing.mjs";
import {play, redIn} from "./support/steering.mjs";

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

async function playSomeSeconds(page) {
    for (const key of ["4", "4", "6", "p", "o", "6", "6", "6", "4", "6", "4"]) {
        await page.clock.runFor(640);
        await page.keyboard.type(key);
    }
    await page.clock.runFor(900);
}

async function save(page) {
    const [download] = await Promise.all([page.waitForEvent("download"),
                                          page.click("#save-recording")]);
    return readFile(await download.path(), "utf8");
}

test("a shared play is watched from its link to the same frame, and replays the same", async () => {
    const {page, messages} = await startPlay(browser, server.url);
    await playSomeSeconds(page);
    const shown = await canvasRgb(page);
    const panel = await page.textContent("#announcement");
    const shared = await share(page);
    assert.equal(shared.title, "Lapkor");
    assert.match(shared.text, /^Lapkor: skóre -?\d+, level \d+$/);
    assert.ok(shared.url.startsWith(`${server.url}#L1.`), shared.url);
    assert.match(shared.url.slice(shared.url.indexOf("#") + 1), /^L1\.[A-Za-z0-9_-]+$/);
    const recording = await save(page);
    assert.deepEqual(messages, []);
    await page.close();

    // In another browser, with a profile of its own: no start-up box, the play watched.
    const fresh = await launchChromium();
    try {
        const {page: watching, messages: said} = await openAt(fresh.context, shared.url);
        await watching.waitForSelector("#watch-controls:not([hidden])");
        assert.equal(await watching.isHidden("#save-recording"), true);
        assert.equal(await watching.isHidden("#share-recording"), true);
        for (let i = 0; i < 4; ++i) {
            await watching.keyboard.press("+");
        }
        await watching.clock.runFor(2000);
        assert.match(await watching.textContent("#watch-status"), /^Konec záznamu/);
        assert.ok((await canvasRgb(watching)).rgb.equals(shown.rgb),
                  "the link's play ends elsewhere than the play");
        assert.equal(await watching.textContent("#announcement"), panel);
        // "Konec" ends the watching in a play of one's own, the link gone from the address.
        await watching.click("#watch-stop");
        await watching.waitForSelector("#box[open]");
        assert.equal(await watching.evaluate(() => location.hash), "");
        assert.equal(watching.url(), server.url);
        assert.deepEqual(said, []);
    } finally {
        await fresh.close();
    }

    // The desktop's replay of the link dumps the scene its saved recording does.
    const dumped = (args, input = "") =>
        execFileSync(replayTool, args, {input, encoding: "utf8", maxBuffer: 64 << 20});
    assert.equal(dumped(["--link", shared.url]), dumped([], recording + "dump\n"));
});

test("without the browser's sharing the link is copied, else shown to be copied", async () => {
    const {page, messages} = await startPlay(browser, server.url);
    await playSomeSeconds(page);
    await page.evaluate(() => {
        Object.defineProperty(navigator, "share", {value: undefined, configurable: true});
        Object.defineProperty(navigator, "clipboard", {configurable: true, value: {
            writeText: async (text) => { window.lapkorCopied = text; },
        }});
    });
    await page.click("#share-recording");
    await page.waitForSelector("#recording-notice:not([hidden])");
    assert.equal(await page.textContent("#recording-notice"), "Odkaz je zkopírován do schránky.");
    assert.equal(await page.isHidden("#recording-problem"), true);
    // Said politely, and gone by itself a few seconds later.
    assert.equal(await page.getAttribute("#recording-notice", "role"), "status");
    await page.clock.runFor(10_000);
    await page.waitForSelector("#recording-notice", {state: "hidden"});
    const copied = await page.evaluate(() => window.lapkorCopied);
    assert.ok(copied.startsWith(`${server.url}#L1.`), copied);
    assert.equal(await page.isHidden("#share-link"), true);

    // Copying refused too: the link is in a field, selected.
    await page.evaluate(() => {
        navigator.clipboard.writeText = async () => { throw new DOMException("no", "NotAllowedError"); };
    });
    await page.keyboard.type("6");
    await page.click("#share-recording");
    await page.waitForSelector("#share-link:not([hidden])");
    const field = await page.inputValue("#share-link");
    assert.ok(field.startsWith(`${server.url}#L1.`) && field.length > copied.length, field);
    assert.equal(await page.textContent("#recording-notice"),
                 "Odkaz na záznam hry si zkopírujte z pole vedle.");
    assert.equal(await page.evaluate(() => document.activeElement.id), "share-link");
    assert.deepEqual(messages, []);
    await page.close();
});

test("a bad link is refused in Czech, and the page plays as if opened plainly", async () => {
    const {page: player} = await startPlay(browser, server.url);
    await player.clock.runFor(3000);
    const good = new URL((await share(player)).url).hash.slice(1);
    await player.close();
    const middle = Math.floor(good.length / 2);
    const damaged = "Odkaz na záznam je poškozený: je useknutý nebo změněný.";
    const cases = [
        // Cut: its last character's spare bits, or else its checksum, give it away.
        {link: good.slice(0, -4), said: damaged, detail: /checksum|base64/},
        {link: good.slice(0, middle) + (good[middle] === "A" ? "B" : "A") + good.slice(middle + 1),
         said: damaged, detail: /checksum/},
        {link: "L1.<img src=x onerror=alert(1)>", said: damaged, detail: /base64/},
        {link: "L2." + good.slice(3), said: "Odkaz na záznam je z novější verze hry, tato ho přehrát neumí.",
         detail: /later form/},
        // Its length field claims 2^40 bytes, its checksum right.
        {link: "L1.gICAgIAgAAAAAAAAAMEeUvI", said: "Odkaz na záznam je na záznam hry příliš dlouhý.",
         detail: /1099511627776 bytes/},
        {link: "nahoru", said: "Odkaz neobsahuje záznam hry.", detail: /does not start with 'L1.'/},
    ];
    for (const {link, said, detail} of cases) {
        const {page, messages} = await openAt(browser.context, `${server.url}#${link}`);
        await page.waitForSelector("#box[open]");
        await page.clock.pauseAt(60_000);
        await page.keyboard.press("Enter");
        await waitForPlayStarted(page);
        assert.equal(await page.textContent("#recording-problem"), said, link);
        assert.match(await page.getAttribute("#recording-problem", "title"), detail, link);
        assert.equal(await page.locator("#recording-problem img").count(), 0);
        assert.equal(await page.isHidden("#watch-controls"), true);
        // A play of one's own, its keys recorded.
        await page.keyboard.type("4");
        await page.clock.runFor(300);
        assert.ok((await save(page)).includes("\nkey 52\n"), link);
        assert.deepEqual(messages, [], link);
        await page.close();
    }
});

// A whole play steered under every drop to "WELL DONE", some minutes long, fits a link that a
// chat or a bug report takes: under 4,000 characters; and watched from it, it ends on the same
// frame.
test("a play to WELL DONE shares in a link under 4,000 characters", async (t) => {
    const {page, messages} = await startPlay(browser, server.url);
    const banner = [112, 160, 201, 41];
    const taken = await play(page, async () => await redIn(page, banner) > 0, true, 240_000);
    assert.ok(taken < 240_000, "no WELL DONE");
    const shown = await canvasRgb(page);
    const {url, text} = await share(page);
    const recording = await save(page);
    const fragment = url.slice(url.indexOf("#") + 1);
    t.diagnostic(`${Math.round(taken / 1000)} s to WELL DONE: a recording of ${recording.length} ` +
                 `bytes, a link of ${fragment.length} characters; shared as "${text}"`);
    assert.ok(fragment.length < 4000, `${fragment.length} characters`);
    assert.match(text, /^Lapkor: skóre \d+, level 6$/);
    await page.close();

    const {page: watching, messages: said} = await openAt(browser.context, url);
    await watching.waitForSelector("#watch-controls:not([hidden])");
    for (let i = 0; i < 4; ++i) {
        await watching.keyboard.press("+");
    }
    await watching.clock.runFor(Math.ceil(taken / 16) + 2000);
    assert.match(await watching.textContent("#watch-status"), /^Konec záznamu/);
    assert.ok((await canvasRgb(watching)).rgb.equals(shown.rgb), "the watched end differs");
    assert.deepEqual([...messages, ...said], []);
    await watching.close();
});

// Some three minutes of play to "WELL DONE", the player catching for six seconds and letting
// drops go for three, over and over, after a start of catching that keeps the score above zero: every step,
// key and draw of them in the link, and the end watched from it the play's.
test("a play of minutes to WELL DONE shares in a link under 4,000 characters", async (t) => {
    const {page, messages} = await startPlay(browser, server.url);
    const banner = [112, 160, 201, 41];
    const wellDone = async () => await redIn(page, banner) > 0;
    let taken = await play(page, wellDone, true, 12_000);
    while (taken < 300_000 && !await wellDone()) {
        taken += await play(page, wellDone, false, 3_000);
        taken += await play(page, wellDone, true, 6_000);
    }
    assert.ok(await wellDone(), "no WELL DONE");
    const shown = await canvasRgb(page);
    const {url} = await share(page);
    const recording = await save(page);
    const fragment = url.slice(url.indexOf("#") + 1);
    t.diagnostic(`${Math.round(taken / 1000)} s of play to WELL DONE: a recording of ` +
                 `${recording.length} bytes, ` +
                 `${recording.split("\n").filter((line) => line.startsWith("key")).length} keys, ` +
                 `a link of ${fragment.length} characters`);
    assert.ok(fragment.length < 4000, `${fragment.length} characters`);
    await page.close();

    const {page: watching, messages: said} = await openAt(browser.context, url);
    await watching.waitForSelector("#watch-controls:not([hidden])");
    for (let i = 0; i < 4; ++i) {
        await watching.keyboard.press("+");
    }
    await watching.clock.runFor(Math.ceil(taken / 16) + 2000);
    assert.match(await watching.textContent("#watch-status"), /^Konec záznamu/);
    assert.ok((await canvasRgb(watching)).rgb.equals(shown.rgb), "the watched end differs");
    assert.deepEqual([...messages, ...said], []);
    await watching.close();
});

// A link pasted into the address of the open page: watched as if opened with it, but a play
// under way is left only when the player agrees (asked with the play standing still); a damaged
// link is refused in Czech and what is shown goes on; at the box the page opens with it anew.
// The question comes from the browser (a dialog Playwright answers).
test("a link the open page is sent to is watched, a play under way left only when agreed", async () => {
    const {page: player} = await startPlay(browser, server.url);
    await playSomeSeconds(player);
    const link = new URL((await share(player)).url).hash.slice(1);
    await player.close();

    const {page, messages} = await startPlay(browser, server.url);
    await page.keyboard.type("44");
    const asked = [];
    const answer = (accept) => page.once("dialog", async (dialog) => {
        asked.push(dialog.message());
        await (accept ? dialog.accept() : dialog.dismiss());
    });
    const sendTo = (fragment) => page.evaluate((hash) => { location.hash = hash; }, fragment);

    // Damaged: said, the play goes on, nothing asked.
    await sendTo(link.slice(0, -4));
    await page.waitForSelector("#recording-problem:not([hidden])");
    assert.equal(await page.textContent("#recording-problem"),
                 "Odkaz na záznam je poškozený: je useknutý nebo změněný.");
    assert.equal(await page.isHidden("#watch-controls"), true);
    assert.deepEqual(asked, []);

    // Declined: the play goes on, its own again, the link gone from the address.
    answer(false);
    await sendTo(link);
    await page.waitForFunction(() => location.hash === "");
    assert.match(asked[0], /^Přehrát záznam z odkazu\? .*„Uložit záznam“\.$/);
    assert.equal(await page.isHidden("#watch-controls"), true);
    assert.equal(await page.isHidden("#recording-problem"), true);
    await page.keyboard.type("6");
    await page.clock.runFor(300);
    assert.match(await save(page), /\nkey 52\n(.*\n)*key 52\n(.*\n)*key 54\n/);

    // Agreed: the link is watched.
    answer(true);
    await sendTo(link);
    await page.waitForSelector("#watch-controls:not([hidden])");
    assert.equal(asked.length, 2);
    assert.equal(await page.isHidden("#save-recording"), true);

    // At the box, where nothing has been played: opened with it anew, nothing asked.
    await page.keyboard.press("Escape");
    await page.waitForSelector("#box[open]");
    assert.equal(await page.evaluate(() => location.hash), "");
    await sendTo(link);
    await page.waitForSelector("#watch-controls:not([hidden])");
    assert.equal(await page.isVisible("#box"), false);
    assert.equal(asked.length, 2);
    assert.deepEqual(messages, []);
    await page.close();
});
