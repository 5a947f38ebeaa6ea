#include "forms/drawing/scene_drawing.h"

#include <algorithm>
#include <cmath>

#include "forms/drawing/device_grid.h"
#include "forms/drawing/drops_in_sight.h"

namespace forms::drawing {

namespace {

void drawLabel(Canvas& canvas, const ElementDesign& design, const Element& label, const Rect& rect,
               std::string_view face, double ratio) {
    if (design.opaque) {
        canvas.fillRect(rect, design.backColour);
    }
    if (label.caption().empty() || design.font.pixels == 0) {
        return;
    }
    canvas.drawText(rect, label.caption(), textFontOf(design.font, face, ratio), design.foreColour,
                    design.alignment);
}

// A solid outline `line` device pixels wide inside the rectangle.
void drawOutline(Canvas& canvas, const Rect& rect, Colour colour, int line) {
    const int right = rect.x + rect.width, bottom = rect.y + rect.height;
    canvas.fillRect({rect.x, rect.y, rect.width, line}, colour);
    canvas.fillRect({rect.x, bottom - line, rect.width, line}, colour);
    canvas.fillRect({rect.x, rect.y, line, rect.height}, colour);
    canvas.fillRect({right - line, rect.y, line, rect.height}, colour);
}

// A one-pixel outline inside the rectangle; dotted is every other pixel, starting at each
// corner.
void drawShape(Canvas& canvas, const ElementDesign& design, const Rect& rect,
               const DeviceGrid& grid) {
    const Colour colour = design.borderColour;
    const int line = std::max(1, grid.scaled(1));
    const int right = rect.x + rect.width, bottom = rect.y + rect.height;
    if (design.borderStyle == BorderStyle::Solid) {
        drawOutline(canvas, rect, colour, line);
        return;
    }
    for (int x = rect.x; x + line <= right; x += 2 * line) {
        canvas.fillRect({x, rect.y, line, line}, colour);
        canvas.fillRect({x, bottom - line, line, line}, colour);
    }
    for (int y = rect.y; y + line <= bottom; y += 2 * line) {
        canvas.fillRect({rect.x, y, line, line}, colour);
        canvas.fillRect({right - line, y, line, line}, colour);
    }
}

void drawPicture(Canvas& canvas, std::size_t row, Size picture, bool stretch, const Rect& rect,
                 const DeviceGrid& grid) {
    if (picture.width == 0 || picture.height == 0) {
        return;  // a picture that is not there (yet) has nothing to copy
    }
    if (stretch) {
        canvas.drawPicture(row, rect, {0, 0, picture.width, picture.height});
        return;
    }
    // At natural size from the top-left corner, cut off at the element's edges.
    const int shownWidth =
        std::clamp(static_cast<int>(std::lround(rect.width / grid.ratio())), 0, picture.width);
    const int shownHeight =
        std::clamp(static_cast<int>(std::lround(rect.height / grid.ratio())), 0, picture.height);
    if (shownWidth == 0 || shownHeight == 0) {
        return;
    }
    canvas.drawPicture(row, {rect.x, rect.y, grid.scaled(shownWidth), grid.scaled(shownHeight)},
                       {0, 0, shownWidth, shownHeight});
}

// Elements 1 and up of an image array, those in sight only.
void drawArray(Canvas& canvas, std::size_t row, const ImageArray& array,
               const ElementDesign& design, const Element& element0, Size picture, Size area,
               const DeviceGrid& grid) {
    forEachDropInSight(array, element0, area, [&](Twips left, Twips top) {
        drawPicture(canvas, row, picture, design.stretch,
                    grid.rect(left, top, element0.width(), element0.height()), grid);
    });
}

}  // namespace

TextFont textFontOf(const Font& font, std::string_view face, double ratio) {
    return TextFont{face, static_cast<int>(std::lround(font.pixels * ratio)), font.italic};
}

void drawScene(Canvas& canvas, const Scene& scene, std::span<const Size> pictureSizes,
               const View& view, const std::optional<Ghost>& ghost) {
    const FormDesign& design = scene.design();
    const DeviceGrid grid(view.ratio);
    canvas.fillRect({0, 0, grid.scaled(view.area.width), grid.scaled(view.area.height)},
                    scene.window().backColour);
    // Every element draws within its rectangle, so one that misses the part asked for costs
    // nothing, above all a label's text.
    const auto missed = [&view](const Rect& rect) {
        return !view.toDraw.empty() && !view.toDraw.intersects(rect);
    };
    if (ghost) {
        const Rect outline = grid.rect(ghost->left, ghost->top, ghost->width, ghost->height);
        if (!missed(outline)) {
            drawOutline(canvas, outline, kGhostColour, std::max(1, grid.scaled(1)));
        }
    }

    // The design lists the elements front first.
    for (std::size_t row = design.elements.size(); row-- > 0;) {
        const ElementDesign& element = design.elements[row];
        const Element& live = scene.element(row);
        const Rect rect = grid.rect(live.left(), live.top(), live.width(), live.height());
        // The copies of an array's element 0 lie elsewhere and pass their own test.
        if (!element.indexed && missed(rect)) {
            continue;
        }
        switch (element.kind) {
            case Kind::Label:
                if (live.visible()) {
                    drawLabel(canvas, element, live, rect, design.window.fontFace, grid.ratio());
                }
                break;
            case Kind::Shape:
                if (live.visible()) {
                    drawShape(canvas, element, rect, grid);
                }
                break;
            case Kind::Image:
                // The array's copies stand behind their element 0.
                if (element.indexed) {
                    drawArray(canvas, row, scene.array(ImageId{static_cast<std::uint8_t>(row)}),
                              element, live, pictureSizes[row], view.area, grid);
                }
                if (live.visible()) {
                    drawPicture(canvas, row, pictureSizes[row], element.stretch, rect, grid);
                }
                break;
            case Kind::Timer:
                break;
        }
    }
}

}  // namespace forms::drawing
