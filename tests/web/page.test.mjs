// The page in real headless Chromium: the start-up box, the start of the play, the keys and the
// touch buttons, and nothing on the console or towards any other origin.
import {test, before, after} from "node:test";
import assert from "node:assert/strict";
import {createHash} from "node:crypto";
import {readFile} from "node:fs/promises";
import path from "node:path";
import {site, serveSite, launchChromium, waitForPlayStarted} from "./support/harness.mjs";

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

// The window's light blue back colour after the start-up, as the canvas shows it.
const lightBlue = [183, 216, 241];

// A page of the game with every console message and page error collected.
async function openGame() {
    const page = await browser.context.newPage();
    const messages = [];
    page.on("console", (message) => messages.push(`${message.type()}: ${message.text()}`));
    page.on("pageerror", (error) => messages.push(`page error: ${error.message}`));
    page.on("requestfailed", (request) => messages.push(`failed: ${request.url()}`));
    await page.goto(server.url);
    await page.waitForSelector("#box[open]");
    return {page, messages};
}

// The canvas's pixels within a rectangle of CSS pixels, as [r, g, b] rows.
async function pixels(page, x, y, width, height) {
    return page.evaluate(({x, y, width, height}) => {
        const canvas = document.getElementById("lapkor");
        const ratio = canvas.drawingSurface.width / canvas.clientWidth;
        const data = canvas.drawingSurface.getContext("2d").getImageData(
            Math.round(x * ratio), Math.round(y * ratio), Math.round(width * ratio),
            Math.round(height * ratio)).data;
        const colours = new Set();
        for (let i = 0; i < data.length; i += 4) {
            colours.add(`${data[i]},${data[i + 1]},${data[i + 2]}`);
        }
        return [...colours];
    }, {x, y, width, height});
}

test("the start-up box comes first, with its title, icon, prompt and the focus on OK", async () => {
    const {page, messages} = await openGame();
    assert.equal(await page.textContent("#box-title"), "Ovládání hry");
    assert.equal(await page.textContent("#box-prompt"),
                 "Úkolem hry je chytat padající pulitry. Numerická klávesnice : 4 - DOLEVA, 6 - DOPRAVA");
    assert.equal(await page.evaluate(() => document.activeElement.id), "box-ok");
    assert.ok(await page.evaluate(() => {
        const icon = document.querySelector("#box-body img");
        return icon.complete && icon.naturalWidth > 0;
    }));
    assert.deepEqual(messages, []);
    await page.close();
});

for (const closing of ["Enter", "click"]) {
    test(`no drop is made behind the box; ${closing} closes it and the play starts`, async () => {
        const {page, messages} = await openGame();
        // Long enough for two drops and twenty steps, had the timers run behind the box.
        await page.waitForTimeout(2300);
        await page.keyboard.type("44");  // not for the game yet
        if (closing === "Enter") {
            await page.keyboard.press("Enter");
        } else {
            await page.click("#box-ok");
        }
        await waitForPlayStarted(page);
        // The play field right of the left border line, above the catcher: nothing but the
        // back colour.
        assert.deepEqual(await pixels(page, 17, 0, 406, 410), [lightBlue.join(",")]);
        assert.deepEqual(messages, []);
        await page.close();
    });
}

test("the site asks for its own files only, all of them from its subfolder", async () => {
    const {page, messages} = await openGame();
    const asked = [];
    page.on("request", (request) => asked.push(request.url()));
    await page.keyboard.press("Enter");
    await page.keyboard.type("4646p o");
    await page.waitForTimeout(1200);
    for (const url of asked) {
        assert.ok(url.startsWith(server.url), url);
    }
    assert.ok(server.requests.every((url) => url.startsWith("/games/lapkor/")), server.requests);
    assert.deepEqual(messages, []);
    await page.close();
});

test("a flood of keys of every kind raises no error and leaves the page responsive", async () => {
    const {page, messages} = await openGame();
    await page.keyboard.press("Enter");
    const keys = ["4", "6", "p", "o", "P", "O", "x", " ", "Tab", "ArrowLeft", "Escape"];
    for (let i = 0; i < 600; ++i) {
        await page.keyboard.press(keys[i % keys.length]);
    }
    await page.keyboard.insertText("ěščř€😀");
    await page.keyboard.down("6");
    for (let i = 0; i < 50; ++i) {
        await page.keyboard.down("6");  // auto-repeat
    }
    await page.keyboard.up("6");
    assert.equal(await page.evaluate(() => 1 + 1), 2);
    assert.deepEqual(messages, []);
    await page.close();
});

test("keys the game does not use keep their browser action; its own keys do not", async () => {
    const {page} = await openGame();
    await page.keyboard.press("Enter");
    await waitForPlayStarted(page);
    const prevented = await page.evaluate(() => {
        const result = {};
        for (const key of ["4", "6", "p", "o", "x", "P", " ", "Tab", "F5"]) {
            const event = new KeyboardEvent("keydown", {key, cancelable: true, bubbles: true});
            document.body.dispatchEvent(event);
            result[key] = event.defaultPrevented;
        }
        const shortcut = new KeyboardEvent("keydown",
                                           {key: "p", ctrlKey: true, cancelable: true, bubbles: true});
        document.body.dispatchEvent(shortcut);
        result["Ctrl+p"] = shortcut.defaultPrevented;
        return result;
    });
    assert.deepEqual(prevented, {"4": true, "6": true, "p": true, "o": true, "x": false, "P": false,
                                 " ": false, "Tab": false, "F5": false, "Ctrl+p": false});
    await page.close();
});

