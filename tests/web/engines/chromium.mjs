// Debian's Chromium through playwright-core, as every other page test drives it, to the engine
// interface the cases of engines.test.mjs run on.
import {execFileSync} from "node:child_process";
import {readFile} from "node:fs/promises";
import {launchChromium} from "../support/harness.mjs";
import {pollUntil} from "./polling.mjs";

function missing() {
    try {
        execFileSync("sh", ["-c", "command -v chromium"], {stdio: "ignore"});
        return null;
    } catch {
        return "chromium is not installed";
    }
}

// Chromium's touch points through its DevTools protocol: every event names all the points
// still down, as a touch screen reports them.
function touchScreen(page) {
    const session = page.context().newCDPSession(page);
    const points = new Map();
    const send = async (type) => (await session).send("Input.dispatchTouchEvent", {
        type, touchPoints: [...points].map(([id, {x, y}]) => ({id, x, y})),
    });
    return {
        down: (id, x, y) => { points.set(id, {x, y}); return send("touchStart"); },
        move: (id, x, y) => { points.set(id, {x, y}); return send("touchMove"); },
        up: (id) => { points.delete(id); return send("touchEnd"); },
    };
}

function wrap(page, touch) {
    const messages = [];
    page.on("console", (message) => ["error", "warning"].includes(message.type()) &&
                                    messages.push(`${message.type()}: ${message.text()}`));
    page.on("pageerror", (error) => messages.push(`page error: ${error.message}`));
    return {
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        waitFor: (fn, arg, options) => pollUntil((fn, arg) => page.evaluate(fn, arg), fn, arg, options),
        press: (key) => page.keyboard.press(key),
        keyDown: (key) => page.keyboard.down(key),
        keyUp: (key) => page.keyboard.up(key),
        click: (selector) => page.click(selector),
        setInputFile: (selector, file) => page.setInputFiles(selector, file),
        download: async (selector) => {
            const [download] = await Promise.all([page.waitForEvent("download"), page.click(selector)]);
            return {name: download.suggestedFilename(), text: await readFile(await download.path(), "utf8")};
        },
        touch: touch ? touchScreen(page) : null,
        goto: (url) => page.goto(url),
        reload: () => page.reload(),
        messages,
        close: () => page.close(),
    };
}

export default {
    name: "chromium",
    missing,
    async launch({ratio = 1, width = 1280, height = 800, touch = false} = {}) {
        const browser = await launchChromium({viewport: {width, height}, deviceScaleFactor: ratio,
                                              hasTouch: touch, isMobile: touch});
        return {
            async open(url) {
                const page = await browser.context.newPage();
                const opened = wrap(page, touch);
                await page.goto(url);
                return opened;
            },
            close: () => browser.close(),
        };
    },
};
