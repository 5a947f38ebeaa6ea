// The longest play: past the last index of the drop array, at the fastest level, with the
// score driven to both ends of its range. Some nine and a half hours of virtual time.
#include <gtest/gtest.h>

#include <vector>

#include "../rules/play_fixture.h"
#include "observed_play.h"

namespace reliability {
namespace {

using namespace window;
using rules_test::drawFor;
using rules_test::kStepsToCatchBand;

constexpr std::int16_t kMaxDrops = forms::ImageArray::kMaxIndex;
constexpr int kCatchColumn = 3500;  // under the catcher, which stays at 3120 to 4515
constexpr int kMissColumn = 255;    // well left of it
constexpr forms::Millis kSecond = 1000;
constexpr forms::Millis kMinute = 60 * kSecond;
constexpr forms::Millis kHour = 60 * kMinute;
constexpr std::int16_t kKeyResume = 111;

// A step costs about 0.35 ns a drop in the optimised build and a hundred times more under the
// sanitizers, where the play would take a quarter of an hour. There the play makes most of
// its drops at once near the start (as `timer1` lines of a replay do) and runs for minutes
// instead of hours; it still passes the last drop with the array full and meets both ends of
// the score. How single precision rounds far below the field is then shown by FarBelowTheField.
struct PlayLength {
    int burst;                    // drops made at once after the first one
    forms::Millis caughtStretch;  // played while every drop is caught
    forms::Millis beyondLast;     // played on after the last drop
};
#ifdef __SANITIZE_ADDRESS__
constexpr PlayLength kLength{kMaxDrops - 400, 1 * kMinute, 2 * kMinute};
#else
constexpr PlayLength kLength{0, 5 * kHour + 30 * kMinute, 15 * kMinute};
#endif

// Where a drop made at top 0 stands after k steps, each adding 50 in double precision and
// narrowing to single: exact up to 2^24, then rounded, as the rules must do it too.
class FallTable {
  public:
    float after(std::size_t steps) {
        while (tops_.size() <= steps) {
            tops_.push_back(static_cast<float>(double{tops_.back()} + 50));
        }
        return tops_[steps];
    }

  private:
    std::vector<float> tops_{0.0F};
};

class LongestPlay : public ::testing::Test {
  protected:
    void SetUp() override {
        p.tap.before = [this](Event event) {
            if (event == Event::Timer1 && p.drops().count() < kMaxDrops) {
                p.play.random.queue(drawFor(column));
            }
        };
        p.tap.after = [this](Event event) {
            if (event == Event::Timer2) {
                ++steps;
            } else if (event == Event::Timer1) {
                ++spawnTicks;
                if (static_cast<std::size_t>(p.drops().count()) > made.size()) {
                    made.push_back({steps, column == kCatchColumn});
                }
            }
        };
        p.form.load();
    }

    void expectEveryDropWhereTheRulesPutIt() {
        ASSERT_EQ(p.module1().DropCount.value_or(0), static_cast<std::int16_t>(made.size()));
        ASSERT_EQ(p.drops().count(), static_cast<std::int16_t>(made.size()));
        for (std::size_t slot = 0; slot < made.size(); ++slot) {
            const auto i = static_cast<std::int16_t>(slot + 1);
            const std::size_t fallen = steps - made[slot].step;
            ASSERT_EQ(p.drops().top(i), fall.after(fallen)) << "drop " << i << " after " << fallen;
            ASSERT_EQ(p.drops().visible(i), !(made[slot].caught && fallen >= kStepsToCatchBand))
                << "drop " << i << " after " << fallen;
        }
    }

    // Plays on in big strides of virtual time until the clock reads `until`.
    void playUntil(forms::Millis until) {
        while (p.play.clock.now() < until && !HasFatalFailure()) {
            p.advance(std::min(10 * kMinute, until - p.play.clock.now()));
            expectEveryDropWhereTheRulesPutIt();
        }
    }

    struct Made {
        std::size_t step;  // steps of the play before the drop was made
        bool caught;
    };

