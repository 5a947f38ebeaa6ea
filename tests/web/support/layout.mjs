// Where the page's controls stand, for the tests that check that nothing covers them.
import assert from "node:assert/strict";

// Every control the page shows and the texts in them, with their boxes.
export const controls = (page) => page.evaluate(() => {
    const shown = (element) => element.getClientRects().length > 0;
    return [...document.querySelectorAll("button")].filter(shown).map((button) => {
        const box = button.getBoundingClientRect();
        const range = document.createRange();
        range.selectNodeContents(button);
        const text = range.getBoundingClientRect();
        return {what: button.id || button.dataset.key, box: box.toJSON(), text: text.toJSON()};
    });
});

// `box` overlaps neither the window (or the part of it given) nor any control `found`.
export function assertUncovered(box, found, window, what) {
    const apart = (a, b) => a.left >= b.right || b.left >= a.right || a.top >= b.bottom || b.top >= a.bottom;
    assert.ok(apart(box, window), `${what} covers the window`);
    for (const control of found) {
        assert.ok(apart(box, control.box), `${what} covers ${control.what}`);
    }
}
