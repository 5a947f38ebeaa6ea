// The page on a clock the test moves: Playwright's clock stands in for performance.now and
// setTimeout, which the game's clock and its timers run on, so that the real page plays on
// virtual time and no tick falls between a key and the picture taken after it.

import {launchChromium, waitForPlayStarted} from "./harness.mjs";

// A page of the game at `url`, its clock stopped at `start` ms and the box closed by Enter: the
// play has just started. `messages` collects what the page says on its console and its errors.
export async function startPlay(browser, url, start = 60_000) {
    const page = await browser.context.newPage();
    const messages = [];
    // Chromium's advice on reading the canvas back is about the test's reading, not the page.
    page.on("console", (message) => message.text().includes("willReadFrequently") ||
                                    messages.push(`${message.type()}: ${message.text()}`));
    page.on("pageerror", (error) => messages.push(`page error: ${error.message}`));
    await page.clock.install({time: 0});
    // Not to the load event: the reward picture, asked for once the box is open, holds that
    // back until it has come, and a test may be holding the picture back.
    await page.goto(url, {waitUntil: "domcontentloaded"});
    await page.waitForSelector("#box[open]");
    await page.clock.pauseAt(start);
    await page.keyboard.press("Enter");
    await waitForPlayStarted(page);
    return {page, messages};
}

// A page opened at `url` in `context`, its clock installed at 0 and running; `messages` collects
// what it says on its console and its errors.
export async function openAt(context, url) {
    const page = await context.newPage();
    const messages = [];
    page.on("console", (message) => message.text().includes("willReadFrequently") ||
                                    messages.push(`${message.type()}: ${message.text()}`));
    page.on("pageerror", (error) => messages.push(`page error: ${error.message}`));
    await page.clock.install({time: 0});
    await page.goto(url);
    return {page, messages};
}

// A phone's page of the game at `url` (a touch screen of `width` × `height` CSS pixels at 2.625
// device pixels to one), its clock stopped and the box closed by a tap on OK: the play has just
// started. `messages` collects the page's errors; `browser` is the phone's own.
export async function startPhonePlay(url, {width, height}) {
    const browser = await launchChromium({viewport: {width, height}, deviceScaleFactor: 2.625,
                                          hasTouch: true, isMobile: true});
    const page = await browser.context.newPage();
    const messages = [];
    page.on("pageerror", (error) => messages.push(error.message));
    await page.clock.install({time: 0});
    await page.goto(url);
    await page.waitForSelector("#box[open]");
    await page.clock.pauseAt(60_000);
    await page.tap("#box-ok");
    await waitForPlayStarted(page);
    return {browser, page, messages};
}
