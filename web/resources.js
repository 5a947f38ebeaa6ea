"use strict";
// What the game's module needs before its first frame, for the page and its measuring build
// alike: the pictures and both faces the captions use, loaded, so that no caption is ever drawn
// in another face (a slant the browser makes up would not be the desktop's italic). The module
// sizes the canvas's backing store itself, to the device pixels it covers.
//
// The reward picture shows at a pause or a win only, never in the first frame: it is asked for
// once `started` has resolved, so that it takes nothing from the link while the first frame's
// files come, and it is handed over as a promise, which the module draws once it has come.
// Without `started` it is awaited with the rest.
/* exported loadLapkorResources */
/* global lapkorEmbeddedPictures */
async function loadLapkorResources(started) {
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
    // The first frame's pictures come inside the script (pictures.js, which the build writes),
    // so that they cost no request of their own; decoded from their bytes, no address is loaded.
    const embedded = (file) => createImageBitmap(new Blob(
        [Uint8Array.from(atob(lapkorEmbeddedPictures[file]), (character) => character.charCodeAt(0))],
        {type: "image/gif"}));
    const reward = started ? started.then(() => picture("reward.jpg")) : picture("reward.jpg");
    const [drop, catcher] = await Promise.all(
        [embedded("drop.gif"), embedded("catcher.gif"), ...fonts.map((font) => font.load())]);
    return {pictures: {"drop.gif": drop, "catcher.gif": catcher,
                       "reward.jpg": started ? reward : await reward}};
}
