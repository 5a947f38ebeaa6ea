/*
 * Models one step of the drops on a plain copy of the play's state. A caller takes a snapshot
 * before the real step, advances that copy here, then compares it with a second snapshot and asks
 * for the text only if they differ. Within the step each drop may change the score, which the end
 * test and level table read straight away.
 */
#include "reference_tick.h"

#include <algorithm>
#include <limits>
#include <sstream>

namespace reliability {

using namespace window;

namespace {

// Sums are made in double and rounded once to float before being stored or compared, so 2^30 + 50
// comes back as 2^30.
float single(double sum) {
    return static_cast<float>(sum);
}

// The sum arrives as an int, so 32767 + 1 is still 32768 here and clamps to 32767 instead of
// wrapping.
std::int16_t saturated(int score) {
    return static_cast<std::int16_t>(std::clamp<int>(
        score, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

void endTest(TickState& s) {
    if (s.score < 0) {
        s.timer1Enabled = false;
        s.timer2Enabled = false;
        s.gameOverShown = true;
    }
}

struct Row {
    std::int16_t score;
    std::int32_t interval;
    std::string level, percent;
};
const std::vector<Row> kRows = {
    {10, 90, "2", "20"}, {20, 70, "3", "40"}, {30, 50, "4", "60"}, {40, 30, "5", "80"}};

// Rows match on equality, so falling from 10 to 9 keeps interval 90 and level 2.
void levelTable(TickState& s) {
    for (const Row& row : kRows) {
        if (s.score == row.score) {
            s.timer2Interval = row.interval;
            s.label5 = row.level;
            s.label15 = row.percent;
        }
    }
    if (s.score == 50) {
        s.label5 = std::string("6");
        s.label15 = std::string("100");
        s.wellDoneShown = true;
        s.timer1Enabled = false;
        s.timer2Enabled = false;
        s.rewardHeight = 6000;
        s.rewardShown = true;
    }
}

}  // namespace

TickState snapshot(const replay::ScriptedPlay& play) {
    const forms::Scene& scene = play.scene;
    const forms::ImageArray& drops = scene.array(Image1);
    TickState s;
    s.score = play.rules.module1().Score;
    s.dropCount = play.rules.module1().DropCount;
    s.tops.assign(drops.tops().begin(), drops.tops().end());
    s.lefts.assign(drops.lefts().begin(), drops.lefts().end());
    s.visible.assign(drops.visibles().begin(), drops.visibles().end());
    s.dropWidth = scene[Image1].width();
    s.dropHeight = scene[Image1].height();
    s.catcherLeft = scene[Image2].left();
    s.catcherTop = scene[Image2].top();
    s.catcherWidth = scene[Image2].width();
    s.timer1Enabled = scene[Timer1].enabled();
    s.timer2Enabled = scene[Timer2].enabled();
    s.timer2Interval = scene[Timer2].interval();
    s.label1 = scene[Label1].caption();
    s.label5 = scene[Label5].caption();
    s.label15 = scene[Label15].caption();
    s.gameOverShown = scene[Label2].visible();
    s.wellDoneShown = scene[Label13].visible();
    s.rewardHeight = scene[Image3].height();
    s.rewardShown = scene[Image3].visible();
    return s;
}

void referenceTimer2Tick(TickState& s) {
    // Written before any drop moves: a catch that takes the score from 9 to 10 leaves the caption
    // at 9 until the next step.
    s.label1 = std::to_string(s.score);
    // With no drops the end test and level table do not run either.
    const int n = s.dropCount.value_or(0);
    for (int i = 1; i <= n; ++i) {
        float& top = s.tops[static_cast<std::size_t>(i - 1)];
        const float left = s.lefts[static_cast<std::size_t>(i - 1)];
        top = single(double{top} + 50);
        // The bounds are strict: with the catcher's top at 6240, a bottom edge at exactly 6240 or
        // 6290 is outside, and so is a drop that only touches the catcher's side.
        if (single(double{top} + s.dropHeight) > s.catcherTop &&
            single(double{top} + s.dropHeight) < single(double{s.catcherTop} + 50) &&
            single(double{left} + s.dropWidth) > s.catcherLeft &&
            left < single(double{s.catcherLeft} + s.catcherWidth)) {
            s.score = saturated(s.score + 1);
            s.visible[static_cast<std::size_t>(i - 1)] = false;
        }
        // A drop caught in the band above is already hidden when it falls into this one, so it
        // costs no point.
        if (single(double{top} + s.dropHeight) > single(double{s.catcherTop} + 50) &&
            single(double{top} + s.dropHeight) < single(double{s.catcherTop} + 100) &&
            s.visible[static_cast<std::size_t>(i - 1)]) {
            s.score = saturated(s.score - 1);
        }
        // Must run after each drop, not once after the loop: two catches from 9 end at 11, yet the
        // row for 10 acts in between, and a dip to -1 stops the timers even if a later catch
        // restores 0.
        endTest(s);
        levelTable(s);
    }
}

std::string difference(const TickState& e, const TickState& a) {
    std::ostringstream out;
    out.precision(9);  // every float exactly
    const auto field = [&](const char* name, const auto& expected, const auto& actual) {
        if (!(expected == actual)) {
            out << name << ": expected " << expected << ", got " << actual << "; ";
        }
    };
    field("score", e.score, a.score);
    // An absent count is printed as -1.
    field("dropCount", e.dropCount.value_or(-1), a.dropCount.value_or(-1));
    field("Timer1 enabled", e.timer1Enabled, a.timer1Enabled);
    field("Timer2 enabled", e.timer2Enabled, a.timer2Enabled);
    field("Timer2 interval", e.timer2Interval, a.timer2Interval);
    field("Label1", e.label1, a.label1);
    field("Label5", e.label5, a.label5);
    field("Label15", e.label15, a.label15);
    field("GAME OVER shown", e.gameOverShown, a.gameOverShown);
    field("WELL DONE shown", e.wellDoneShown, a.wellDoneShown);
    field("Image3 height", e.rewardHeight, a.rewardHeight);
    field("Image3 shown", e.rewardShown, a.rewardShown);
    for (std::size_t d = 0; d < std::min(e.tops.size(), a.tops.size()); ++d) {
        if (e.tops[d] != a.tops[d] || e.visible[d] != a.visible[d]) {
            out << "drop " << d + 1 << ": expected top " << e.tops[d] << " visible " << e.visible[d]
                << ", got top " << a.tops[d] << " visible " << a.visible[d];
            break;
        }
    }
    return out.str();
}

}  // namespace reliability
