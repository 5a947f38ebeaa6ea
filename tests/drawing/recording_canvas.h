// A canvas that keeps the list of calls made to it, in order: what a front end would be asked
// to draw, without drawing it.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "forms/drawing/canvas.h"
#include "forms/drawing/device_grid.h"
#include "forms/drawing/scene_drawing.h"
#include "window/lapkor_design.h"

namespace drawing_test {

using forms::drawing::Rect;

enum class What { Fill, Text, Picture };

struct Call {
    What what;
    Rect rect;  // the filled rectangle, the label's, or the picture's destination
    forms::Colour colour = 0;
    std::string text{};
    forms::drawing::TextFont font{};
    forms::Alignment alignment = forms::Alignment::Left;
    std::size_t row = 0;  // the picture's
    Rect source{};
};

class RecordingCanvas final : public forms::drawing::Canvas {
  public:
    void fillRect(const Rect& rect, forms::Colour colour) override {
        calls.push_back({.what = What::Fill, .rect = rect, .colour = colour});
    }
    void drawText(const Rect& rect, std::string_view text, const forms::drawing::TextFont& font,
                  forms::Colour colour, forms::Alignment alignment) override {
        calls.push_back({.what = What::Text,
                         .rect = rect,
                         .colour = colour,
                         .text = std::string(text),
                         .font = font,
                         .alignment = alignment});
    }
    void drawPicture(std::size_t row, const Rect& destination, const Rect& source) override {
        calls.push_back({.what = What::Picture, .rect = destination, .row = row, .source = source});
    }

    // The calls that satisfy `test`, in order.
    template <typename Test>
    std::vector<Call> where(Test&& test) const {
        std::vector<Call> found;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(found), test);
        return found;
    }
    // The place of the first call that satisfies `test`, or -1.
    template <typename Test>
    long firstWhere(Test&& test) const {
        const auto found = std::find_if(calls.begin(), calls.end(), test);
        return found == calls.end() ? -1 : found - calls.begin();
    }

    std::vector<Call> calls;
};

// The sizes of the game's own pictures, by row of its design.
inline std::vector<forms::drawing::Size> lapkorPictureSizes() {
    std::vector<forms::drawing::Size> sizes(window::kElements.size());
    sizes[window::Image1.row] = {15, 15};
    sizes[window::Image2.row] = {93, 14};
    sizes[window::Image3.row] = {250, 400};
    return sizes;
}

// A whole frame of the scene at a ratio, or only the part `toDraw` (device pixels) of it.
inline RecordingCanvas drawn(
    const forms::Scene& scene, double ratio, forms::drawing::Region toDraw = {},
    const std::vector<forms::drawing::Size>& pictureSizes = lapkorPictureSizes()) {
    RecordingCanvas canvas;
    forms::drawing::drawScene(canvas, scene, pictureSizes,
                              {ratio, forms::drawing::clientSize(scene.design()), toDraw});
    return canvas;
}

}  // namespace drawing_test
