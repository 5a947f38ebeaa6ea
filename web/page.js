"use strict";
// Starts the game once its font and pictures are loaded, so that no caption is ever drawn in
// another face; where the browser cannot run it, the page says so instead.
(async () => {
    const canvas = document.getElementById("lapkor");
    const refuse = (text) => {
        const note = document.getElementById("unsupported");
        note.textContent = text;
        note.hidden = false;
        canvas.hidden = true;
        document.getElementById("touch-keys").hidden = true;
    };
    if (typeof WebAssembly !== "object" || typeof createLapkor !== "function") {
        refuse("Tento prohlížeč hru nespustí: neumí WebAssembly.");
        return;
    }
    if (!canvas.getContext || !canvas.getContext("2d")) {
        refuse("Tento prohlížeč hru nespustí: neumí kreslit na plátno (canvas).");
        return;
    }
    // As sharp as the desktop window at any pixel ratio.
    const ratio = window.devicePixelRatio || 1;
    canvas.width = Math.round(canvas.width * ratio);
    canvas.height = Math.round(canvas.height * ratio);

    // Both faces the captions use: a synthesised slant would not be the desktop's italic.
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
    try {
        const [drop, catcher, reward] = await Promise.all(
            [picture("drop.gif"), picture("catcher.gif"), picture("reward.jpg"),
             ...fonts.map((font) => font.load())]);
        const pictures = {"drop.gif": drop, "catcher.gif": catcher, "reward.jpg": reward};
        await createLapkor({pictures, pixelRatio: ratio});
    } catch (error) {
        refuse("Hru se nepodařilo spustit: " + (error && error.message ? error.message : error));
    }
})();
