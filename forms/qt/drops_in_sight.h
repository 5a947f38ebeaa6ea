// The elements of an image array that can be seen: shown, and at least partly inside the area
// drawn. A play makes up to 32,767 drops and nearly all end hidden or far below the window;
// the painter and the damage both pass over those without drawing them.
#pragma once

#include <QSize>
#include <cstddef>

#include "forms/scene.h"

namespace forms::qt {

// Calls `visit(left, top)` for each such element, in index order; every one is as wide and
// high as element 0.
template <typename Visit>
void forEachDropInSight(const ImageArray& array, const Element& element0, QSize area,
                        Visit&& visit) {
    const Twips width = element0.width(), height = element0.height();
    const double areaWidth = area.width() * double{kTwipsPerPixel};
    const double areaHeight = area.height() * double{kTwipsPerPixel};
    const auto lefts = array.lefts();
    const auto tops = array.tops();
    const auto visibles = array.visibles();
    for (std::size_t i = 0; i < visibles.size(); ++i) {
        if (visibles[i] != 0 && tops[i] < areaHeight && tops[i] + height > 0 &&
            lefts[i] < areaWidth && lefts[i] + width > 0) {
            visit(lefts[i], tops[i]);
        }
    }
}

}  // namespace forms::qt