test("the touch buttons are shown on a touch screen only, and a tap types without the focus", async () => {
    const plain = await openGame();
    assert.equal(await plain.page.isVisible(".touch-key"), false);
    await plain.page.close();

    const phone = await launchChromium({hasTouch: true});
    const page = await phone.context.newPage();
    const messages = [];
    page.on("pageerror", (error) => messages.push(error.message));
    page.on("console", (message) => messages.push(message.text()));
    await page.goto(server.url);
    await page.waitForSelector("#box[open]");
    await page.keyboard.press("Enter");
    await page.waitForSelector(".touch-key", {state: "visible"});
    for (const key of ["4", "6", "p", "o"]) {
        await page.tap(`.touch-key[data-key="${key}"]`);
        assert.notEqual(await page.evaluate(() => document.activeElement.tagName), "BUTTON");
    }
    assert.deepEqual(messages, []);
    await phone.close();
});

test("the canvas's one context is the module's, opaque, on an OffscreenCanvas it shows, and each file of the start is asked for once", async () => {
    // A browser of its own, with nothing of the earlier tests in its cache.
    const fresh = await launchChromium();
    const before = server.requests.length;
    const page = await fresh.context.newPage();
    const messages = [];
    page.on("console", (message) => messages.push(`${message.type()}: ${message.text()}`));
    page.on("pageerror", (error) => messages.push(`page error: ${error.message}`));
    await page.goto(server.url);
    await page.waitForSelector("#box[open]");
    const attributes = await page.evaluate(() => document.getElementById("lapkor").drawingSurface.getContext("2d").getContextAttributes());
    assert.equal(attributes.alpha, false);
    // Its frames go to the compositor without the page's lifecycle, which costs Chromium as
    // much again for every step.
    assert.ok(await page.evaluate(() => document.getElementById("lapkor").drawingSurface instanceof OffscreenCanvas));
    // What the head announces is what the script then uses, not fetched a second time (until
    // the offline worker's install, which asks for every file again), and the rest of what the
    // first frame needs comes inside the page.
    const all = server.requests.slice(before).map((url) => url.slice(url.lastIndexOf("/") + 1));
    const asked = all.includes("sw.js") ? all.slice(0, all.indexOf("sw.js")) : all;
    assert.equal(asked.filter((name) => name === "lapkor.wasm").length, 1, `lapkor.wasm in ${asked}`);
    assert.ok(asked.every((name) => !/\.(js|css|woff2)$/.test(name)), `${asked}`);
    // A preload the page does not use is said on the console after a few seconds.
    await page.waitForTimeout(3500);
    assert.deepEqual(messages, []);
    await fresh.close();
});

// The build puts the page's one script and one style sheet inside it; the policy allows each by
// its digest, and no other inline script or style, and the server's copy of it is the page's.
test("the page's policy allows its one inline script and style by their digests alone", async () => {
    const html = await readFile(path.join(site, "index.html"), "utf8");
    const policy = html.match(/http-equiv="Content-Security-Policy"\s+content="([^"]*)"/)[1];
    assert.equal(await readFile(path.join(site, "../policy.txt"), "utf8"), `${policy}\n`);
    const sources = Object.fromEntries(policy.split(/\s*;\s*/).map((part) => {
        const [name, ...values] = part.split(/\s+/);
        return [name, values];
    }));
    for (const [element, directive] of [["script", "script-src"], ["style", "style-src"]]) {
        const inside = [...html.matchAll(new RegExp(`<${element}\\b([^>]*)>(.*?)</${element}>`, "gs"))];
        assert.deepEqual(inside.map((found) => found[1]), [""], element);
        const digest = `'sha256-${createHash("sha256").update(inside[0][2]).digest("base64")}'`;
        assert.deepEqual(sources[directive].filter((value) => value.startsWith("'sha")), [digest], directive);
        assert.ok(!sources[directive].some((value) => /unsafe-inline|unsafe-hashes/.test(value)), directive);
    }
    assert.ok(!/<link rel="stylesheet"/.test(html));
});

test("a browser without WebAssembly gets a clear message instead of the game", async () => {
    const page = await browser.context.newPage();
    await page.addInitScript(() => delete globalThis.WebAssembly);
    await page.goto(server.url);
    const note = page.locator("#unsupported");
    await note.waitFor({state: "visible"});
    assert.match(await note.textContent(), /WebAssembly/);
    assert.equal(await page.isVisible("#lapkor"), false);
    await page.close();
});

test("opened from disk, the page says that a web server must serve it, and how", async () => {
    const page = await browser.context.newPage();
    await page.goto(`file://${site}/index.html`);
    const note = page.locator("#unsupported");
    await note.waitFor({state: "visible"});
    assert.match(await note.textContent(), /webového serveru.*tools\/web\.sh/);
    assert.equal(await page.isVisible("#lapkor"), false);
    await page.close();
});
