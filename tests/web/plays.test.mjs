// Whole plays on the page at device pixel ratios 1 and 2, on virtual time (stopped_clock.mjs):
// a player that reads the drops from the canvas steers under every one of them up to
// "WELL DONE", or away from the first one to "GAME OVER". The end is checked against the
// desktop's render of a play that ends the same way.
import {describe, test, before, after} from "node:test";
import assert from "node:assert/strict";
import {serveSite, launchChromium} from "./support/harness.mjs";
import {desktopRender, canvasRgb, differences, captionDifferences} from "./support/desktop.mjs";
import {startPlay} from "./support/stopped_clock.mjs";
import {play, redIn} from "./support/steering.mjs";
import {ends} from "./support/ends.mjs";

let server;
before(async () => {
    server = await serveSite();
});
after(async () => {
    await server?.close();
});

for (const ratio of [1, 2]) {
    describe(`at device pixel ratio ${ratio}`, () => {
        let browser;
        before(async () => {
            browser = await launchChromium({deviceScaleFactor: ratio});
        });
        after(async () => {
            await browser?.close();
        });

        for (const end of ends) {
            test(`a play from the first drop to "${end.name}"`, async () => {
                const {page, messages} = await startPlay(browser, server.url);
                const taken = await play(page, async () => await redIn(page, end.banner) > 0, end.toward,
                                         end.limit);
                assert.ok(taken < end.limit, `no "${end.name}" in ${end.limit / 1000} s of play`);
                assert.ok(await redIn(page, end.banner) > 300 * ratio * ratio);

                // The side panel (score, level, the picture uncovered) and the banner are the
                // desktop's; the drops lie where this play left them.
                const shown = await canvasRgb(page);
                const desktop = desktopRender(end.desktop, ratio);
                assert.deepEqual(differences(shown, desktop, [425 * ratio, 0, 370 * ratio, 440 * ratio]), []);
                assert.deepEqual(captionDifferences(shown, desktop, end.captions), []);

                // The play is over: nothing moves any more.
                await page.clock.runFor(5000);
                assert.ok((await canvasRgb(page)).rgb.equals(shown.rgb), "a pixel changed after the end");
                assert.deepEqual(messages, []);
                await page.close();
            });
        }
    });
}
