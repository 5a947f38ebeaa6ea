// What of the window must be drawn again after an event: every place where an element or a
// drop was drawn before and every place where it is drawn now, wherever the two differ. In a
// play at the fastest level only the few drops on the field move, so a step redraws a few
// small squares instead of the whole window.
#pragma once

#include <string>
#include <vector>

#include "forms/drawing/geometry.h"
#include "forms/scene.h"

namespace forms::drawing {

// The logical pixels a rectangle of twips touches, with one to spare on every side for the
// painter's rounding to device pixels.
Rect pixelsOf(Twips left, Twips top, Twips width, Twips height);

class SceneDamage {
  public:
    // Starts from the scene as it is drawn first.
    SceneDamage(const Scene& scene, Size area);

    // The region, in logical pixels, that differs since the last call or the start. `area` is
    // the part of the window drawn, in logical pixels; drops outside it are not drawn and cost
    // nothing here.
    Region take(const Scene& scene, Size area);

  private:
    struct Look {
        Twips left, top, width, height;
        bool visible;
        std::string caption;
        // Whether the element of `row` looks so in `scene` now.
        bool shows(const Scene& scene, std::size_t row) const;
    };
    struct Snapshot {
        Colour backColour;
        std::vector<Look> elements;  // by row of the design; timers are never visible
        // The squares of the drops drawn, per image array, in index order.
        std::vector<std::vector<Rect>> drops;
    };

    static Look lookOf(const Scene& scene, std::size_t row);

    Snapshot drawn_;
    // The drops' squares of this step, before they are swapped into `drawn_`.
    std::vector<Rect> dropsNow_;
};

}  // namespace forms::drawing
