#include "play_fixture.h"

namespace rules_test {
namespace {

class Levels : public PlayTest {
  protected:
    // One drop in the catch band on the next tick, settled with the score at `before`.
    void catchWithScore(int before) {
        spawnAt(3500);
        step(kStepsToCatchBand - 1);
        score() = static_cast<std::int16_t>(before);
        step();
    }
};

struct Row {
    int score;
    int interval;
    const char* level;
    const char* share;
};
void PrintTo(const Row& row, std::ostream* os) {
    *os << "score " << row.score;
}
class LevelRow : public Levels, public ::testing::WithParamInterface<Row> {};

TEST_P(LevelRow, ActsWhenTheScoreEqualsItsValue) {
    const Row row = GetParam();
    catchWithScore(row.score - 1);
    EXPECT_EQ(scene()[Timer2].interval(), row.interval);
    EXPECT_EQ(scene()[Label5].caption(), row.level);
    EXPECT_EQ(scene()[Label15].caption(), row.share);
    EXPECT_TRUE(running());
}

INSTANTIATE_TEST_SUITE_P(Table, LevelRow,
                         ::testing::Values(Row{10, 90, "2", "20"}, Row{20, 70, "3", "40"},
                                           Row{30, 50, "4", "60"}, Row{40, 30, "5", "80"}));

TEST_F(Levels, BetweenRowsNothingChanges) {
    catchWithScore(10);  // 11
    EXPECT_EQ(scene()[Timer2].interval(), 130);
    EXPECT_EQ(scene()[Label5].caption(), "1");
}

TEST_F(Levels, AScoreFallingBackToARowActsAgain) {
    catchWithScore(19);  // 20: level 3
    score() = 10;
    step();  // the drop is settled already, but the table runs after it
    EXPECT_EQ(scene()[Timer2].interval(), 90);
    EXPECT_EQ(scene()[Label5].caption(), "2");
    EXPECT_EQ(scene()[Label15].caption(), "20");
}

TEST_F(Levels, FiftyWinsAndShowsTheWholePicture) {
    catchWithScore(49);
    EXPECT_TRUE(stopped());
    EXPECT_TRUE(scene()[Label13].visible());
    EXPECT_TRUE(scene()[Image3].visible());
    EXPECT_EQ(scene()[Image3].height(), 6000);
    EXPECT_EQ(scene()[Label5].caption(), "6");
    EXPECT_EQ(scene()[Label15].caption(), "100");
    EXPECT_EQ(scene()[Timer2].interval(), 130) << "the winning row keeps the interval";
    EXPECT_EQ(scene()[Label1].caption(), "49");
}

TEST_F(Levels, ZeroGoesOnAndBelowZeroIsLost) {
    catchWithScore(-1);  // 0
    EXPECT_TRUE(running());
    EXPECT_FALSE(scene()[Label2].visible());

    score() = -1;
    step();
    EXPECT_TRUE(stopped());
    EXPECT_TRUE(scene()[Label2].visible());
}

// The first drop is missed (0 → -1, lost); the loop still settles the second, caught: 0.
TEST_F(Levels, ALostTickStillSettlesItsLaterDrops) {
    spawnAt(255);
    step();
    spawnAt(3500);
    step(kStepsToCatchBand - 1);  // drop 1 in the miss band next, drop 2 in the catch band
    step();
    EXPECT_EQ(score(), 0);
    EXPECT_TRUE(stopped());
    EXPECT_TRUE(scene()[Label2].visible()) << "no rule hides the banner";
    EXPECT_FALSE(drops().visible(2));
}

// A won play whose later drop is missed in the same tick: the won display stays.
TEST_F(Levels, AWonTickStillSettlesItsLaterDrops) {
    spawnAt(3500);
    spawnAt(255);
    drops().setTop(1, 5950);  // caught next tick: 50
    drops().setTop(2, 6000);  // missed next tick: 49
    score() = 49;
    step();
    EXPECT_EQ(score(), 49);
    EXPECT_TRUE(scene()[Label13].visible());
    EXPECT_TRUE(scene()[Image3].visible());
    EXPECT_TRUE(stopped());
}

TEST_F(Levels, ResumingAWonPlayStopsItAgainOnTheNextTick) {
    catchWithScore(49);
    key('o');
    EXPECT_TRUE(running());
    EXPECT_FALSE(scene()[Image3].visible());
    step();
    EXPECT_EQ(scene()[Label1].caption(), "50");
    EXPECT_TRUE(stopped());
    EXPECT_TRUE(scene()[Image3].visible());
}

TEST_F(Levels, ATickWithoutDropsTestsNothing) {
    score() = -1;
    step();
    EXPECT_TRUE(running());
    EXPECT_FALSE(scene()[Label2].visible());
}

}  // namespace
}  // namespace rules_test