    ObservedPlay p;
    FallTable fall;
    int column = kCatchColumn;
    std::size_t steps = 0;
    long spawnTicks = 0;
    std::vector<Made> made;
};

TEST_F(LongestPlay, RunsPastTheLastDropWithTheScoreStuckAtBothEnds) {
    // The fastest level: the row for 40 acts after the first drop's first step.
    p.module1().Score = 40;
    p.advance(1040);
    ASSERT_EQ(p.scene()[Timer2].interval(), 30);
    ASSERT_EQ(p.scene()[Label5].caption(), "5");

    // Every drop is caught: the score climbs into its top end and stays there.
    p.module1().Score = 32767 - 100;
    for (int drop = 0; drop < kLength.burst; ++drop) {
        p.form.raiseTimer(Timer1);
    }
    playUntil(p.play.clock.now() + kLength.caughtStretch);
    EXPECT_EQ(p.module1().Score, 32767);
    EXPECT_TRUE(p.scene()[Timer2].enabled()) << "a wrapped score would have lost the play";

    // Every drop is missed near the bottom end. A negative score stops the play after each
    // step, so the player resumes every step and the spawn clock is raised once a second.
    column = kMissColumn;
    p.module1().Score = -32768 + 5;
    for (int step = 0; step < 120 * 33 && !HasFatalFailure(); ++step) {
        p.form.keyPress(kKeyResume);
        if (step % 33 == 0) {
            p.form.raiseTimer(Timer1);
        }
        p.advance(30);
    }
    expectEveryDropWhereTheRulesPutIt();
    EXPECT_EQ(p.module1().Score, -32768);
    EXPECT_TRUE(p.scene()[Label2].visible());

    // Back near the top, on to the last drop and beyond it.
    column = kCatchColumn;
    p.module1().Score = 32767 - 10;
    p.form.keyPress(kKeyResume);
    const forms::Millis lastDrop = p.play.clock.now() + (kMaxDrops - p.drops().count()) * kSecond;
    playUntil(lastDrop + kLength.beyondLast);

    EXPECT_EQ(p.module1().DropCount, kMaxDrops);
    EXPECT_EQ(p.drops().count(), kMaxDrops);
    EXPECT_GT(spawnTicks, kMaxDrops + kLength.beyondLast / kSecond - 5) << "the spawn clock ran on";
    EXPECT_EQ(p.play.random.draws(), kMaxDrops) << "no column drawn without a drop";
    EXPECT_EQ(p.module1().Score, 32767);
    if (kLength.burst == 0) {
        EXPECT_GT(p.drops().top(1), 0x1p24F) << "the first drop fell past exact sums";
    }
}

// Placed far down, where single precision spaces its values wider than a step, a drop moves
// by whatever the rounded sum gives, and from 2^30 on not at all; nothing overflows.
TEST(FarBelowTheField, EveryStepIsTheRoundedSum) {
    const std::vector<float> starts = {0x1p24F - 100,
                                       0x1p25F + 2,
                                       0x1p26F - 8,
                                       0x1p30F - 128,
                                       0x1p30F,
                                       3.0e38F,
                                       std::numeric_limits<float>::max()};
    ObservedPlay p;
    p.form.load();
    for (std::size_t slot = 0; slot < starts.size(); ++slot) {
        p.form.raiseTimer(Timer1);
        p.drops().setTop(static_cast<std::int16_t>(slot + 1), starts[slot]);
    }
    std::vector<float> expected = starts;
    for (int step = 0; step < 1000; ++step) {
        p.play.rules.Timer(Timer2);
        for (std::size_t slot = 0; slot < starts.size(); ++slot) {
            expected[slot] = static_cast<float>(double{expected[slot]} + 50);
            ASSERT_EQ(p.drops().top(static_cast<std::int16_t>(slot + 1)), expected[slot])
                << "from " << starts[slot] << " after " << step + 1;
        }
    }
    EXPECT_EQ(expected[4], 0x1p30F) << "a step smaller than half the spacing rounds away";
    EXPECT_EQ(p.module1().Score, 0);
}

}  // namespace
}  // namespace reliability
