#include <algorithm>
#include <span>
#include <utility>

#include "forms/convert.h"
#include "forms/sparse_scan.h"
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
    drops.moveTops(n, [](Twips top) { return single(double{top} + kFall); });

    // Only a drop whose bottom edge lies less than the miss band below the catcher's top can
    // be caught or missed. The end test and the level table look at the score alone, and
    // doing them again on an unchanged score changes nothing; so running them after the first
    // drop and after each drop that reached a band acts exactly as running them after every
    // drop, at a fraction of the cost in a play with thousands of drops.
    const Twips dropHeight = scene_[Image1].height();
    const Twips catcherTop = scene_[Image2].top();
    const Twips reachEnd = single(catcherTop + kMissBand);
    const auto count = static_cast<std::size_t>(n);
    const std::span<const Twips> tops = std::as_const(drops).tops().first(count);
    const auto bottomOf = [&](Twips top) { return single(double{top} + dropHeight); };
    const auto pastCatcherTop = [&](Twips top) { return bottomOf(top) > catcherTop; };
    const auto shortOfReachEnd = [&](Twips top) { return bottomOf(top) < reachEnd; };
    const auto withinReach = [&](std::size_t slot) {
        const Twips bottom = bottomOf(tops[slot]);
        return bool{bottom > catcherTop} & bool{bottom < reachEnd};
    };
    const auto settle = [&](std::size_t slot) {
        settleDrop(static_cast<std::int16_t>(slot + 1));
        endTest();
        levelTable();
    };

    settle(0);
    // Settling changes no top, so the drops within reach stay where they were found.
    const auto [from, to] = drops.slotsWithTopsBetween(pastCatcherTop, shortOfReachEnd);
    forms::forEachMatch(std::max<std::size_t>(from, 1), std::min(to, count), withinReach, settle);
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
