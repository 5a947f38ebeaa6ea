// Debian's WebKitGTK: its MiniBrowser driven through WebKitWebDriver over classic WebDriver, on an
// X server of its own. What WebKitGTK's automation cannot do shapes the driver:
// - it has no touch input (a "touch" pointer arrives as a mouse), so `touch` is null;
// - it reports nothing of the console, so a script put into the page (again after each load, and
//   with every evaluation) collects console errors and warnings and uncaught errors: what the
//   page says before that script is in, while its first scripts run, is not seen;
// - the pixel ratio is the screen's: GDK_SCALE for the browser's process, a whole number (the
//   nearest to the one asked for);
// - at ratio 1 it fits its letters to the pixel grid: a caption's ink may lie two pixels off the
//   desktop's (captionSlack), not one;
// - the window's size is its outer size: the toolbar above the page is added to it, and that
//   toolbar keeps the window at least 447 px wide (a narrower viewport comes out that wide);
// - a download is saved without asking, under the name the page gives, in the folder that the
//   profile's user-dirs.dirs names (where it overwrites a file of the same name).
import {access, mkdir, mkdtemp, readdir, readFile, rm, stat, writeFile} from "node:fs/promises";
import {existsSync, readdirSync, rmSync} from "node:fs";
import {createServer} from "node:net";
import {tmpdir} from "node:os";
import path from "node:path";
import {setTimeout as sleep} from "node:timers/promises";
import {Builder, By, Key} from "selenium-webdriver";
import {pollUntil} from "./polling.mjs";
import {startProgram, stopProgram} from "./processes.mjs";
import {startXvfb} from "./xvfb.mjs";

const webDriver = "/usr/bin/WebKitWebDriver";

// The profiles of browsers not closed (a test that failed before it could) go when node does.
const profiles = new Set();
process.once("exit", () => {
    for (const profile of profiles) {
        rmSync(profile, {recursive: true, force: true, maxRetries: 10});
    }
});

// MiniBrowser lives in the library folder of the machine's architecture.
function miniBrowser() {
    for (const folder of readdirSync("/usr/lib").filter((name) => name.endsWith("-linux-gnu"))) {
        const binary = `/usr/lib/${folder}/webkit2gtk-4.1/MiniBrowser`;
        if (existsSync(binary)) {
            return binary;
        }
    }
    return null;
}

function onPath(program) {
    return (process.env.PATH ?? "").split(":").some((folder) => existsSync(path.join(folder, program)));
}

// A port nobody listens on now, for WebKitWebDriver, which cannot pick one itself.
function freePort() {
    return new Promise((resolve, reject) => {
        const server = createServer();
        server.once("error", reject);
        server.listen(0, "127.0.0.1", () => {
            const {port} = server.address();
            server.close(() => resolve(port));
        });
    });
}

// WebKitWebDriver on a free port, answering; another port is tried when the one picked was
// taken in between.
async function startWebDriver(environment) {
    for (let attempt = 1; ; attempt++) {
        const port = await freePort();
        const child = startProgram(webDriver, [`--port=${port}`, "--host=local"], {env: environment});
        const url = `http://127.0.0.1:${port}`;
        for (let tries = 0; tries < 200 && child.exitCode === null; tries++) {
            const ready = await fetch(`${url}/status`).then((answer) => answer.ok, () => false);
            if (ready) {
                return {url, child};
            }
            await sleep(50);
        }
        await stopProgram(child);
        if (attempt === 3) {
            throw new Error(`WebKitWebDriver did not start: ${child.errors}`);
        }
    }
}

// Put into the page by every command that runs script there: console errors and warnings and
// uncaught errors are kept in the page until the next command takes them.
function collectMessages() {
    const name = "__lapkorDriverMessages";
    if (!window[name]) {
        const kept = window[name] = [];
        for (const [level, kind] of [["error", "error"], ["warn", "warning"]]) {
            const original = console[level];
            console[level] = function (...parts) {
                kept.push(`${kind}: ${parts.map(String).join(" ")}`);
                return original.apply(this, parts);
            };
        }
        // In the capture phase, so that a resource that failed to load is heard too.
        addEventListener("error", (event) => {
            const failed = event.target?.src ?? event.target?.href;
            kept.push(failed ? `failed: ${failed}` : `page error: ${event.error?.message ?? event.message}`);
        }, true);
        addEventListener("unhandledrejection", (event) => {
            kept.push(`page error: ${event.reason?.message ?? event.reason}`);
        });
    }
    return window[name].splice(0);
}

