// Recordings on the page: a play recorded on the page and saved replays on the desktop to the
// scene the page showed, and watched on the page at 16 x ends on the very same frame; a pause
// while watching shows the file cut at the line it names; a bad file is refused with its line
// and the play goes on.
import {test, before, after} from "node:test";
import assert from "node:assert/strict";
import {readFile} from "node:fs/promises";
import {serveSite, launchChromium} from "./support/harness.mjs";
import {desktopRender, canvasRgb, differences} from "./support/desktop.mjs";
import {startPlay} from "./support/stopped_clock.mjs";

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

// Keys over some seconds of the play, with a pause among them, while drops are made and fall.
async function playSomeSeconds(page) {
    for (const key of ["4", "4", "6", "p", "o", "6", "6", "6", "4", "x", "6", "4"]) {
        await page.clock.runFor(640);
        await page.keyboard.type(key);
    }
    await page.clock.runFor(900);
}

async function save(page) {
    const [download] = await Promise.all([page.waitForEvent("download"),
                                          page.click("#save-recording")]);
    return {name: download.suggestedFilename(), text: await readFile(await download.path(), "utf8")};
}

// Opens the file through the page's file picker; `text` is a string or the bytes.
async function open(page, name, text) {
    await page.setInputFiles("#recording-file", {name, mimeType: "text/plain", buffer: Buffer.from(text)});
}

const lines = (text) => text.split("\n").slice(0, -1);

test("a play saved on the page replays on the desktop and is watched to the same frame", async () => {
    const {page, messages} = await startPlay(browser, server.url);
    await playSomeSeconds(page);
    const shown = await canvasRgb(page);
    const recording = await save(page);
    assert.match(recording.name, /^lapkor-\d{8}-\d{6}\.txt$/);
    assert.ok(recording.text.startsWith("# "), recording.text.slice(0, 40));
    for (const line of ["load", "key 52", "key 112", "key 111", "timer1", "timer2"]) {
        assert.ok(lines(recording.text).includes(line), line);
    }
    assert.deepEqual(differences(shown, desktopRender(lines(recording.text), 1)), []);

    // Watched at 16 x: the keys of the game do nothing meanwhile, and the end is the play's.
    await open(page, recording.name, recording.text);
    await page.waitForSelector("#watch-controls:not([hidden])");
    assert.equal(await page.isHidden("#save-recording"), true);
    for (let i = 0; i < 4; ++i) {
        await page.keyboard.press("+");
    }
    assert.equal(await page.textContent("#watch-speed"), "16×");
    await page.keyboard.type("4444");
    await page.clock.runFor(1000);
    assert.match(await page.textContent("#watch-status"), /^Konec záznamu/);
    assert.ok((await canvasRgb(page)).rgb.equals(shown.rgb), "the watched end differs from the play's");
    assert.deepEqual(messages, []);
    await page.close();
});

test("a pause while watching shows the file cut at the line it names, and holds", async () => {
    const {page, messages} = await startPlay(browser, server.url);
    await playSomeSeconds(page);
    const recording = await save(page);

    await open(page, recording.name, recording.text);
    await page.waitForSelector("#watch-controls:not([hidden])");
    await page.clock.runFor(3000);
    await page.click("#watch-pause");
    const status = await page.textContent("#watch-status");
    const line = Number(/^Pozastaveno na řádku (\d+)$/.exec(status)?.[1]);
    assert.ok(line > 10 && line < lines(recording.text).length, status);
    assert.equal(await page.textContent("#watch-pause"), "Pokračovat");
    const paused = await canvasRgb(page);
    assert.deepEqual(differences(paused, desktopRender(lines(recording.text).slice(0, line), 1)), []);

    await page.clock.runFor(5000);
    assert.ok((await canvasRgb(page)).rgb.equals(paused.rgb), "a pixel changed while paused");
    // The on-screen controls, for a touch screen, go on as the keys do.
    await page.click("#watch-pause");
    for (let i = 0; i < 4; ++i) {
        await page.click("#watch-faster");
    }
    await page.click("#watch-slower");
    assert.equal(await page.textContent("#watch-speed"), "8×");
    await page.clock.runFor(2000);
    assert.match(await page.textContent("#watch-status"), /^Konec záznamu/);
    assert.deepEqual(messages, []);
    await page.close();
});

