// Long random plays, checked after every single event: the scene only ever shows states the
// rules can reach, and every step of the drops gives what the plain per-drop loop gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "../rules/play_fixture.h"
#include "observed_play.h"
#include "reference_tick.h"

namespace reliability {
namespace {

using namespace window;

constexpr std::int16_t kLeft = 52, kRight = 54, kPause = 112, kResume = 111;

// Before each step of the drops, runs the plain loop on a copy of what the step touches;
// after it, expects the rules to have come to the very same state.
class ReferenceCheck {
  public:
    explicit ReferenceCheck(ObservedPlay& p) : p_(p) {}

    void before(Event event) {
        if (event == Event::Timer2) {
            expected_ = snapshot(p_.play);
            referenceTimer2Tick(expected_);
        }
    }
    void after(Event event) {
        if (event == Event::Timer2) {
            const TickState actual = snapshot(p_.play);
            ASSERT_TRUE(actual == expected_) << difference(expected_, actual);
            ++steps_;
        }
    }
    long steps() const { return steps_; }

  private:
    ObservedPlay& p_;
    TickState expected_;
    long steps_ = 0;
};

// What must hold after every event of any play.
class Invariants {
  public:
    explicit Invariants(ObservedPlay& p) : p_(p) {}

    void after(Event event) {
        if (event == Event::Timer1 && made_ < forms::ImageArray::kMaxIndex) {
            ++made_;
        }
        const forms::Scene& scene = p_.scene();
        const auto& dropCount = p_.module1().DropCount;
        ASSERT_EQ(dropCount.has_value(), made_ > 0);
        ASSERT_EQ(dropCount.value_or(0), made_);
        ASSERT_EQ(p_.drops().count(), made_);

        ASSERT_EQ(scene[Image1].left(), 600) << "the template never moves";
        ASSERT_EQ(scene[Image1].top(), 0);
        ASSERT_FALSE(scene[Image1].visible());

        const float catcher = scene[Image2].left();
        ASSERT_TRUE(std::fmod(catcher - 240, 80) == 0 && catcher >= 240 && catcher <= 240 + 59 * 80)
            << catcher;
        ASSERT_EQ(scene[Image2].top(), 6240);

        const std::string& level = scene[Label5].caption();
        ASSERT_TRUE(level.size() == 1 && level[0] >= '1' && level[0] <= '6') << level;
        ASSERT_EQ(scene[Label15].caption(), std::to_string((level[0] - '1') * 20));
        levelsSeen_.insert(level);
        const float reward = scene[Image3].height();
        ASSERT_TRUE(std::fmod(reward, 1200) == 0 && reward >= 0 && reward <= 6000) << reward;

        for (const float top : p_.drops().tops()) {
            ASSERT_EQ(std::fmod(top, 50), 0) << top;
        }

        ASSERT_EQ(scene[Timer1].interval(), 1000);
        ASSERT_TRUE(std::set<int>({130, 90, 70, 50, 30}).contains(scene[Timer2].interval()));

        gameOverShown_ = gameOverShown_ || scene[Label2].visible();
        wellDoneShown_ = wellDoneShown_ || scene[Label13].visible();
        ASSERT_EQ(scene[Label2].visible(), gameOverShown_) << "GAME OVER stays once shown";
        ASSERT_EQ(scene[Label13].visible(), wellDoneShown_) << "WELL DONE stays once shown";
    }

    bool gameOverShown() const { return gameOverShown_; }
    bool wellDoneShown() const { return wellDoneShown_; }
    std::size_t levelsSeen() const { return levelsSeen_.size(); }

  private:
    ObservedPlay& p_;
    std::int16_t made_ = 0;
    bool gameOverShown_ = false;
    bool wellDoneShown_ = false;
    std::set<std::string> levelsSeen_;
};

// A player who mostly chases the next drop, sometimes types anything, pauses and resumes; the
// clock runs on in random strides, and now and then the score is set near a row of the level
// table or near zero, so that every level and both ends are met in a few thousand events.
class RandomPlayer {
  public:
    RandomPlayer(ObservedPlay& p, unsigned seed) : p_(p), generator_(seed) {
        p_.play.random.seed(seed);
    }

    void act() {
        const int choice = uniform(0, 99);
        if (choice < 40) {
            p_.form.keyPress(chance(75) ? chase() : anyKey());
        } else if (choice < 90) {
            p_.advance(uniform(1, 500));
        } else if (choice < 96) {
            p_.form.raiseTimer(chance(50) ? Timer1 : Timer2);
        } else {
            static constexpr std::int16_t kNearRows[] = {-1, 0,  1,  9,  10, 19, 20,
                                                         29, 30, 39, 40, 49, 50, 51};
            p_.module1().Score = kNearRows[uniform(0, std::size(kNearRows) - 1)];
        }
    }

  private:
    int uniform(int low, int high) { return std::uniform_int_distribution(low, high)(generator_); }
    bool chance(int percent) { return uniform(0, 99) < percent; }

