#include "forms/convert.h"
#include "logic/lapkor.h"
#include "window/lapkor_design.h"

namespace logic {

using forms::single;
using forms::Twips;
using namespace window;

namespace {
constexpr double kFall = 50;
constexpr double kCatchBand = 50;  // below the catcher's top, the bottom edge of a drop is caught
constexpr double kMissBand = 100;  // and beyond the catch band, up to here, it is missed
}  // namespace

void Lapkor::Timer2_Timer() {
    // The caption shows the score as the tick begins; what this tick changes shows on the next.
    scene_[Label1].setCaption(forms::integerToText(module1_.Score));
    const std::int16_t n = module1_.DropCount.value_or(0);
    if (n < 1) {
        return;
    }
    forms::ImageArray& drops = scene_.array(Image1);

    // Every drop falls, hidden ones and those far below the field too. All fall in one pass
    // before any is settled: settling a drop reads only that drop, the catcher and the score.
    for (Twips& top : drops.tops().first(static_cast<std::size_t>(n))) {
        top = single(double{top} + kFall);
    }

    // Only a drop whose bottom edge lies less than the miss band below the catcher's top can
    // be caught or missed. The end test and the level table look at the score alone, and
    // doing them again on an unchanged score changes nothing; so running them after the first
    // drop and after each drop that reached a band acts exactly as running them after every
    // drop, at a fraction of the cost of a play with thousands of drops.
    for (std::int16_t i = 1; i <= n; ++i) {
        const Twips bottom = single(double{drops.top(i)} + scene_[Image1].height());
        const Twips catcherTop = scene_[Image2].top();
        const bool withinReach = bottom > catcherTop && bottom < single(catcherTop + kMissBand);
        if (i == 1 || withinReach) {
            settleDrop(i);
            endTest();
            levelTable();
        }
    }
}

void Lapkor::settleDrop(std::int16_t i) {
    forms::ImageArray& drops = scene_.array(Image1);
    const forms::Element& drop0 = scene_[Image1];
    const forms::Element& catcher = scene_[Image2];

    const bool caught = single(double{drops.top(i)} + drop0.height()) > catcher.top() &&
                        single(double{drops.top(i)} + drop0.height()) <
                            single(double{catcher.top()} + kCatchBand) &&
                        single(double{drops.left(i)} + drop0.width()) > catcher.left() &&
                        drops.left(i) < single(double{catcher.left()} + catcher.width());
    if (caught) {
        raiseScore(module1_);
        drops.setVisible(i, false);
    }

    // Read afresh: a drop caught just now is hidden already and costs nothing.
    const bool missed =
        single(double{drops.top(i)} + drop0.height()) >
            single(double{catcher.top()} + kCatchBand) &&
        single(double{drops.top(i)} + drop0.height()) < single(double{catcher.top()} + kMissBand) &&
        drops.visible(i);
    if (missed) {
        lowerScore(module1_);
    }
}

}  // namespace logic