test("a file that is no recording is refused with its line, and the play goes on", async () => {
    const {page, messages} = await startPlay(browser, server.url);
    const cases = [
        {text: "# 0 ms\nload\n# 130 ms\nrandom 2\ntimer1\n",
         said: "Soubor „bad.txt“ nejde přehrát: chyba na řádku 4.",
         detail: "random number '2' is not in [0, 1)"},
        {text: "", said: "Soubor „bad.txt“ není záznam hry.", detail: "not a recording: it has no 'load'"},
        // What is no text at all is no recording, whatever its first line.
        {text: Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a]), said: "Soubor „bad.txt“ není záznam hry.",
         detail: "not a recording: not text (not UTF-8 at byte 1)"},
        {text: "# 0 ms\nload\0\n", said: "Soubor „bad.txt“ není záznam hry.",
         detail: "not a recording: not text (a NUL byte at byte 12)"},
        {text: Buffer.concat([Buffer.from("# 0 ms\nload\n# 130 ms\ntimer1\n"), Buffer.from([0xc3, 0x28, 0x0a])]),
         said: "Soubor „bad.txt“ není záznam hry.", detail: "not a recording: not text (not UTF-8 at byte 29)"},
        {text: Buffer.from([0xed, 0xa0, 0x80, 0x0a]), said: "Soubor „bad.txt“ není záznam hry.",
         detail: "not a recording: not text (not UTF-8 at byte 1)"},
        // Czech text is text: its line is wrong.
        {text: "# 0 ms\nload\nžluťoučký kůň\n", said: "Soubor „bad.txt“ nejde přehrát: chyba na řádku 3.",
         detail: "unknown command 'žluťoučký'"},
    ];
    for (const {text, said, detail} of cases) {
        await open(page, "bad.txt", text);
        await page.waitForSelector("#recording-problem:not([hidden])");
        assert.equal(await page.textContent("#recording-problem"), said);
        assert.equal(await page.getAttribute("#recording-problem", "title"), detail);
    }
    assert.equal(await page.isHidden("#watch-controls"), true);
    // The play is the same play: its keys still act, and its recording holds them.
    await page.keyboard.type("44");
    await page.clock.runFor(300);
    const recording = await save(page);
    assert.deepEqual(lines(recording.text).filter((line) => line.startsWith("key")), ["key 52", "key 52"]);
    assert.deepEqual(differences(await canvasRgb(page), desktopRender(lines(recording.text), 1)), []);
    assert.deepEqual(messages, []);
    await page.close();
});

test("a recording dropped on the page is watched, and Escape starts a new play", async () => {
    const {page, messages} = await startPlay(browser, server.url);
    await playSomeSeconds(page);
    const recording = await save(page);
    await page.evaluate((text) => {
        const files = new DataTransfer();
        files.items.add(new File([text], "dropped.txt", {type: "text/plain"}));
        document.getElementById("lapkor").dispatchEvent(
            new DragEvent("drop", {dataTransfer: files, bubbles: true, cancelable: true}));
    }, recording.text);
    await page.waitForSelector("#watch-controls:not([hidden])");
    await page.clock.runFor(2000);
    assert.equal(await page.textContent("#watch-status"), "Přehrává se záznam");
    await Promise.all([page.waitForEvent("load"), page.keyboard.press("Escape")]);
    await page.waitForSelector("#box[open]");
    assert.equal(await page.isHidden("#watch-controls"), true);
    assert.deepEqual(messages, []);
    await page.close();
});

test("the play stands still while the file chooser is open, and goes on when it closes unchosen", async () => {
    const {page, messages} = await startPlay(browser, server.url);
    await page.clock.runFor(2500);
    for (const close of [
        // The chooser says it was cancelled; or, where it does not, the window has the focus back.
        () => page.dispatchEvent("#recording-file", "cancel"),
        () => page.evaluate(() => dispatchEvent(new FocusEvent("focus"))),
    ]) {
        const [chooser] = await Promise.all([page.waitForEvent("filechooser"), page.click("#watch-recording")]);
        assert.ok(chooser.isMultiple() === false);
        const before = await canvasRgb(page);
        await page.clock.runFor(5000);
        assert.ok((await canvasRgb(page)).rgb.equals(before.rgb), "a tick ran while choosing");
        await close();
        await page.clock.runFor(1000);
        assert.ok(!(await canvasRgb(page)).rgb.equals(before.rgb), "the play stood still after the chooser");
    }
    // A file chosen is watched.
    const recording = await save(page);
    const [chooser] = await Promise.all([page.waitForEvent("filechooser"), page.click("#watch-recording")]);
    await page.clock.runFor(3000);
    await chooser.setFiles({name: "r.txt", mimeType: "text/plain", buffer: Buffer.from(recording.text)});
    await page.waitForSelector("#watch-controls:not([hidden])");
    assert.deepEqual(messages, []);
    await page.close();
});

test("at the end of a recording only what still acts is enabled", async () => {
    const {page, messages} = await startPlay(browser, server.url);
    await playSomeSeconds(page);
    const recording = await save(page);
    await open(page, recording.name, recording.text);
    await page.waitForSelector("#watch-controls:not([hidden])");
    const enabled = () => page.evaluate(() => Object.fromEntries(
        [...document.querySelectorAll("#watch-controls button")].map((button) => [button.id, !button.disabled])));
    assert.deepEqual(await enabled(), {"watch-slower": true, "watch-faster": true, "watch-pause": true,
                                       "watch-stop": true});
    await page.clock.runFor(20_000);
    assert.match(await page.textContent("#watch-status"), /^Konec záznamu/);
    assert.deepEqual(await enabled(), {"watch-slower": false, "watch-faster": false, "watch-pause": false,
                                       "watch-stop": true});
    await Promise.all([page.waitForEvent("load"), page.click("#watch-stop")]);
    await page.waitForSelector("#box[open]");
    assert.deepEqual(messages, []);
    await page.close();
});

test("after OK of a message the focus is on the game, not on the page's body", async () => {
    for (const close of [(page) => page.keyboard.press("Enter"), (page) => page.click("#box-ok"),
                         (page) => page.keyboard.press("Escape")]) {
        const page = await browser.context.newPage();
        await page.goto(server.url);
        await page.waitForSelector("#box[open]");
        await close(page);
        // The focus moves as the box shuts, so that a key typed at once reaches the game too.
        await page.waitForFunction(() => !document.getElementById("box").open);
        assert.equal(await page.evaluate(() => document.activeElement.id), "lapkor", close.toString());
        // The keys still reach the game.
        await page.keyboard.press("p");
        await page.waitForFunction(() => document.getElementById("announcement").textContent === "PAUZA");
        await page.close();
    }
});
