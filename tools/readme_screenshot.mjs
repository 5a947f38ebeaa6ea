// The README's picture of the page (docs/web-screenshot.png): the page in headless Chromium at
// 1280 × 720, a few seconds into a play on the tests' stopped clock, after the built site
// (tools/web.sh --build): node tools/readme_screenshot.mjs [file].
import path from "node:path";
import {launchChromium, serveSite} from "../tests/web/support/harness.mjs";
import {startPlay} from "../tests/web/support/stopped_clock.mjs";

const file = process.argv[2] ??
    path.resolve(path.dirname(new URL(import.meta.url).pathname), "../docs/web-screenshot.png");
const server = await serveSite();
const browser = await launchChromium({viewport: {width: 1280, height: 720}});
try {
    const {page} = await startPlay(browser, server.url);
    for (const key of "4466") {
        await page.clock.runFor(700);
        await page.keyboard.type(key);
    }
    await page.clock.runFor(700);
    await page.screenshot({path: file});
} finally {
    await browser.close();
    await server.close();
}
