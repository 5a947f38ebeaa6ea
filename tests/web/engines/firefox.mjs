// Debian's Firefox ESR, headless, through puppeteer-core over WebDriver BiDi, to the engine
// interface the cases of engines.test.mjs run on. The pixel ratio and a touch screen's coarse
// pointer are Firefox's own preferences; downloads go to a folder of the profile without asking.
import {existsSync} from "node:fs";
import {mkdir, mkdtemp, readdir, readFile, rm} from "node:fs/promises";
import {tmpdir} from "node:os";
import path from "node:path";
import {setTimeout as sleep} from "node:timers/promises";
import puppeteer from "puppeteer-core";
import {pollUntil} from "./polling.mjs";

const executable = "/usr/bin/firefox-esr";

// The file the page saves next in `folder`: one that was not there before, written whole
// (Firefox writes a .part beside it until it is).
async function nextDownload(folder, before, timeout = 20000) {
    for (const deadline = Date.now() + timeout; Date.now() < deadline; await sleep(50)) {
        const names = await readdir(folder);
        const name = names.find((name) => !before.includes(name) && !name.endsWith(".part"));
        if (name && !names.includes(`${name}.part`)) {
            return {name, text: await readFile(path.join(folder, name), "utf8")};
        }
    }
    throw new Error(`no download in ${timeout} ms`);
}

function wrap(page, touch, downloads) {
    const messages = [];
    // Said as Chromium's driver says them: "warn" is Firefox's "warning".
    page.on("console", (message) => ["error", "warn"].includes(message.type()) &&
        messages.push(`${message.type() === "warn" ? "warning" : "error"}: ${message.text()}`));
    page.on("pageerror", (error) => messages.push(`page error: ${error.message}`));
    const fingers = new Map();
    return {
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        waitFor: (fn, arg, options) => pollUntil((fn, arg) => page.evaluate(fn, arg), fn, arg, options),
        press: (key) => page.keyboard.press(key),
        keyDown: (key) => page.keyboard.down(key),
        keyUp: (key) => page.keyboard.up(key),
        click: (selector) => page.click(selector),
        setInputFile: async (selector, file) => (await page.$(selector)).uploadFile(file),
        download: async (selector) => {
            const before = await readdir(downloads);
            await page.click(selector);
            return nextDownload(downloads, before);
        },
        touch: touch ? {
            down: async (id, x, y) => { fingers.set(id, await page.touchscreen.touchStart(x, y)); },
            move: (id, x, y) => fingers.get(id).move(x, y),
            up: async (id) => {
                await fingers.get(id).end();
                fingers.delete(id);
            },
        } : null,
        goto: (url) => page.goto(url),
        reload: () => page.reload(),
        messages,
        close: () => page.close(),
    };
}

export default {
    name: "firefox",
    missing: () => existsSync(executable) ? null : "firefox-esr is not installed",
    async launch({ratio = 1, width = 1280, height = 800, touch = false} = {}) {
        const profile = await mkdtemp(path.join(tmpdir(), "lapkor-firefox-"));
        const downloads = path.join(profile, "downloads");
        await mkdir(downloads);
        const browser = await puppeteer.launch({
            browser: "firefox",
            protocol: "webDriverBiDi",
            executablePath: executable,
            headless: true,
            userDataDir: profile,
            defaultViewport: {width, height},
            extraPrefsFirefox: {
                "layout.css.devPixelsPerPx": String(ratio),
                // A touch screen's only pointer is coarse, as the page's style asks of a phone.
                ...touch ? {"ui.primaryPointerCapabilities": 1, "ui.allPointerCapabilities": 1} : {},
                "browser.download.folderList": 2,
                "browser.download.dir": downloads,
                "browser.download.useDownloadDir": true,
                "browser.download.always_ask_before_handling_new_types": false,
                "browser.download.start_downloads_in_tmp_dir": false,
            },
        });
        return {
            async open(url) {
                const page = await browser.newPage();
                const opened = wrap(page, touch, downloads);
                await page.goto(url);
                return opened;
            },
            close: async () => {
                await browser.close();
                await rm(profile, {recursive: true, force: true});
            },
        };
    },
};
