#include <cmath>

#include "forms/convert.h"
#include "logic/lapkor.h"
#include "window/lapkor_design.h"

namespace logic {

using forms::single;
using namespace window;

namespace {
// The columns' span falls this far short of the right border line.
constexpr double kShortOfRightLine = 500;
}  // namespace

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

    // The window's width, read once as its size and once as the place of its right edge,
    // cancels out: the column runs from the right edge of the left border line to some way
    // short of the right border line.
    const double windowWidth = scene_.window().width;
    const double windowRight = scene_.window().width;
    const double rightLineLeft = scene_[Label6].left();
    const double leftLineLeft = scene_[Label7].left();
    const double leftLineWidth = scene_[Label7].width();
    const double draw = services_.random.next();
    const double x =
        std::floor(draw * (windowWidth - (windowRight - rightLineLeft) - kShortOfRightLine)) +
        leftLineLeft + leftLineWidth;

    drops.setLeft(n, single(x));
    drops.setTop(n, 0);
    drops.setVisible(n, true);
}

}  // namespace logic
