// Twips to device pixels. Twips become pixels at 15 a logical pixel and every edge is rounded
// to a whole device pixel, so that lines, text and pictures stay sharp at any device pixel
// ratio.
#pragma once

#include <cmath>

#include "forms/design.h"
#include "forms/drawing/geometry.h"

namespace forms::drawing {

class DeviceGrid {
  public:
    explicit DeviceGrid(double ratio) : ratio_(ratio) {}
    double ratio() const { return ratio_; }
    int pixels(double twips) const {
        return static_cast<int>(std::lround(twips * ratio_ / kTwipsPerPixel));
    }
    // Position and size are rounded apart, so that every drop and every label keeps its size
    // wherever it stands.
    Rect rect(Twips left, Twips top, Twips width, Twips height) const {
        return Rect{pixels(left), pixels(top), pixels(width), pixels(height)};
    }
    // A picture's own pixels are logical pixels.
    int scaled(int logicalPixels) const {
        return static_cast<int>(std::lround(logicalPixels * ratio_));
    }

  private:
    double ratio_;
};

// The client area's logical size, in pixels.
inline Size clientSize(const FormDesign& design) {
    return Size{static_cast<int>(std::lround(design.window.clientWidth / kTwipsPerPixel)),
                static_cast<int>(std::lround(design.window.clientHeight / kTwipsPerPixel))};
}

}  // namespace forms::drawing
