// The page's canvas held against the desktop's render of the same scene: the same pixels
// everywhere but in the captions, whose letters Chromium and Qt smooth differently, and in the
// drops, whose stretch each may sample from other columns; those are compared by where their
// ink lies.
import {execFileSync} from "node:child_process";
import path from "node:path";

const here = path.dirname(new URL(import.meta.url).pathname);
const tool = process.env.LAPKOR_REFERENCE_RENDER ??
    path.resolve(here, "../../build/test/tests/web/reference/web-reference-render");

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

// The canvas's backing store as RGB bytes, row after row.
export async function canvasRgb(page) {
    const encoded = await page.evaluate(() => {
        const canvas = document.getElementById("lapkor");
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
    return {width: encoded.width, height: encoded.height, rgb: Buffer.from(encoded.data, "base64")};
}

const colourAt = (image, x, y) => {
    const i = (y * image.width + x) * 3;
    return image.rgb[i] << 16 | image.rgb[i + 1] << 8 | image.rgb[i + 2];
};
const rgbText = (c) => `${c >> 16},${c >> 8 & 255},${c & 255}`;
const inside = ([x, y, width, height], px, py) =>
    px >= x && px < x + width && py >= y && py < y + height;

// The pixels of `rect` that are not the colour most of it has, and their bounding box.
function ink(image, rect) {
    const [x0, y0, width, height] = rect;
    const counts = new Map();
    for (let y = y0; y < y0 + height; ++y) {
        for (let x = x0; x < x0 + width; ++x) {
            const c = colourAt(image, x, y);
            counts.set(c, (counts.get(c) ?? 0) + 1);
        }
    }
    const back = [...counts].sort((a, b) => b[1] - a[1])[0][0];
    const box = {left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity};
    let pixels = 0;
    for (let y = y0; y < y0 + height; ++y) {
        for (let x = x0; x < x0 + width; ++x) {
            if (colourAt(image, x, y) !== back) {
                ++pixels;
                box.left = Math.min(box.left, x);
                box.top = Math.min(box.top, y);
                box.right = Math.max(box.right, x);
                box.bottom = Math.max(box.bottom, y);
            }
        }
    }
    return {back, box, pixels};
}

// What differs between the page and the desktop, as lines of text (none: the same). Ink boxes
// may differ by `slack` device pixels at each edge.
export function differences(page, desktop, slack) {
    if (page.width !== desktop.width || page.height !== desktop.height) {
        return [`the canvas is ${page.width}×${page.height}, the desktop ${desktop.width}×${desktop.height}`];
    }
    const found = [];
    const masked = [...desktop.texts.map((text) => text.rect), ...desktop.drops];
    let differing = 0;
    for (let y = 0; y < page.height; ++y) {
        for (let x = 0; x < page.width; ++x) {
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
    const boxes = [...desktop.texts.map((text) => ({rect: text.rect, what: `"${text.text}"`})),
                   ...desktop.drops.map((rect) => ({rect, what: "a drop"}))];
    for (const {rect, what} of boxes) {
        const want = ink(desktop, rect), got = ink(page, rect);
        const off = Math.max(...["left", "top", "right", "bottom"].map(
            (edge) => Math.abs(got.box[edge] - want.box[edge])));
        if (got.back !== want.back || !(off <= slack)) {
            found.push(`${what} at ${rect}: ink ${JSON.stringify(got.box)} on ${rgbText(got.back)}, ` +
                       `the desktop ${JSON.stringify(want.box)} on ${rgbText(want.back)}`);
        }
    }
    return found;
}
