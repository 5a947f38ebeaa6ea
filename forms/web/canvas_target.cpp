#include "forms/web/canvas_target.h"

#include <emscripten.h>

#include <utility>

#include "forms/drawing/device_grid.h"

// The context and the pictures by design row live on the module, so that every call finds them
// without a lookup in the page. Colours are 0x00BBGGRR.
//
// The page's style lays the canvas out from the client size given here (its width in CSS pixels
// where it fits, and its aspect); the height is then set to the rows the drawing covers at the
// ratio of the width, so that both ratios are one. The backing store follows the device pixels
// the canvas covers after each layout and each change of the pixel ratio; the first width is
// returned at once.
using ResizedCallback = void (*)(void*, int);

// clang-format off
EM_JS(int, lapkor_canvas_open, (int width, int height, ResizedCallback resized, void* target), {
    const canvas = Module["page"]["canvas"];
    canvas.style.setProperty("--lapkor-width", width + "px");
    canvas.style.setProperty("--lapkor-aspect", String(width / height));
    Module["lapkorCanvas"] = {
        context: canvas.getContext("2d", {alpha: false}),
        pictures: [],
        ascents: new Map(),
        colour: (bgr) => "rgb(" + (bgr & 255) + "," + ((bgr >> 8) & 255) + "," + ((bgr >> 16) & 255) + ")"
    };
    const fit = (deviceWidth, deviceHeight) => {
        const rows = Math.round(height * deviceWidth / width);
        if (deviceHeight !== rows) {
            canvas.style.height = rows / devicePixelRatio + "px";
        }
        if (canvas.width === deviceWidth && canvas.height === deviceHeight) {
            return false;
        }
        canvas.width = deviceWidth;
        canvas.height = deviceHeight;
        return true;
    };
    // The CSS size times the ratio, rounded; the device box, where the browser reports it, says
    // which way it snapped the canvas's edges onto its pixels. A browser that emulates another
    // ratio (developer tools, the tests' Chromium) reports the box at the screen's own ratio, and
    // a change of ratio alone leaves the CSS size as it was, so the ratio is watched too.
    const measure = (entry) => {
        const box = canvas.getBoundingClientRect();
        const width = Math.round(box.width * devicePixelRatio);
        const height = Math.round(box.height * devicePixelRatio);
        const device = entry && entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
        const snapped = device && Math.abs(device.inlineSize - width) <= 1 &&
                        Math.abs(device.blockSize - height) <= 1;
        return snapped ? [device.inlineSize, device.blockSize] : [width, height];
    };
    const refit = (entry) => {
        const [deviceWidth, deviceHeight] = measure(entry);
        if (deviceWidth > 0 && fit(deviceWidth, deviceHeight)) {
            wasmTable.get(resized)(target, deviceWidth);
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
    const [deviceWidth, deviceHeight] = measure(null);
    fit(deviceWidth, deviceHeight);
    return deviceWidth;
});

EM_JS(void, lapkor_canvas_add_picture, (int row, const char* name, int length, int* size), {
    const file = UTF8ToString(name, length);
    const picture = Module["pictures"] && Module["pictures"][file];
    if (!picture) {
        throw new Error("the picture " + file + " is not loaded");
    }
    Module["lapkorCanvas"].pictures[row] = picture;
    const natural = "naturalWidth" in picture;
    HEAP32[size >> 2] = natural ? picture.naturalWidth : picture.width;
    HEAP32[(size >> 2) + 1] = natural ? picture.naturalHeight : picture.height;
});

EM_JS(void, lapkor_canvas_fill, (int x, int y, int width, int height, int colour), {
    const target = Module["lapkorCanvas"];
    target.context.fillStyle = target.colour(colour);
    target.context.fillRect(x, y, width, height);
});

// Qt puts the baseline one font ascent below the top of the rectangle; the font's ascent by the
// alphabetic baseline is the same figure, so the letters land on the same rows as on the desktop
// (the 'top' baseline would lift them by a few pixels).
EM_JS(void, lapkor_canvas_text, (int x, int y, int width, int height, const char* text, int length,
                                 int pixels, int italic, int colour, int alignment), {
    const target = Module["lapkorCanvas"];
    const context = target.context;
    const font = (italic ? "italic " : "") + "bold " + pixels + "px 'Lapkor Sans'";
    context.font = font;
    context.textBaseline = "alphabetic";
    let ascent = target.ascents.get(font);
    if (ascent === undefined) {
        ascent = Math.round(context.measureText("").fontBoundingBoxAscent);
        target.ascents.set(font, ascent);
    }
    const align = ["left", "right", "center"][alignment];
    context.textAlign = align;
    context.fillStyle = target.colour(colour);
    context.save();
    context.beginPath();
    context.rect(x, y, width, height);
    context.clip();
    const at = align === "left" ? x : align === "right" ? x + width : x + width / 2;
    context.fillText(UTF8ToString(text, length), at, y + ascent);
    context.restore();
});

EM_JS(void, lapkor_canvas_picture, (int row, int x, int y, int width, int height, int sourceX,
                                    int sourceY, int sourceWidth, int sourceHeight), {
    const target = Module["lapkorCanvas"];
    target.context.imageSmoothingEnabled = false;
    target.context.drawImage(target.pictures[row], sourceX, sourceY, sourceWidth, sourceHeight,
                             x, y, width, height);
});

EM_JS(void, lapkor_clip_begin, (), {
    const context = Module["lapkorCanvas"].context;
    context.save();
    context.beginPath();
});
EM_JS(void, lapkor_clip_rect, (int x, int y, int width, int height), {
    Module["lapkorCanvas"].context.rect(x, y, width, height);
});
EM_JS(void, lapkor_clip_end, (), {
    Module["lapkorCanvas"].context.clip();
});
EM_JS(void, lapkor_unclip, (), {
    Module["lapkorCanvas"].context.restore();
});
// clang-format on

namespace forms::web {

static_assert(static_cast<int>(Alignment::Left) == 0 && static_cast<int>(Alignment::Right) == 1 &&
                  static_cast<int>(Alignment::Centre) == 2,
              "the order of the text alignments in lapkor_canvas_text");

CanvasTarget::CanvasTarget(const FormDesign& design, std::function<void()> resized)
    : pictureSizes_(design.elements.size()),
      client_(drawing::clientSize(design)),
      resized_(std::move(resized)) {
    const int deviceWidth =
        lapkor_canvas_open(client_.width, client_.height, &CanvasTarget::onResized, this);
    ratio_ = static_cast<double>(deviceWidth) / client_.width;
    for (std::size_t row = 0; row < design.elements.size(); ++row) {
        const std::string_view picture = design.elements[row].picture;
        if (picture.empty()) {
            continue;
        }
        int size[2] = {0, 0};
        lapkor_canvas_add_picture(static_cast<int>(row), picture.data(),
                                  static_cast<int>(picture.size()), size);
        pictureSizes_[row] = {size[0], size[1]};
    }
}

void CanvasTarget::onResized(void* target, int deviceWidth) {
    auto& self = *static_cast<CanvasTarget*>(target);
    self.ratio_ = static_cast<double>(deviceWidth) / self.client_.width;
    self.resized_();
}

void CanvasTarget::clip(const drawing::Region& region) {
    lapkor_clip_begin();
    for (const drawing::Rect& rect : region.rects()) {
        lapkor_clip_rect(rect.x, rect.y, rect.width, rect.height);
    }
    lapkor_clip_end();
}

void CanvasTarget::unclip() {
    lapkor_unclip();
}

void CanvasTarget::fillRect(const drawing::Rect& rect, Colour colour) {
    lapkor_canvas_fill(rect.x, rect.y, rect.width, rect.height, static_cast<int>(colour));
}

void CanvasTarget::drawText(const drawing::Rect& rect, std::string_view text,
                            const drawing::TextFont& font, Colour colour, Alignment alignment) {
    lapkor_canvas_text(rect.x, rect.y, rect.width, rect.height, text.data(),
                       static_cast<int>(text.size()), font.pixels, font.italic ? 1 : 0,
                       static_cast<int>(colour), static_cast<int>(alignment));
}

void CanvasTarget::drawPicture(std::size_t row, const drawing::Rect& destination,
                               const drawing::Rect& source) {
    lapkor_canvas_picture(static_cast<int>(row), destination.x, destination.y, destination.width,
                          destination.height, source.x, source.y, source.width, source.height);
}

}  // namespace forms::web
