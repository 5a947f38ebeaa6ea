"use strict";
// What the game's module needs before its first frame, for the page and its measuring build
// alike: the pictures and both faces the captions use, loaded, so that no caption is ever drawn
// in another face (a slant the browser makes up would not be the desktop's italic). The module
// sizes the canvas's backing store itself, to the device pixels it covers.
/* exported loadLapkorResources */
async function loadLapkorResources() {
    const fonts = [
        new FontFace("Lapkor Sans", "url(LapkorSans-Bold.woff2) format('woff2')", {weight: "700"}),
        new FontFace("Lapkor Sans", "url(LapkorSans-BoldItalic.woff2) format('woff2')",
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
    return {pictures: {"drop.gif": drop, "catcher.gif": catcher, "reward.jpg": reward}};
}
