"use strict";
// Loads what the page loads, then leaves the module as `lapkorBench` for tests/web/bench.mjs.
(async () => {
    const canvas = document.getElementById("lapkor");
    const ratio = window.devicePixelRatio || 1;
    canvas.width = Math.round(canvas.width * ratio);
    canvas.height = Math.round(canvas.height * ratio);
    const fonts = [
        new FontFace("Liberation Sans", "url(LiberationSans-Bold.ttf)", {weight: "700"}),
        new FontFace("Liberation Sans", "url(LiberationSans-BoldItalic.ttf)",
                     {weight: "700", style: "italic"}),
    ];
    fonts.forEach((font) => document.fonts.add(font));
    const picture = (file) => {
        const image = new Image();
        image.src = file;
        return image.decode().then(() => image);
    };
    const [drop, catcher, reward] = await Promise.all(
        [picture("drop.gif"), picture("catcher.gif"), picture("reward.jpg"),
         ...fonts.map((font) => font.load())]);
    const pictures = {"drop.gif": drop, "catcher.gif": catcher, "reward.jpg": reward};
    globalThis.lapkorBench = await createLapkorBench({pictures, pixelRatio: ratio});
})();
