#include <cmath>

#include "forms/convert.h"
#include "logic/lapkor.h"
#include "window/lapkor_design.h"

namespace logic {

using forms::single;
using namespace window;

void Lapkor::Timer1_Timer() {
    services_.random.reseed();
    forms::ImageArray& drops = scene_.array(Image1);
    // The array's 16-bit index has no room for another drop: the play goes on without one.
    if (module1_.DropCount == forms::ImageArray::kMaxIndex) {
        return;
    }
    module1_.DropCount = static_cast<std::int16_t>(module1_.DropCount.value_or(0) + 1);
    const std::int16_t n = *module1_.DropCount;
    drops.create(n);

    const double W = scene_.window().width;
    const double W2 = scene_.window().width;
    const double L6 = scene_[Label6].left();
    const double L7 = scene_[Label7].left();
    const double D7 = scene_[Label7].width();
    const double r = services_.random.next();
    // The window's width cancels out: the column runs from the right edge of the left border
    // line to 500 twips short of the right border line.
    const double x = std::floor(r * (W - (W2 - L6) - 500)) + L7 + D7;

    drops.setLeft(n, single(x));
    drops.setTop(n, 0);
    drops.setVisible(n, true);
}

}  // namespace logic
