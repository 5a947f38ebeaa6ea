/*
 * Finds the places to repaint by comparing the live scene with a snapshot of how it was last
 * drawn. Each call to take() compares the background, then row by row the elements and the drops
 * of image arrays, adds old and new places to the region, and leaves the snapshot equal to the
 * scene. A second call without a change in between therefore gives an empty region, so a caller
 * must use each result.
 */
#include "forms/drawing/scene_damage.h"

#include <cmath>
#include <utility>

#include "forms/drawing/drops_in_sight.h"

namespace forms::drawing {

namespace {

// The squares of the drops of `array` drawn now, into `drawn`, whose storage is kept from one
// step to the next.
void dropsDrawn(const ImageArray& array, const Element& element0, Size area,
                std::vector<Rect>& drawn) {
    drawn.clear();
    forEachDropInSight(array, element0, area, [&](Twips left, Twips top) {
        drawn.push_back(pixelsOf(left, top, element0.width(), element0.height()));
    });
}

}  // namespace

// The near edges round down and the far ones up, then each moves out by one pixel. With left 100
// and width 225, the edges 6.67 and 21.67 become 5 and 23, so the width is 18.
Rect pixelsOf(Twips left, Twips top, Twips width, Twips height) {
    const auto edge = [](double twips, double spare) {
        return static_cast<int>(spare < 0 ? std::floor(twips / kTwipsPerPixel) + spare
                                          : std::ceil(twips / kTwipsPerPixel) + spare);
    };
    const int x0 = edge(left, -1), y0 = edge(top, -1);
    // The sum is formed in double, so single precision cannot round the far edge before the
    // division.
    const int x1 = edge(double{left} + width, 1), y1 = edge(double{top} + height, 1);
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

SceneDamage::SceneDamage(const Scene& scene, Size area) {
    const FormDesign& design = scene.design();
    drawn_.backColour = scene.window().backColour;
    // `drops` gets one list per indexed row, in row order; take() finds the lists again by
    // counting in that same order.
    for (std::size_t row = 0; row < design.elements.size(); ++row) {
        drawn_.elements.push_back(lookOf(scene, row));
        if (design.elements[row].indexed) {
            dropsDrawn(scene.array(ImageId{static_cast<std::uint8_t>(row)}), scene.element(row),
                       area, drawn_.drops.emplace_back());
        }
    }
}

// The snapshot is brought up to date in place: a step changes a few values of it, and making
// it anew would copy every caption and allocate every list at every step.
Region SceneDamage::take(const Scene& scene, Size area) {
    const FormDesign& design = scene.design();
    Region damage;
    // Even with the whole area damaged the loop below must run, since it also updates the
    // snapshot.
    if (scene.window().backColour != drawn_.backColour) {
        drawn_.backColour = scene.window().backColour;
        damage.add({0, 0, area.width, area.height});
    }
    std::size_t array = 0;
    for (std::size_t row = 0; row < design.elements.size(); ++row) {
        Look& before = drawn_.elements[row];
        if (!before.shows(scene, row)) {
            Look after = lookOf(scene, row);
            // The old place has to be painted over and the new one painted; a side that is hidden
            // adds nothing.
            for (const Look* look : {&before, &after}) {
                if (look->visible) {
                    damage.add(pixelsOf(look->left, look->top, look->width, look->height));
                }
            }
            before = std::move(after);
        }
        if (!design.elements[row].indexed) {
            continue;
        }
        std::vector<Rect>& drops = drawn_.drops[array++];
        dropsDrawn(scene.array(ImageId{static_cast<std::uint8_t>(row)}), scene.element(row), area,
                   dropsNow_);
        // Compared as whole pixel squares: a drop that moves without changing its rounded square
        // causes no damage.
        if (dropsNow_ == drops) {
            continue;
        }
        for (const auto* squares : {&drops, &dropsNow_}) {
            for (const Rect& drop : *squares) {
                damage.add(drop);
            }
        }
        // The old list's storage goes to `dropsNow_`, which is cleared before it is filled again.
        drops.swap(dropsNow_);
    }
    return damage;
}

SceneDamage::Look SceneDamage::lookOf(const Scene& scene, std::size_t row) {
    const Element& live = scene.element(row);
    return Look{live.left(),
                live.top(),
                live.width(),
                live.height(),
                scene.design().elements[row].kind != Kind::Timer && live.visible(),
                live.caption()};
}

// Must compare the same fields as lookOf() fills, with the same rule for timers; otherwise an
// unchanged element would count as changed at every step. Comparing in place spares copying the
// caption.
bool SceneDamage::Look::shows(const Scene& scene, std::size_t row) const {
    const Element& live = scene.element(row);
    return left == live.left() && top == live.top() && width == live.width() &&
           height == live.height() &&
           visible == (scene.design().elements[row].kind != Kind::Timer && live.visible()) &&
           caption == live.caption();
}

}  // namespace forms::drawing
