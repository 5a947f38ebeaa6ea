/*
 * Raises Timer1 ticks and checks the drops they add: column, visibility, numbering and the limit
 * on their count. Tests that need an exact column queue a random draw first and raise the tick
 * directly, while those about timing advance the play's clock and let the timers fire.
 */
#include <cmath>

#include "play_fixture.h"

namespace rules_test {
namespace {

using DropSpawning = PlayTest;

TEST_F(DropSpawning, TheFirstTickMakesElementOneAtTheTopEdge) {
    spawnAt(1000);
    EXPECT_EQ(play.rules.module1().DropCount, 1);
    ASSERT_EQ(drops().count(), 1);
    EXPECT_EQ(drops().left(1), 1000);
    EXPECT_EQ(drops().top(1), 0);
    EXPECT_TRUE(drops().visible(1));
    EXPECT_FALSE(scene()[Image1].visible()) << "the template stays hidden";
    EXPECT_EQ(scene()[Image1].left(), kElements[Image1.row].left);
}

struct Draw {
    double r;
    float column;
};
void PrintTo(const Draw& draw, std::ostream* os) {
    *os << "column " << draw.column;
}
class SpawnColumn : public PlayTest, public ::testing::WithParamInterface<Draw> {};

TEST_P(SpawnColumn, RunsFromTheLeftLineToShortOfTheRightLine) {
    for (const float windowWidth : {11925.0f, 12045.0f, 3000.0f}) {
        scene().window().width = windowWidth;  // cancels out of the column
        play.random.queue(GetParam().r);
        play.rules.Timer(Timer1);
        // One play runs through all three widths, so the newest drop is the one to read: index 1,
        // then 2, then 3.
        const auto n = drops().count();
        EXPECT_EQ(drops().left(n), GetParam().column) << "window width " << windowWidth;
    }
}

// With 5860 columns from 255 on, 0.5 gives 255 + 2930 = 3185, and the largest double below 1 gives
// 255 + 5859 = 6114, the last column.
INSTANTIATE_TEST_SUITE_P(Draws, SpawnColumn,
                         ::testing::Values(Draw{0.0, 255}, Draw{0.5, 3185},
                                           Draw{std::nextafter(1.0, 0.0), 6114}));

// Three ticks, none during the five paused seconds, then one more: the fourth drop gets index 4.
TEST_F(DropSpawning, IndicesGrowWithoutGapsAcrossAPause) {
    for (int i = 0; i < 3; ++i) {
        play.advance(1000);
    }
    key('p');
    play.advance(5000);
    key('o');
    play.advance(1000);
    EXPECT_EQ(play.rules.module1().DropCount, 4);
    EXPECT_EQ(drops().count(), 4);
}

TEST_F(DropSpawning, ReseedsOnceThenDrawsOncePerTick) {
    play.advance(3000);
    EXPECT_EQ(play.random.reseeds(), 3);
    EXPECT_EQ(play.random.draws(), 3);
}

// A 16-bit index has room for 32767 drops; later ticks make none and the play goes on.
TEST_F(DropSpawning, StopsMakingDropsAtTheLastIndex) {
    // Ticks raised directly leave Timer2 out, so no drop falls, none is missed and the score
    // cannot end the play.
    for (int i = 0; i < forms::ImageArray::kMaxIndex; ++i) {
        play.rules.Timer(Timer1);
    }
    EXPECT_EQ(play.rules.module1().DropCount, 32767);
    play.rules.Timer(Timer1);
    play.rules.Timer(Timer1);
    EXPECT_EQ(play.rules.module1().DropCount, 32767);
    EXPECT_EQ(drops().count(), 32767);
    EXPECT_TRUE(running());
}

}  // namespace
}  // namespace rules_test
