#include "forms/web/canvas_target.h"

#include <emscripten.h>

// The context and the pictures by design row live on the module, so that every call finds them
// without a lookup in the page. Colours are 0x00BBGGRR.
// clang-format off
EM_JS(void, lapkor_canvas_open, (const char* canvasId), {
    const canvas = document.getElementById(UTF8ToString(canvasId));
    Module["lapkorCanvas"] = {
        context: canvas.getContext("2d", {alpha: false}),
        pictures: [],
        ascents: new Map(),
        colour: (bgr) => "rgb(" + (bgr & 255) + "," + ((bgr >> 8) & 255) + "," + ((bgr >> 16) & 255) + ")"
    };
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
// clang-format on

namespace forms::web {

static_assert(static_cast<int>(Alignment::Left) == 0 && static_cast<int>(Alignment::Right) == 1 &&
                  static_cast<int>(Alignment::Centre) == 2,
              "the order of the text alignments in lapkor_canvas_text");

CanvasTarget::CanvasTarget(const FormDesign& design, const char* canvasId)
    : pictureSizes_(design.elements.size()) {
    lapkor_canvas_open(canvasId);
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
