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
/* global lapkorEmbeddedFiles */
async function loadLapkorResources(started) {
    // The first frame's pictures and faces come inside the script (embedded.js, which the build
    // writes), so that they cost no request of their own; made from their bytes, no address is
    // loaded.
    const embedded = (file) => Uint8Array.from(atob(lapkorEmbeddedFiles[file]),
                                               (character) => character.charCodeAt(0));
    const fonts = [
        new FontFace("Lapkor Sans", embedded("LapkorSans-Bold.woff2"), {weight: "700"}),
        new FontFace("Lapkor Sans", embedded("LapkorSans-BoldItalic.woff2"),
                     {weight: "700", style: "italic"}),
    ];
    fonts.forEach((font) => document.fonts.add(font));
    const picture = (file) => {
        const image = new Image();
        image.src = file;
        return image.decode().then(() => image);
    };
    const embeddedPicture = (file) => createImageBitmap(new Blob([embedded(file)], {type: "image/gif"}));
    const reward = started ? started.then(() => picture("reward.jpg")) : picture("reward.jpg");
    const [drop, catcher] = await Promise.all(
        [embeddedPicture("drop.gif"), embeddedPicture("catcher.gif"), ...fonts.map((font) => font.load())]);
    return {pictures: {"drop.gif": drop, "catcher.gif": catcher,
                       "reward.jpg": started ? reward : await reward}};
}