// The script that calls `source` with the arguments in the page and hands back its value (or
// its error) with the messages collected until then.
function evaluation(source) {
    return `const done = arguments[arguments.length - 1];
const collect = ${collectMessages};
const args = Array.prototype.slice.call(arguments, 0, -1);
new Promise((resolve) => resolve((${source})(...args))).then(
    (value) => done({value: value === undefined ? null : value, messages: collect()}),
    (error) => done({error: String(error) + "\\n" + (error && error.stack), messages: collect()}));`;
}

// The keys the tests name, as WebDriver's key codes; a character stands for itself.
const keys = {
    Enter: Key.ENTER, Escape: Key.ESCAPE, Tab: Key.TAB, Backspace: Key.BACK_SPACE,
    Space: " ", ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT, ArrowUp: Key.ARROW_UP,
    ArrowDown: Key.ARROW_DOWN, Home: Key.HOME, End: Key.END, Delete: Key.DELETE,
};

function keyCode(key) {
    if (key in keys) {
        return keys[key];
    }
    if ([...key].length !== 1) {
        throw new Error(`no WebDriver key for "${key}"`);
    }
    return key;
}

// A download is done when its file is there and no longer grows.
async function downloaded(folder, timeout = 20000) {
    const end = Date.now() + timeout;
    let last = null;
    while (Date.now() < end) {
        const names = await readdir(folder);
        if (names.length === 1 && !names[0].endsWith(".wkdownload")) {
            const {size} = await stat(path.join(folder, names[0]));
            const seen = `${names[0]} ${size}`;
            if (seen === last) {
                return names[0];
            }
            last = seen;
        }
        await sleep(100);
    }
    throw new Error(`no download finished in ${folder} within ${timeout} ms`);
}

