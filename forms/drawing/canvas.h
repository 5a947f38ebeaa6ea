// What a front end that draws the window carries out: three calls, every coordinate in device
// pixels. What goes where, in which order and how far is decided once, by the shared scene
// drawing (scene_drawing.h); a canvas only paints.
#pragma once

#include <cstddef>
#include <string_view>

#include "forms/design.h"
#include "forms/drawing/geometry.h"

namespace forms::drawing {

// The design asks for "MS Sans Serif", which a free system does not have; Liberation Sans
// stands in for it, because it covers the Czech letters and its widths let every caption of
// the layout fit its label.
inline constexpr std::string_view kFallbackFace = "Liberation Sans";

// A label's font: bold, in the design's face or else the fallback, `pixels` high in device
// pixels.
struct TextFont {
    std::string_view face;
    int pixels = 0;
    bool italic = false;
};

class Canvas {
  public:
    virtual ~Canvas() = default;

    // Every pixel of `rect` in `colour`, opaque.
    virtual void fillRect(const Rect& rect, Colour colour) = 0;
    // `text` (UTF-8) on one line whose top is the top of `rect`, aligned within its width and
    // clipped to it; only the letters are drawn.
    virtual void drawText(const Rect& rect, std::string_view text, const TextFont& font,
                          Colour colour, Alignment alignment) = 0;
    // The part `source` (the picture's own pixels) of the picture of design row `row`, scaled
    // to `destination` by the nearest pixel, never smoothed; transparent pixels stay so.
    virtual void drawPicture(std::size_t row, const Rect& destination, const Rect& source) = 0;
};

}  // namespace forms::drawing
