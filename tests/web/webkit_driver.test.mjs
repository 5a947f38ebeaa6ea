// What the WebKit driver (engines/webkit.mjs) builds itself where WebKitGTK's automation has
// nothing: the profile of each launch, the window sized to the viewport asked for, the pages in
// windows of their own, and the messages collected by a script in the page.
import {test, before, after} from "node:test";
import assert from "node:assert/strict";
import {mkdtemp, readdir, rm} from "node:fs/promises";
import {tmpdir} from "node:os";
import path from "node:path";
import {serveSite} from "./support/harness.mjs";
import webkit from "./engines/webkit.mjs";

const missing = webkit.missing() ?? false;

let server;
before(async () => {
    server = await serveSite();
});
after(async () => {
    await server?.close();
});

test("each launch has a profile of its own in the temporary folder, and close removes it",
     {skip: missing}, async () => {
    const folder = await mkdtemp(path.join(tmpdir(), "lapkor-webkit-profiles-"));
    const previous = process.env.TMPDIR;
    process.env.TMPDIR = folder;
    try {
        const first = await webkit.launch();
        const second = await webkit.launch();
        assert.equal((await readdir(folder)).length, 2);
        const page = await first.open(server.url);
        await page.evaluate(() => localStorage.setItem("seen", "yes"));
        const other = await second.open(server.url);
        assert.equal(await other.evaluate(() => localStorage.getItem("seen")), null);
        await first.close();
        await second.close();
        assert.deepEqual(await readdir(folder), []);
    } finally {
        if (previous === undefined) {
            delete process.env.TMPDIR;
        } else {
            process.env.TMPDIR = previous;
        }
        await rm(folder, {recursive: true, force: true});
    }
});

// MiniBrowser's toolbar keeps its window at least 447 px wide: no narrower viewport is asked.
for (const {ratio, width, height} of [{ratio: 1, width: 1280, height: 800},
                                      {ratio: 2, width: 600, height: 700}]) {
    test(`at ratio ${ratio} the viewport is ${width} × ${height}, in every window`, {skip: missing},
         async () => {
        const browser = await webkit.launch({ratio, width, height});
        try {
            for (const page of [await browser.open(server.url), await browser.open(server.url)]) {
                assert.deepEqual(await page.evaluate(() => [innerWidth, innerHeight, devicePixelRatio]),
                                 [width, height, ratio]);
            }
        } finally {
            await browser.close();
        }
    });
}

test("pages open at once each take their own commands; closing them all leaves the browser",
     {skip: missing}, async () => {
    const browser = await webkit.launch();
    try {
        const first = await browser.open(`${server.url}#first`);
        const second = await browser.open(`${server.url}#second`);
        const hash = (page) => page.evaluate(() => location.hash);
        assert.deepEqual(await Promise.all([hash(first), hash(second), hash(first)]),
                         ["#first", "#second", "#first"]);
        await first.close();
        assert.equal(await hash(second), "#second");
        await second.close();
        const third = await browser.open(`${server.url}#third`);
        assert.equal(await hash(third), "#third");
        await third.close();
    } finally {
        await browser.close();
    }
});

test("the keys reach the page by their names, held and let go apart", {skip: missing}, async () => {
    const browser = await webkit.launch();
    try {
        const page = await browser.open(server.url);
        await page.evaluate(() => {
            globalThis.typed = [];
            for (const type of ["keydown", "keyup"]) {
                addEventListener(type, (event) => globalThis.typed.push(`${type} ${event.key}`), true);
            }
        });
        await page.press("Escape");
        await page.keyDown("6");
        await page.keyUp("6");
        await page.press("p");
        assert.deepEqual(await page.evaluate(() => globalThis.typed),
                         ["keydown Escape", "keyup Escape", "keydown 6", "keyup 6", "keydown p", "keyup p"]);
        await page.close();
    } finally {
        await browser.close();
    }
});

test("console errors and warnings, uncaught errors and failed loads are the page's messages, " +
     "each page its own, and they outlive a reload", {skip: missing}, async () => {
    const browser = await webkit.launch();
    try {
        const page = await browser.open(server.url);
        const quiet = await browser.open(server.url);
        await page.evaluate(() => {
            console.error("an error", 1);
            console.warn("a warning");
            console.log("only said");
        });
        await page.evaluate(() => new Promise((resolve) => {
            const image = document.createElement("img");
            image.onerror = resolve;
            image.src = "missing.png";
            document.body.append(image);
            setTimeout(() => { throw new Error("thrown later"); }, 0);
            Promise.reject(new Error("not caught"));
        }));
        await page.waitFor(() => true);
        await page.reload();
        await page.evaluate(() => console.error("after the reload"));
        // The page's events come in an order of their own.
        assert.deepEqual([...page.messages].sort(), [
            "error: after the reload", "error: an error 1", `failed: ${server.url}missing.png`,
            "page error: not caught", "page error: thrown later", "warning: a warning",
        ]);
        assert.equal(await quiet.evaluate(() => 1), 1);
        assert.deepEqual(quiet.messages, []);
    } finally {
        await browser.close();
    }
});
