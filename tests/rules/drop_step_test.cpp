#include "play_fixture.h"

namespace rules_test {
namespace {

using DropStep = PlayTest;

TEST_F(DropStep, WithoutDropsOnlyRewritesTheScoreCaption) {
    score() = 3;
    step();
    EXPECT_EQ(scene()[Label1].caption(), "3");
    EXPECT_EQ(drops().count(), 0);
    EXPECT_EQ(score(), 3);
}

TEST_F(DropStep, EveryDropFallsFiftyTwipsATickHiddenOrNot) {
    spawnAt(255);
    step();
    spawnAt(300);
    drops().setVisible(1, false);
    step(2);
    EXPECT_EQ(drops().top(1), 150);
    EXPECT_EQ(drops().top(2), 100);
    EXPECT_EQ(scene()[Image1].top(), 0) << "the template never moves";
    EXPECT_FALSE(scene()[Image1].visible());
}

// The catcher spans 3120 to 4515 and the drop is 255 wide; touching edges do not overlap.
struct Column {
    int left;
    bool overlaps;
};
void PrintTo(const Column& column, std::ostream* os) {
    *os << "left " << column.left;
}
class DropAgainstCatcher : public PlayTest, public ::testing::WithParamInterface<Column> {};

TEST_P(DropAgainstCatcher, IsCaughtOnceOrMissedOnce) {
    const Column column = GetParam();
    spawnAt(column.left);
    step(kStepsToCatchBand - 1);
    ASSERT_EQ(score(), 0);

    step();  // bottom edge 6255: the catch band
    EXPECT_EQ(drops().top(1), 6000);
    EXPECT_EQ(score(), column.overlaps ? 1 : 0);
    EXPECT_EQ(drops().visible(1), !column.overlaps);

    step();  // bottom edge 6305: the miss band
    EXPECT_EQ(score(), column.overlaps ? 1 : -1);
    EXPECT_EQ(drops().visible(1), !column.overlaps) << "a missed drop stays visible";

    step(3);  // further down nothing happens any more
    EXPECT_EQ(score(), column.overlaps ? 1 : -1);
    EXPECT_EQ(drops().top(1), 6200);
}

INSTANTIATE_TEST_SUITE_P(Columns, DropAgainstCatcher,
                         ::testing::Values(Column{3000, true},    // overlaps the left end
                                           Column{3500, true},    // over the middle
                                           Column{4514, true},    // one twip inside the right end
                                           Column{2865, false},   // right edge on the left end
                                           Column{4515, false},   // left edge on the right end
                                           Column{255, false}));  // far to the left

TEST_F(DropStep, ScoreCaptionLagsOneTickBehind) {
    spawnAt(3500);
    step(kStepsToCatchBand);
    EXPECT_EQ(score(), 1);
    EXPECT_EQ(scene()[Label1].caption(), "0");
    step();
    EXPECT_EQ(scene()[Label1].caption(), "1");
}

TEST_F(DropStep, TwoDropsSettledInOneTickBothCount) {
    spawnAt(3500);
    spawnAt(3600);
    spawnAt(255);
    step(kStepsToCatchBand);
    EXPECT_EQ(score(), 2);
    EXPECT_FALSE(drops().visible(1));
    EXPECT_FALSE(drops().visible(2));
    EXPECT_TRUE(drops().visible(3));
}

TEST_F(DropStep, TheCatcherCountsWhereItStandsWhenTheTickRuns) {
    spawnAt(3000);
    step(kStepsToCatchBand - 1);
    for (int i = 0; i < 20; ++i) {
        key('6');  // 3120 + 1600: the drop at 3000..3255 no longer overlaps
    }
    step();
    EXPECT_EQ(score(), 0);
    step();
    EXPECT_EQ(score(), -1);
}

TEST_F(DropStep, ACaughtDropKeepsFallingHidden) {
    spawnAt(3500);
    step(kStepsToCatchBand + 10);
    EXPECT_FALSE(drops().visible(1));
    EXPECT_EQ(drops().top(1), 6500);
}

// Drops made one after another at the top and moved by the steps stand each at or below every
// later one, so a step finds the few within reach by halving rather than looking at every drop.
TEST_F(DropStep, APlaysDropsStayInTheOrderThatNarrowsTheSearch) {
    for (int second = 0; second < 200; ++second) {
        spawnAt(255 + second % 50 * 100);
        step(second % 3 == 0 ? 4 : 3);
    }
    const auto inTheField = [](float top) { return top >= 3000 && top <= 6000; };
    const auto [from, to] = drops().slotsWithTopsBetween([](float top) { return top >= 3000; },
                                                         [](float top) { return top <= 6000; });
    EXPECT_GT(to - from, 10u);
    EXPECT_LT(to - from, 100u) << "not the run alone but every slot";
    for (std::int16_t n = 1; n <= drops().count(); ++n) {
        const auto slot = static_cast<std::size_t>(n - 1);
        EXPECT_EQ(inTheField(drops().top(n)), slot >= from && slot < to) << "drop " << n;
    }
}

}  // namespace
}  // namespace rules_test
