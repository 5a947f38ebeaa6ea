/*
 * Plays a scripted play through the form's load event and checks the state it leaves. The message
 * box is recorded rather than shown, so its text and style can be read back afterwards, and the
 * clock moves only when a test advances it.
 */
#include <gtest/gtest.h>

#include "as_designed.h"
#include "replay/scripted_play.h"

namespace {

using namespace window;

TEST(Startup, TellsTheAimAndKeysThenTurnsLightBlueAndZeroesTheScore) {
    replay::ScriptedPlay play;
    // A score other than 0 beforehand, so that the 0 checked at the end must come from loading.
    play.rules.module1().Score = 7;
    EXPECT_EQ(play.scene.window().backColour, 0x00008000u);

    play.form.load();

    ASSERT_EQ(play.messageBox.shown().size(), 1u);
    const auto& box = play.messageBox.shown()[0];
    EXPECT_EQ(box.prompt,
              "Úkolem hry je chytat padající pulitry. Numerická klávesnice : 4 - DOLEVA, 6 - "
              "DOPRAVA");
    EXPECT_EQ(box.title, "Ovládání hry");
    EXPECT_EQ(box.style, forms::MessageBoxStyle::Information);
    EXPECT_EQ(play.scene.window().backColour, 0x00F1D8B7u);
    EXPECT_EQ(play.rules.module1().Score, 0);
}

TEST(Startup, LeavesThePlayRunningAsDesigned) {
    replay::ScriptedPlay play;
    play.form.load();

    rules_test::expectAsDesigned(play.scene);
    EXPECT_FALSE(play.rules.module1().DropCount.has_value());
}

// The box is modal: the first periods start once it has been closed.
TEST(Startup, TimersCountFromTheClosingOfTheMessageBox) {
    replay::ScriptedPlay play;
    play.clock.advance(5000);
    play.form.load();

    // Loaded at 5000, the timers are first due one interval later: 5000 + 130 and 5000 + 1000.
    EXPECT_EQ(play.scene[Timer2].deadline(), 5130);
    EXPECT_EQ(play.scene[Timer1].deadline(), 6000);
}

}  // namespace
