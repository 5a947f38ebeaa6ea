/*
 * Sends characters to the form's key handler and checks the catcher, the two timers and what the
 * pause shows. The keys 4 and 6 move the catcher, p stops both timers and o starts them again.
 * Level and score are written straight into the scene and the rules, so a test reaches its state
 * without playing up to it.
 */
#include <functional>
#include <string>

#include "play_fixture.h"

namespace rules_test {
namespace {

class Keyboard : public PlayTest {
  protected:
    float catcher() { return scene()[Image2].left(); }
    void keys(char c, int times) {
        for (int i = 0; i < times; ++i) {
            key(c);
        }
    }
};

// From 3120 one step left gives 3040, and two steps right from there give 3200.
TEST_F(Keyboard, FourAndSixMoveTheCatcherEightyTwips) {
    key('4');
    EXPECT_EQ(catcher(), 3040);
    key('6');
    key('6');
    EXPECT_EQ(catcher(), 3200);
    EXPECT_EQ(scene()[Image2].top(), kElements[Image2.row].top);
}

TEST_F(Keyboard, TheCatcherStopsAtTheBorderLines) {
    // 36 steps of 80 are 2880, which takes the catcher from 3120 exactly to 240.
    keys('4', 36);
    EXPECT_EQ(catcher(), 240);
    key('4');
    EXPECT_EQ(catcher(), 240);

    // 59 steps are 4720, from 240 to 4960, where the next press is refused.
    keys('6', 59);
    EXPECT_EQ(catcher(), 4960);
    key('6');
    EXPECT_EQ(catcher(), 4960);
}

TEST_F(Keyboard, OtherCharactersDoNothing) {
    // Capitals count as other characters. The codes go to keyPress directly because the key helper
    // takes a char, too narrow for the 16-bit extremes.
    for (const int code : {int{'P'}, int{'O'}, int{'5'}, int{' '}, 0, -1, 32767, -32768}) {
        play.form.keyPress(static_cast<std::int16_t>(code));
    }
    EXPECT_EQ(catcher(), kElements[Image2.row].left);
    EXPECT_TRUE(running());
    EXPECT_FALSE(scene()[Label24].visible());
    EXPECT_FALSE(scene()[Image3].visible());
}

struct Pause {
    const char* level;
    float height;
};
void PrintTo(const Pause& pause, std::ostream* os) {
    *os << "level " << pause.level;
}
class PauseAtLevel : public Keyboard, public ::testing::WithParamInterface<Pause> {};

TEST_P(PauseAtLevel, UncoversAFifthOfThePicturePerLevelAboveTheFirst) {
    // The caption is the only place the level is set, and the height follows from it as (level -
    // 1) × 1200: "3" gives 2400.
    scene()[Label5].setCaption(GetParam().level);
    key('p');
    key('p');  // twice is the same as once
    EXPECT_TRUE(stopped());
    EXPECT_EQ(scene()[Image3].height(), GetParam().height);
    EXPECT_TRUE(scene()[Image3].visible());
    EXPECT_TRUE(scene()[Label24].visible());

    key('o');
    EXPECT_TRUE(running());
    EXPECT_FALSE(scene()[Image3].visible());
    EXPECT_FALSE(scene()[Label24].visible());
    EXPECT_EQ(scene()[Image3].height(), GetParam().height) << "resuming keeps the height";
}

INSTANTIATE_TEST_SUITE_P(Levels, PauseAtLevel,
                         ::testing::Values(Pause{"1", 0}, Pause{"2", 1200}, Pause{"3", 2400},
                                           Pause{"4", 3600}, Pause{"5", 4800}, Pause{"6", 6000}));

TEST_F(Keyboard, ResumingARunningPlayKeepsItRunning) {
    key('o');
    EXPECT_TRUE(running());
    EXPECT_FALSE(scene()[Label24].visible());
}

// Every phase: running, paused, lost and won.
TEST_F(Keyboard, KeysActInEveryPhase) {
    // The drop is needed because a tick without drops does not test the score. It only falls to 50
    // here, so the score stays -1.
    const auto lose = [this] {
        score() = -1;
        spawnAt(255);
        step();
    };
    const auto win = [this] {
        score() = 50;
        spawnAt(255);
        step();
    };
    // The phases share one play, and each round ends with o, so the next starts from running
    // timers. The first pair spells out its type, which the two bare lists then take on.
    for (const auto& [phase, enter] :
         {std::pair<std::string, std::function<void()>>{"paused", [this] { key('p'); }},
          {"lost", lose},
          {"won", win}}) {
        SCOPED_TRACE(phase);
        enter();
        ASSERT_TRUE(stopped());
        const float before = catcher();
        key('4');
        EXPECT_EQ(catcher(), before - 80);
        key('6');
        EXPECT_EQ(catcher(), before);
        key('p');
        EXPECT_TRUE(scene()[Label24].visible());
        key('o');
        EXPECT_TRUE(running());
        EXPECT_FALSE(scene()[Label24].visible());
    }
    // Label2 comes from the lost round and Label13 from the won one, and both have been through a
    // resume since.
    EXPECT_TRUE(scene()[Label2].visible()) << "resuming never hides the end banners";
    EXPECT_TRUE(scene()[Label13].visible());
}

}  // namespace
}  // namespace rules_test