    std::int16_t anyKey() {
        static constexpr std::int16_t kKeys[] = {kLeft,   kRight, kLeft, kRight, kPause, kResume,
                                                 kResume, 'P',    'O',   '5',    0,      -1};
        if (chance(90)) {
            return kKeys[uniform(0, std::size(kKeys) - 1)];
        }
        return static_cast<std::int16_t>(uniform(-32768, 32767));
    }

    // Towards the lowest drop still above the catch band, or the next to come.
    std::int16_t chase() {
        const forms::ImageArray& drops = p_.drops();
        float lowest = -1, column = 0;
        for (std::int16_t i = 1; i <= drops.count(); ++i) {
            if (drops.visible(i) && drops.top(i) < 6000 && drops.top(i) > lowest) {
                lowest = drops.top(i);
                column = drops.left(i);
            }
        }
        const float catcherMiddle = p_.scene()[Image2].left() + 1395 / 2.0F;
        return column + 127 < catcherMiddle ? kLeft : kRight;
    }

    ObservedPlay& p_;
    std::mt19937 generator_;
};

class RandomPlay : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomPlay, KeepsEveryInvariantAndStepsAsThePlainLoop) {
    ObservedPlay p;
    ReferenceCheck reference(p);
    Invariants invariants(p);
    p.tap.before = [&](Event event) { reference.before(event); };
    p.tap.after = [&](Event event) {
        reference.after(event);
        invariants.after(event);
    };
    RandomPlayer player(p, GetParam());
    p.form.load();
    for (int event = 0; event < 20000 && !HasFatalFailure(); ++event) {
        player.act();
    }
    // The play went everywhere: through every level, lost and won.
    EXPECT_EQ(invariants.levelsSeen(), 6U);
    EXPECT_TRUE(invariants.gameOverShown());
    EXPECT_TRUE(invariants.wellDoneShown());
    EXPECT_GT(reference.steps(), 10000);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlay, ::testing::Range(1U, 9U));

// Scenes that no play reaches in order: drops at any top and column, so that many meet the
// bands in one step, out of index order and at the catcher's very edges, with the score on and
// around zero and the rows of the level table, in every phase of play.
class ScrambledScene : public ::testing::TestWithParam<unsigned> {
  protected:
    template <typename T>
    T pick(std::initializer_list<T> values) {
        return values
            .begin()[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(generator)];
    }
    int uniform(int low, int high) { return std::uniform_int_distribution(low, high)(generator); }
    float anywhere(float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(generator);
    }
    // Half of the scenes keep the order of a play's tops (each drop at or below every later
    // one), which the step searches by halving, and half are out of it.
    void scramble(ObservedPlay& p) {
        const float catcher = p.scene()[Image2].left();
        std::vector<float> tops;
        for (std::int16_t i = 1; i <= p.drops().count(); ++i) {
            tops.push_back(uniform(0, 1) ? 5700 + 50 * uniform(0, 12) : anywhere(5600, 6400));
        }
        if (uniform(0, 1) != 0) {
            std::sort(tops.begin(), tops.end(), std::greater<>());
        }
        for (std::int16_t i = 1; i <= p.drops().count(); ++i) {
            p.drops().setTop(i, tops[static_cast<std::size_t>(i - 1)]);
            p.drops().setLeft(i, uniform(0, 4) ? anywhere(0, 6400)
                                               : pick({catcher - 255, catcher + 1395, catcher - 254,
                                                       catcher + 1394}));
            p.drops().setVisible(i, uniform(0, 4) != 0);
        }
    }
    void setScore(ObservedPlay& p) {
        p.module1().Score = pick<std::int16_t>(
            {-2, -1, 0, 1, 9, 10, 11, 19, 20, 21, 29, 30, 31, 39, 40, 41, 49, 50, 51, 52});
    }

    std::mt19937 generator{GetParam()};
};

TEST_P(ScrambledScene, StepsAsThePlainLoop) {
    for (int round = 0; round < 40 && !HasFatalFailure(); ++round) {
        ObservedPlay p;
        ReferenceCheck reference(p);
        p.tap.before = [&](Event event) { reference.before(event); };
        p.tap.after = [&](Event event) { reference.after(event); };
        p.play.random.seed(GetParam() * 100 + round);
        p.form.load();
        for (int drop = uniform(1, 400); drop > 0; --drop) {
            p.form.raiseTimer(Timer1);
        }
        for (int move = uniform(-40, 25); move != 0; move += move < 0 ? 1 : -1) {
            p.form.keyPress(move < 0 ? kLeft : kRight);
        }
        scramble(p);
        setScore(p);
        p.form.keyPress(pick({kPause, kResume, std::int16_t{0}}));
        // Raised straight into the rules: a step runs whatever the timers' state.
        for (int step = 0; step < 30 && !HasFatalFailure(); ++step) {
            p.tap.Timer(Timer2);
            if (uniform(0, 3) == 0) {
                p.form.keyPress(pick({kLeft, kRight}));
            }
            if (uniform(0, 9) == 0) {
                setScore(p);
            }
        }
        EXPECT_EQ(reference.steps(), 30);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ScrambledScene, ::testing::Range(1U, 5U));

}  // namespace
}  // namespace reliability
