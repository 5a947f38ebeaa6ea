// The elements of an image array that can be seen: shown, and at least partly inside the area
// drawn. A play makes up to 32,767 drops and nearly all end hidden or far below the window;
// in a play's order of the tops the drawing and the damage look only at the run of drops whose
// tops lie within the area's height, and otherwise pass over the rest without drawing them.
#pragma once

#include "forms/drawing/geometry.h"
#include "forms/scene.h"
#include "forms/sparse_scan.h"

namespace forms::drawing {

// Calls `visit(left, top)` for each such element, in index order; every one is as wide and
// high as element 0. `area` is in logical pixels.
template <typename Visit>
void forEachDropInSight(const ImageArray& array, const Element& element0, Size area,
                        Visit&& visit) {
    const Twips width = element0.width(), height = element0.height();
    const auto areaWidth = static_cast<Twips>(area.width * kTwipsPerPixel);
    const auto areaHeight = static_cast<Twips>(area.height * kTwipsPerPixel);
    const auto lefts = array.lefts();
    const auto tops = array.tops();
    const auto visibles = array.visibles();
    const auto [from, to] = array.slotsWithTopsBetween([&](Twips top) { return top + height > 0; },
                                                       [&](Twips top) { return top < areaHeight; });
    // In a long play nearly every drop lies below the area.
    forms::forEachMatch(
        from, to, [&](std::size_t i) { return tops[i] < areaHeight; },
        [&](std::size_t i) {
            if (visibles[i] != 0 && tops[i] + height > 0 && lefts[i] < areaWidth &&
                lefts[i] + width > 0) {
                visit(lefts[i], tops[i]);
            }
        });
}

}  // namespace forms::drawing