async function launch({ratio = 1, width = 1280, height = 800} = {}) {
    // GTK scales an X screen by whole numbers only: a phone's 2.625 is played at 3.
    const scale = Math.max(1, Math.round(ratio));
    // At ratio 1 WebKitGTK fits its letters to the pixel grid (the hinting of GTK and fontconfig
    // does not reach the canvas), which puts an accent up to two pixels off Qt's smoothed one.
    const captionSlack = scale === 1 ? 2 : 1;
    const profile = await mkdtemp(path.join(tmpdir(), "lapkor-webkit-"));
    profiles.add(profile);
    const home = path.join(profile, "home");
    const downloads = path.join(profile, "downloads");
    const runtime = path.join(profile, "runtime");
    await mkdir(path.join(home, ".config"), {recursive: true});
    await mkdir(downloads);
    await mkdir(runtime, {mode: 0o700});
    // GLib reads the download folder from here, not from the environment.
    await writeFile(path.join(home, ".config", "user-dirs.dirs"), `XDG_DOWNLOAD_DIR="${downloads}"\n`);
    // Room for the window and its toolbar at the ratio.
    const screen = await startXvfb(Math.max(1024, (width + 100) * scale),
                                   Math.max(768, (height + 200) * scale));
    const environment = {
        ...process.env, DISPLAY: screen.display, GDK_BACKEND: "x11", GDK_SCALE: String(scale),
        HOME: home, XDG_CONFIG_HOME: path.join(home, ".config"),
        XDG_DATA_HOME: path.join(home, ".local", "share"), XDG_CACHE_HOME: path.join(home, ".cache"),
        XDG_RUNTIME_DIR: runtime, NO_AT_BRIDGE: "1",
    };
    delete environment.WAYLAND_DISPLAY;
    let server = null;
    let driver = null;
    const stop = async () => {
        await driver?.quit().catch(() => {});
        if (server) {
            await stopProgram(server.child);
        }
        await screen.close();
        // The browser's processes may still be writing their caches as they end.
        await rm(profile, {recursive: true, force: true, maxRetries: 10});
        profiles.delete(profile);
    };
    try {
        server = await startWebDriver(environment);
        driver = await new Builder().usingServer(server.url).withCapabilities({
            "browserName": "MiniBrowser",
            "webkitgtk:browserOptions": {binary: miniBrowser(), args: ["--automation"]},
        }).build();
        await driver.manage().setTimeouts({script: 120000, pageLoad: 60000});
    } catch (error) {
        await stop();
        throw error;
    }

    // One command at a time, each in its page's window.
    let queue = Promise.resolve();
    let current = await driver.getWindowHandle();
    const inWindow = (handle, task) => {
        const run = queue.then(async () => {
            if (handle !== current) {
                await driver.switchTo().window(handle);
                current = handle;
            }
            return task();
        });
        queue = run.catch(() => {});
        return run;
    };

    // The window's outer size that gives a viewport of width × height: the toolbar's share is
    // what the outer size has more than the viewport. The page learns of a new size a moment
    // after the window has it, so the size is asked again until the page has it (or, where the
    // toolbar keeps the window wider, until three tries have not given it).
    const viewport = () => driver.executeScript("return [innerWidth, innerHeight, outerWidth, outerHeight]");
    const fitWindow = async () => {
        for (let attempt = 0; attempt < 3; attempt++) {
            const [innerWidth, innerHeight, outerWidth, outerHeight] = await viewport();
            if (innerWidth === width && innerHeight === height) {
                return;
            }
            await driver.manage().window().setRect({
                x: 0, y: 0, width: width + outerWidth - innerWidth, height: height + outerHeight - innerHeight,
            });
            for (const end = Date.now() + 1000; Date.now() < end; await sleep(50)) {
                const [newWidth, newHeight] = await viewport();
                if (newWidth === width && newHeight === height) {
                    return;
                }
            }
        }
    };

    // The first page takes the window the session opened with; a page closed while it was the
    // only one leaves its window for the next, since closing the last window ends the session.
    // A new window is asked of a window still open.
    const spare = [current];
    const windows = new Set([current]);
    const openPage = async (url) => {
        const handle = await inWindow(current, async () => {
            if (spare.length > 0) {
                current = spare.pop();
                await driver.switchTo().window(current);
            } else {
                if (current === null) {
                    current = windows.values().next().value;
                    await driver.switchTo().window(current);
                }
                await driver.switchTo().newWindow("window");
                current = await driver.getWindowHandle();
                windows.add(current);
            }
            await fitWindow();
            return current;
        });
        const page = makePage(handle);
        await page.goto(url);
        return page;
    };

    const makePage = (handle) => {
        const messages = [];
        const run = (task) => inWindow(handle, task);
        const take = async () => {
            messages.push(...await driver.executeScript(`return (${collectMessages})()`));
        };
        const navigate = (how) => run(async () => {
            await take().catch(() => {});
            await how();
            await take();
        });
        const element = (selector) => driver.findElement(By.css(selector));
        const click = async (selector) => {
            const target = await element(selector);
            await driver.actions().move({origin: target}).press().release().perform();
        };
        const page = {
            messages,
            touch: null,
            captionSlack,
            goto: (url) => navigate(() => driver.get(url)),
            reload: () => navigate(() => driver.navigate().refresh()),
            async evaluate(fn, arg) {
                const args = arg === undefined ? [] : [arg];
                const answer = await run(() => driver.executeAsyncScript(evaluation(String(fn)), ...args));
                messages.push(...answer.messages);
                if ("error" in answer) {
                    throw new Error(`in the page: ${answer.error}`);
                }
                return answer.value;
            },
            waitFor: (fn, arg, options) => pollUntil(page.evaluate, fn, arg, options),
            press: (key) => run(async () => {
                await driver.actions().keyDown(keyCode(key)).keyUp(keyCode(key)).perform();
                await take();
            }),
            keyDown: (key) => run(async () => {
                await driver.actions().keyDown(keyCode(key)).perform();
                await take();
            }),
            keyUp: (key) => run(async () => {
                await driver.actions().keyUp(keyCode(key)).perform();
                await take();
            }),
            click: (selector) => run(async () => {
                await click(selector);
                await take();
            }),
            setInputFile: (selector, file) => run(async () => {
                await access(file);
                await (await element(selector)).sendKeys(path.resolve(file));
                await take();
            }),
            download: (selector) => run(async () => {
                for (const name of await readdir(downloads)) {
                    await rm(path.join(downloads, name), {recursive: true, force: true});
                }
                await click(selector);
                const name = await downloaded(downloads);
                await take();
                return {name, text: await readFile(path.join(downloads, name), "utf8")};
            }),
            close: () => run(async () => {
                await take().catch(() => {});
                if (windows.size - spare.length === 1) {
                    await driver.get("about:blank");
                    spare.push(handle);
                } else {
                    await driver.close();
                    windows.delete(handle);
                    current = null;
                }
            }),
        };
        return page;
    };

    return {
        open: openPage,
        close: async () => {
            await queue;
            await stop();
        },
    };
}

export default {
    name: "webkit",
    missing() {
        if (!existsSync(webDriver)) {
            return "WebKitWebDriver is not installed (webkit2gtk-driver)";
        }
        if (!miniBrowser()) {
            return "WebKitGTK's MiniBrowser is not installed (libwebkit2gtk-4.1-0)";
        }
        if (!onPath("Xvfb")) {
            return "Xvfb is not installed (xvfb)";
        }
        return null;
    },
    launch,
};
