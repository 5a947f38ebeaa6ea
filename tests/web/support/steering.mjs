// A player on the page, reading the drops and the catcher from the canvas as someone looking at
// it would, on virtual time (stopped_clock.mjs).

// The catcher moves 80 twips a key, 16/3 logical pixels.
export const step = 80 / 15;

// Where the lowest drop above the catcher is and where the catcher is, in logical pixels, as
// the canvas shows them: the drops by their amber, the catcher by its row of pixels that are
// not the back colour.
export function look(page) {
    return page.evaluate(() => {
        const canvas = document.getElementById("lapkor").drawingSurface;
        const ratio = canvas.width / 795;
        const context = canvas.getContext("2d");
        const field = context.getImageData(17 * ratio, 0, 407 * ratio, 416 * ratio);
        const amber = (i) => field.data[i] === 252 && field.data[i + 1] === 199 && field.data[i + 2] === 14;
        let lowest = -1;
        for (let i = field.data.length - 4; i >= 0; i -= 4) {
            if (amber(i)) {
                lowest = Math.floor(i / 4 / field.width);
                break;
            }
        }
        let drop = null;
        if (lowest >= 0) {
            // Whole rows: at a ratio such as a phone's 1.36, a fractional row indexes nothing.
            let left = Infinity, right = -Infinity;
            for (let y = Math.max(0, lowest - Math.round(17 * ratio)); y <= lowest; ++y) {
                for (let x = 0; x < field.width; ++x) {
                    if (amber((y * field.width + x) * 4)) {
                        left = Math.min(left, x);
                        right = Math.max(right, x);
                    }
                }
            }
            drop = 17 + (left + right + 1) / 2 / ratio;
        }
        const row = context.getImageData(0, 423 * ratio, canvas.width, 1).data;
        let left = Infinity, right = -Infinity;
        for (let x = Math.round(17 * ratio); x < Math.round(424 * ratio); ++x) {
            const i = x * 4;
            if (row[i] !== 183 || row[i + 1] !== 216 || row[i + 2] !== 241) {
                left = Math.min(left, x);
                right = Math.max(right, x);
            }
        }
        return {drop, catcher: (left + right + 1) / 2 / ratio};
    });
}

// Red pixels of a banner in its label's rectangle (logical pixels).
export function redIn(page, [x, y, width, height]) {
    return page.evaluate(({x, y, width, height}) => {
        const canvas = document.getElementById("lapkor").drawingSurface;
        const ratio = canvas.width / 795;
        const data = canvas.getContext("2d")
                         .getImageData(x * ratio, y * ratio, width * ratio, height * ratio).data;
        let red = 0;
        for (let i = 0; i < data.length; i += 4) {
            red += data[i] === 255 && data[i + 1] === 0 && data[i + 2] === 0 ? 1 : 0;
        }
        return red;
    }, {x, y, width, height});
}

// Plays in steps of a quarter of a second of virtual time, less than the second between two
// drops, moving the catcher under the lowest drop (`toward`) or to the far side of the field,
// until `reached()` says so or the time runs out. Returns the virtual time taken. `moves` runs
// the clock and types: a Playwright page's own clock and keyboard unless given.
export async function play(page, reached, toward, limit, moves = playwrightMoves(page)) {
    for (let time = 0; time < limit; time += 250) {
        await moves.runFor(250);
        if (await reached()) {
            return time;
        }
        const {drop, catcher} = await look(page);
        if (drop === null) {
            continue;
        }
        const target = toward ? drop : drop < 220 ? 380 : 60;
        const presses = Math.round((target - catcher) / step);
        await moves.type((presses < 0 ? "4" : "6").repeat(Math.abs(presses)));
    }
    return limit;
}

const playwrightMoves = (page) => ({
    runFor: (ms) => page.clock.runFor(ms),
    type: (text) => page.keyboard.type(text),
});

