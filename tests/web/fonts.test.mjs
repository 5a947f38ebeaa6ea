// The page's cut-down faces in real headless Chromium: captions drawn on a canvas with a subset
// and with the whole face it was cut from have the same pixels, at the design's sizes and at
// device pixel ratios 1 and 2.
import {test} from "node:test";
import assert from "node:assert/strict";
import {readFile} from "node:fs/promises";
import path from "node:path";
import {site, launchChromium} from "./support/harness.mjs";

const wholeFaces = "/usr/share/fonts/truetype/liberation2";
// Every character a caption can show, as the build wrote it from the design.
const characters = (await readFile(path.join(site, "../caption-characters.txt"), "utf8")).trimEnd();

// Captions as the window shows them, in the face each uses, at its sizes in device pixels (the
// design's 11, 13, 16, 18 and 32 at ratio 1, and twice those at ratio 2).
const captions = [
    {italic: false, sizes: [13, 16, 18, 26, 32, 36], text: "skóre :"},
    {italic: false, sizes: [13, 16, 26, 32], text: "% obrázku"},
    {italic: false, sizes: [18, 36], text: "-32768"},
    {italic: false, sizes: [16, 32], text: "©"},
    {italic: false, sizes: [32, 64], text: "GAME OVER"},
    {italic: true, sizes: [16, 32], text: "Vlnotrask"},
    {italic: true, sizes: [11, 22], text: "v. 1.0"},
    ...[false, true].map((italic) => ({italic, sizes: [11, 16, 32], text: characters})),
];

test("a caption drawn with a subset has the pixels it has with the whole face", async (t) => {
    const browser = await launchChromium();
    t.after(() => browser.close());
    const page = await browser.context.newPage();
    const faces = {};
    for (const [style, italic] of [["Bold", false], ["BoldItalic", true]]) {
        faces[italic] = {
            subset: (await readFile(path.join(site, `../faces/LapkorSans-${style}.woff2`))).toString("base64"),
            whole: (await readFile(path.join(wholeFaces, `LiberationSans-${style}.ttf`))).toString("base64"),
        };
    }
    const differences = await page.evaluate(async ({faces, captions}) => {
        const bytes = (base64) => Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        for (const [italic, {subset, whole}] of Object.entries(faces)) {
            const style = italic === "true" ? "italic" : "normal";
            for (const [family, data] of [["Subset", subset], ["Whole", whole]]) {
                const face = new FontFace(family, bytes(data), {weight: "700", style});
                document.fonts.add(await face.load());
            }
        }
        const pixels = (family, {italic, text}, size) => {
            const canvas = new OffscreenCanvas(Math.ceil(size * text.length * 0.8) + 8, size * 2);
            const context = canvas.getContext("2d");
            context.fillStyle = "#fff";
            context.fillRect(0, 0, canvas.width, canvas.height);
            context.font = `${italic ? "italic " : ""}bold ${size}px '${family}'`;
            context.fillStyle = "#f00";
            context.fillText(text, 4, size * 1.5);
            return context.getImageData(0, 0, canvas.width, canvas.height).data;
        };
        const differences = [];
        for (const caption of captions) {
            for (const size of caption.sizes) {
                const [subset, whole] = ["Subset", "Whole"].map((family) => pixels(family, caption, size));
                const ink = whole.filter((value, i) => i % 4 === 1 && value !== 255).length;
                const differing = subset.filter((value, i) => value !== whole[i]).length;
                if (ink === 0 || differing !== 0) {
                    differences.push(`${caption.text} ${size}px italic ${caption.italic}: ` +
                                     `${ink} inked, ${differing} values differ`);
                }
            }
        }
        return differences;
    }, {faces, captions});
    assert.deepEqual(differences, []);
});
