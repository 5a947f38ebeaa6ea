// The drawing calls of CanvasTarget on the page's canvas. Colours are 0x00BBGGRR.
mergeInto(LibraryManager.library, {
    // The canvas's 2D context, the pictures by design row and the ascent of each font, found
    // without a lookup in the page on every call.
    $lapkorCanvas: {},
    $lapkorColour: function(bgr) {
        return "rgb(" + (bgr & 255) + "," + ((bgr >> 8) & 255) + "," + ((bgr >> 16) & 255) + ")";
    },

    // void lapkor_canvas_open(int width, int height, PageCallback resized, void* target)
    // The page's style lays the canvas out from the client size given here (its width in CSS
    // pixels where it fits, and its aspect); the height is then set to the rows the drawing
    // covers at the ratio of the width, so that both ratios are one. The backing store follows
    // the device pixels the canvas covers after each layout and each change of the pixel ratio,
    // and `resized` is called after each new one; the first is made at once.
    lapkor_canvas_open__deps: ["$lapkorCanvas", "$lapkorCall"],
    lapkor_canvas_open: function(width, height, resized, target) {
        const canvas = Module["page"]["canvas"];
        // On the canvas's parent, the page's game, so that what is placed beside the window can
        // reckon with its size too.
        canvas.parentElement.style.setProperty("--lapkor-width", width + "px");
        canvas.parentElement.style.setProperty("--lapkor-aspect", String(width / height));
        // Drawn through an OffscreenCanvas that the element shows, where the browser has one:
        // its frames go to the compositor directly, without a lifecycle update of the page and
        // a commit of its layers for every step, which costs Chromium as much again as the
        // frame itself. WebKit (WebKitGTK 2.50) lost its web process in long plays drawn so,
        // so it draws on the element itself; its name is in the user agent without Chrome's.
        // The element keeps the surface for those who read its pixels (the page's tests).
        const agent = navigator.userAgent;
        const webKit = /AppleWebKit\//.test(agent) && !/Chrome\//.test(agent);
        const surface = canvas.transferControlToOffscreen && !webKit
            ? canvas.transferControlToOffscreen() : canvas;
        canvas["drawingSurface"] = surface;
        lapkorCanvas.surface = surface;
        // On the element the canvas is kept in memory, not on the GPU (willReadFrequently):
        // WebKitGTK 2.50 hands a GPU canvas's frames to its compositor thread, which frees
        // their textures there, off the thread of the GPU context, and corrupts Skia's resource
        // cache until a check of it traps and the web process dies (now and then in a whole
        // play). Few and small drawing calls a step cost the processor little either way.
        lapkorCanvas.context = surface.getContext("2d",
                                                  {alpha: false, willReadFrequently: surface === canvas});
        lapkorCanvas.pictures = [];
        lapkorCanvas.ascents = new Map();
        const fit = (deviceWidth, deviceHeight) => {
            const rows = Math.round(height * deviceWidth / width);
            if (deviceHeight !== rows) {
                canvas.style.height = rows / devicePixelRatio + "px";
            }
            if (surface.width === deviceWidth && surface.height === deviceHeight) {
                return false;
            }
            surface.width = deviceWidth;
            surface.height = deviceHeight;
            return true;
        };
        // The CSS size times the ratio, rounded; the device box, where the browser reports it,
        // says which way it snapped the canvas's edges onto its pixels. A browser that emulates
        // another ratio (developer tools, the tests' Chromium) reports the box at the screen's
        // own ratio, and a change of ratio alone leaves the CSS size as it was, so the ratio is
        // watched too.
        const measure = (entry) => {
            const box = canvas.getBoundingClientRect();
            const deviceWidth = Math.round(box.width * devicePixelRatio);
            const deviceHeight = Math.round(box.height * devicePixelRatio);
            const device = entry && entry.devicePixelContentBoxSize &&
                           entry.devicePixelContentBoxSize[0];
            const snapped = device && Math.abs(device.inlineSize - deviceWidth) <= 1 &&
                            Math.abs(device.blockSize - deviceHeight) <= 1;
            return snapped ? [device.inlineSize, device.blockSize] : [deviceWidth, deviceHeight];
        };
        const refit = (entry) => {
            const [deviceWidth, deviceHeight] = measure(entry);
            if (deviceWidth > 0 && fit(deviceWidth, deviceHeight)) {
                lapkorCall(resized, target, 0);
            }
        };
        const observer = new ResizeObserver((entries) => refit(entries[entries.length - 1]));
        try {
            observer.observe(canvas, {box: "device-pixel-content-box"});
        } catch {
            observer.observe(canvas);
        }
        const watchRatio = () => matchMedia("(resolution: " + devicePixelRatio + "dppx)")
            .addEventListener("change", () => {
                refit(null);
                watchRatio();
            }, {once: true});
        watchRatio();
        fit(...measure(null));
    },

    // void lapkor_canvas_device_size(int* size)
    // The backing store's width and height, into size[0] and size[1].
    lapkor_canvas_device_size__deps: ["$lapkorCanvas"],
    lapkor_canvas_device_size: function(size) {
        HEAP32[size >> 2] = lapkorCanvas.surface.width;
        HEAP32[(size >> 2) + 1] = lapkorCanvas.surface.height;
    },

    // void lapkor_canvas_add_picture(int row, const char* name, int length,
    //                                PageCallback arrived, void* target)
    // The page's picture of that file name drawn for the design's `row`. A promise of one is a
    // picture still on its way: it is drawn once it has come, and `arrived` is called with the
    // row then (one that fails to come is never drawn, and its rejection is said on the
    // console).
    lapkor_canvas_add_picture__deps: ["$lapkorCanvas", "$lapkorCall"],
    lapkor_canvas_add_picture: function(row, name, length, arrived, target) {
        const file = UTF8ToString(name, length);
        const picture = Module["page"]["pictures"] && Module["page"]["pictures"][file];
        if (!picture) {
            throw new Error("the picture " + file + " is not loaded");
        }
        if (typeof picture.then === "function") {
            picture.then((loaded) => {
                lapkorCanvas.pictures[row] = loaded;
                lapkorCall(arrived, target, row);
            });
        } else {
            lapkorCanvas.pictures[row] = picture;
        }
    },

    // void lapkor_canvas_picture_size(int row, int* size)
    // The natural width and height of the design row's picture into size[0] and size[1], 0 and 0
    // while it has not come.
    lapkor_canvas_picture_size__deps: ["$lapkorCanvas"],
    lapkor_canvas_picture_size: function(row, size) {
        const picture = lapkorCanvas.pictures[row];
        const natural = picture && "naturalWidth" in picture;
        HEAP32[size >> 2] = picture ? natural ? picture.naturalWidth : picture.width : 0;
        HEAP32[(size >> 2) + 1] = picture ? natural ? picture.naturalHeight : picture.height : 0;
    },

    // void lapkor_canvas_fill(int x, int y, int width, int height, int colour)
    lapkor_canvas_fill__deps: ["$lapkorCanvas", "$lapkorColour"],
    lapkor_canvas_fill: function(x, y, width, height, colour) {
        lapkorCanvas.context.fillStyle = lapkorColour(colour);
        lapkorCanvas.context.fillRect(x, y, width, height);
    },

    // void lapkor_canvas_text(int x, int y, int width, int height, const char* text, int length,
    //                         int pixels, int italic, int colour, int alignment)
    // Qt puts the baseline one font ascent below the top of the rectangle; the font's ascent by
    // the alphabetic baseline is the same figure, so the letters land on the same rows as on
    // the desktop (the 'top' baseline would lift them by a few pixels). The alignment is 0 for
    // the left, 1 for the right, 2 for the centre.
    lapkor_canvas_text__deps: ["$lapkorCanvas", "$lapkorColour"],
    lapkor_canvas_text: function(x, y, width, height, text, length, pixels, italic, colour,
                                 alignment) {
        const context = lapkorCanvas.context;
        const font = (italic ? "italic " : "") + "bold " + pixels + "px 'Lapkor Sans'";
        context.font = font;
        context.textBaseline = "alphabetic";
        let ascent = lapkorCanvas.ascents.get(font);
        if (ascent === undefined) {
            ascent = Math.round(context.measureText("").fontBoundingBoxAscent);
            lapkorCanvas.ascents.set(font, ascent);
        }
        const align = ["left", "right", "center"][alignment];
        context.textAlign = align;
        context.fillStyle = lapkorColour(colour);
        context.save();
        context.beginPath();
        context.rect(x, y, width, height);
        context.clip();
        const at = align === "left" ? x : align === "right" ? x + width : x + width / 2;
        context.fillText(UTF8ToString(text, length), at, y + ascent);
        context.restore();
    },

    // void lapkor_canvas_picture(int row, int x, int y, int width, int height, int sourceX,
    //                            int sourceY, int sourceWidth, int sourceHeight)
    lapkor_canvas_picture__deps: ["$lapkorCanvas"],
    lapkor_canvas_picture: function(row, x, y, width, height, sourceX, sourceY, sourceWidth,
                                    sourceHeight) {
        lapkorCanvas.context.imageSmoothingEnabled = false;
        lapkorCanvas.context.drawImage(lapkorCanvas.pictures[row], sourceX, sourceY, sourceWidth,
                                       sourceHeight, x, y, width, height);
    },

    // void lapkor_canvas_show()
    // The page's style keeps the canvas out of sight until it has a frame (`data-drawn`).
    lapkor_canvas_show: function() {
        Module["page"]["canvas"].dataset.drawn = "";
    },

    // void lapkor_clip_begin()
    lapkor_clip_begin__deps: ["$lapkorCanvas"],
    lapkor_clip_begin: function() {
        lapkorCanvas.context.save();
        lapkorCanvas.context.beginPath();
    },
    // void lapkor_clip_rect(int x, int y, int width, int height)
    lapkor_clip_rect__deps: ["$lapkorCanvas"],
    lapkor_clip_rect: function(x, y, width, height) {
        lapkorCanvas.context.rect(x, y, width, height);
    },
    // void lapkor_clip_end()
    lapkor_clip_end__deps: ["$lapkorCanvas"],
    lapkor_clip_end: function() {
        lapkorCanvas.context.clip();
    },
    // void lapkor_unclip()
    lapkor_unclip__deps: ["$lapkorCanvas"],
    lapkor_unclip: function() {
        lapkorCanvas.context.restore();
    },
});
