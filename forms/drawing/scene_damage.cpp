#include "forms/drawing/scene_damage.h"

#include <cmath>
#include <utility>

#include "forms/drawing/drops_in_sight.h"

namespace forms::drawing {

namespace {

// The logical pixels a rectangle of twips touches, with one to spare on every side for the
// painter's rounding to device pixels.
Rect pixelsOf(Twips left, Twips top, Twips width, Twips height) {
    const auto edge = [](double twips, double spare) {
        return static_cast<int>(spare < 0 ? std::floor(twips / kTwipsPerPixel) + spare
                                          : std::ceil(twips / kTwipsPerPixel) + spare);
    };
    const int x0 = edge(left, -1), y0 = edge(top, -1);
    const int x1 = edge(double{left} + width, 1), y1 = edge(double{top} + height, 1);
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

std::vector<Rect> dropsDrawn(const ImageArray& array, const Element& element0, Size area) {
    std::vector<Rect> drawn;
    forEachDropInSight(array, element0, area, [&](Twips left, Twips top) {
        drawn.push_back(pixelsOf(left, top, element0.width(), element0.height()));
    });
    return drawn;
}

}  // namespace

SceneDamage::SceneDamage(const Scene& scene, Size area) : drawn_(snapshotOf(scene, area)) {}

Region SceneDamage::take(const Scene& scene, Size area) {
    Snapshot now = snapshotOf(scene, area);
    Region damage;
    if (now.backColour != drawn_.backColour) {
        damage.add({0, 0, area.width, area.height});
    }
    for (std::size_t row = 0; row < now.elements.size(); ++row) {
        const Look& before = drawn_.elements[row];
        const Look& after = now.elements[row];
        if (after == before) {
            continue;
        }
        for (const Look* look : {&before, &after}) {
            if (look->visible) {
                damage.add(pixelsOf(look->left, look->top, look->width, look->height));
            }
        }
    }
    for (std::size_t array = 0; array < now.drops.size(); ++array) {
        if (now.drops[array] == drawn_.drops[array]) {
            continue;
        }
        for (const auto* drops : {&drawn_.drops[array], &now.drops[array]}) {
            for (const Rect& drop : *drops) {
                damage.add(drop);
            }
        }
    }
    drawn_ = std::move(now);
    return damage;
}

SceneDamage::Snapshot SceneDamage::snapshotOf(const Scene& scene, Size area) {
    const FormDesign& design = scene.design();
    Snapshot snapshot{scene.window().backColour, {}, {}};
    for (std::size_t row = 0; row < design.elements.size(); ++row) {
        const Element& live = scene.element(row);
        snapshot.elements.push_back(Look{live.left(), live.top(), live.width(), live.height(),
                                         design.elements[row].kind != Kind::Timer && live.visible(),
                                         live.caption()});
        if (design.elements[row].indexed) {
            snapshot.drops.push_back(
                dropsDrawn(scene.array(ImageId{static_cast<std::uint8_t>(row)}), live, area));
        }
    }
    return snapshot;
}

}  // namespace forms::drawing
