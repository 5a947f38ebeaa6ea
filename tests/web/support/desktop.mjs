// The page's canvas held against the desktop's render of the same scene: the same pixels
// everywhere but in the captions, whose letters Chromium and Qt smooth differently, and in the
// drops, whose stretch each may sample from other columns; those are compared by where their
// ink lies.
import {execFileSync} from "node:child_process";
import path from "node:path";

const here = path.dirname(new URL(import.meta.url).pathname);
const tool = process.env.LAPKOR_REFERENCE_RENDER ??
    path.resolve(here, "../../../build/test/tests/web/reference/web-reference-render");

// The scene after a replay script (lines of lapkor-replay), as the desktop draws it.
export function desktopRender(script, ratio) {
    const json = execFileSync(tool, [String(ratio)], {
        input: script.join("\n") + "\n",
        maxBuffer: 64 << 20,
        encoding: "utf8",
        stdio: ["pipe", "pipe", "ignore"],
    });
    const shot = JSON.parse(json);
    return {...shot, rgb: Buffer.from(shot.rgb, "base64")};
}

// The canvas's backing store as RGB bytes, row after row, with how far the engine's letters may
// lie from the desktop's (a page of an engine that draws them otherwise says so).
export async function canvasRgb(page) {
    const encoded = await page.evaluate(() => {
        const canvas = document.getElementById("lapkor").drawingSurface;
        const rgba = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
        const rgb = new Uint8Array(rgba.length / 4 * 3);
        for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
            rgb[j] = rgba[i];
            rgb[j + 1] = rgba[i + 1];
            rgb[j + 2] = rgba[i + 2];
        }
        let text = "";
        for (let i = 0; i < rgb.length; i += 0x8000) {
            text += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
        }
        return {width: canvas.width, height: canvas.height, data: btoa(text)};
    });
    return {width: encoded.width, height: encoded.height, rgb: Buffer.from(encoded.data, "base64"),
            captionSlack: page.captionSlack ?? slack};
}

// Qt and Chromium smooth the letters differently; the ink of a caption may reach one device
// pixel further on either side.
const slack = 1;

const colourAt = (image, x, y) => {
    const i = (y * image.width + x) * 3;
    return image.rgb[i] << 16 | image.rgb[i + 1] << 8 | image.rgb[i + 2];
};
const rgbText = (c) => `${c >> 16},${c >> 8 & 255},${c & 255}`;
const inside = ([x, y, width, height], px, py) =>
    px >= x && px < x + width && py >= y && py < y + height;

// The ink in `rect`: the pixels that are not the colour most of it has and, given the colour
// `fore` of the letters, lie at least half way from that colour to it (the letters smoothed onto
// their back, not a drop passing behind them); and their bounding box. Where the rectangles of
// `others` overlap it, the letters may be theirs, and are left out.
function ink(image, rect, fore, others = []) {
    const [x0, y0, width, height] = rect;
    const counts = new Map();
    for (let y = y0; y < y0 + height; ++y) {
        for (let x = x0; x < x0 + width; ++x) {
            const c = colourAt(image, x, y);
            counts.set(c, (counts.get(c) ?? 0) + 1);
        }
    }
    const back = [...counts].sort((a, b) => b[1] - a[1])[0][0];
    const channels = (c) => [c >> 16, c >> 8 & 255, c & 255];
    const from = channels(back);
    const towards = fore && channels(fore).map((v, i) => v - from[i]);
    const length = towards && towards.reduce((sum, v) => sum + v * v, 0);
    const isInk = (c) => {
        if (c === back) {
            return false;
        }
        if (!towards) {
            return true;
        }
        const offset = channels(c).map((v, i) => v - from[i]);
        const along = offset.reduce((sum, v, i) => sum + v * towards[i], 0) / length;
        const off = offset.reduce((sum, v, i) => sum + (v - along * towards[i]) ** 2, 0);
        return along >= 0.5 && off < 48 * 48;
    };
    const box = {left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity};
    for (let y = y0; y < y0 + height; ++y) {
        for (let x = x0; x < x0 + width; ++x) {
            if (isInk(colourAt(image, x, y)) && !others.some((other) => inside(other, x, y))) {
                box.left = Math.min(box.left, x);
                box.top = Math.min(box.top, y);
                box.right = Math.max(box.right, x);
                box.bottom = Math.max(box.bottom, y);
            }
        }
    }
    return {back, box};
}

const within = ([x, y, width, height], [ax, ay, aw, ah]) =>
    x >= ax && y >= ay && x + width <= ax + aw && y + height <= ay + ah;

// What differs between the page and the desktop within `area` (device pixels, the whole
// canvas when not given), as lines of text (none: the same).
export function differences(page, desktop, area = [0, 0, desktop.width, desktop.height]) {
    if (page.width !== desktop.width || page.height !== desktop.height) {
        return [`the canvas is ${page.width}×${page.height}, the desktop ${desktop.width}×${desktop.height}`];
    }
    const found = [];
    const drops = desktop.drops.filter((rect) => within(rect, area));
    const masked = [...desktop.texts.map((text) => text.rect), ...desktop.drops];
    let differing = 0;
    for (let y = area[1]; y < area[1] + area[3]; ++y) {
        for (let x = area[0]; x < area[0] + area[2]; ++x) {
            const want = colourAt(desktop, x, y), got = colourAt(page, x, y);
            if (got !== want && !masked.some((rect) => inside(rect, x, y))) {
                if (++differing <= 5) {
                    found.push(`pixel ${x},${y}: ${rgbText(got)}, the desktop ${rgbText(want)}`);
                }
            }
        }
    }
    if (differing > 5) {
        found.push(`and ${differing - 5} more differing pixels`);
    }
    const boxes = [...desktop.texts.map(captionBox).filter((box) => within(box.rect, area)),
                   ...drops.map((rect) => ({rect, what: "a drop"}))];
    return [...found, ...inkDifferences(page, desktop, boxes)];
}

// What differs in the captions `texts` (their strings) of the desktop's render, by their ink.
export function captionDifferences(page, desktop, texts) {
    const shown = desktop.texts.filter((text) => texts.includes(text.text));
    const missing = texts.filter((text) => !shown.some((caption) => caption.text === text));
    return [...missing.map((text) => `the desktop shows no "${text}"`),
            ...inkDifferences(page, desktop,
                              desktop.texts.map(captionBox).filter((box) =>
                                  shown.some((text) => text.rect === box.rect)))];
}

const captionBox = (text, _, texts) => ({
    rect: text.rect,
    what: `"${text.text}"`,
    fore: text.colour[0] << 16 | text.colour[1] << 8 | text.colour[2],
    others: texts.filter((other) => other !== text).map((other) => other.rect),
});

function inkDifferences(page, desktop, boxes) {
    const found = [];
    for (const {rect, what, fore, others} of boxes) {
        const want = ink(desktop, rect, fore, others), got = ink(page, rect, fore, others);
        const off = Math.max(...["left", "top", "right", "bottom"].map(
            (edge) => Math.abs(got.box[edge] - want.box[edge])));
        if (got.back !== want.back || !(off <= (fore === undefined ? slack : page.captionSlack ?? slack))) {
            found.push(`${what} at ${rect}: ink ${JSON.stringify(got.box)} on ${rgbText(got.back)}, ` +
                       `the desktop ${JSON.stringify(want.box)} on ${rgbText(want.back)}`);
        }
    }
    return found;
}
