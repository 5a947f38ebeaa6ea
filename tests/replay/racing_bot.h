// A player for tests of a race: before each step it puts the catcher under the lowest drop still
// above the catch band, as a quick player would, so that a race lasts as long as the drops come.
#pragma once

#include <cmath>

#include "forms/form.h"
#include "window/lapkor_design.h"

namespace replay_test {

inline void steerUnderLowestDrop(forms::Form& form) {
    const forms::Scene& scene = form.scene();
    const forms::ImageArray& drops = scene.array(window::Image1);
    const forms::Element& drop = scene[window::Image1];
    const forms::Element& catcher = scene[window::Image2];
    int lowest = 0;
    for (std::int16_t n = 1; n <= drops.count(); ++n) {
        if (drops.visible(n) && drops.top(n) + drop.height() < catcher.top() &&
            (lowest == 0 || drops.top(n) > drops.top(static_cast<std::int16_t>(lowest)))) {
            lowest = n;
        }
    }
    if (lowest == 0) {
        return;
    }
    const double target =
        drops.left(static_cast<std::int16_t>(lowest)) + (drop.width() - catcher.width()) / 2;
    // A key moves the catcher 80 twips; a few dozen cross the field. One that moves it no more
    // (at the field's edge, or in a pause) is the last, as a player's would be.
    for (int key = 0; key < 100 && std::abs(scene[window::Image2].left() - target) >= 80; ++key) {
        const double before = scene[window::Image2].left();
        form.keyPress(before < target ? 54 : 52);
        if (scene[window::Image2].left() == before) {
            break;
        }
    }
}

}  // namespace replay_test
