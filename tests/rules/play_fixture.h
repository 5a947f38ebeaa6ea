// A scripted play after its start-up, with helpers to make drops at chosen columns and to step
// them down, all through the window's own events.
#pragma once

#include <gtest/gtest.h>

#include "replay/scripted_play.h"

namespace rules_test {

using namespace window;

// The column that a draw of r gives is 255 + floor(r × 5860).
inline double drawFor(int column) {
    return (column - 255 + 0.5) / 5860.0;
}

class PlayTest : public ::testing::Test {
  protected:
    void SetUp() override { play.form.load(); }

    forms::Scene& scene() { return play.scene; }
    forms::ImageArray& drops() { return play.scene.array(Image1); }
    std::int16_t& score() { return play.rules.module1().Score; }

    // A Timer1 tick that places its drop at `column`.
    void spawnAt(int column) {
        play.random.queue(drawFor(column));
        play.rules.Timer(Timer1);
    }
    // Timer2 ticks, raised whether or not the timer is enabled, as the loop of a tick ends
    // whatever the timer does meanwhile.
    void step(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) {
            play.rules.Timer(Timer2);
        }
    }
    void key(char c) { play.form.keyPress(static_cast<std::int16_t>(c)); }

    bool running() { return scene()[Timer1].enabled() && scene()[Timer2].enabled(); }
    bool stopped() { return !scene()[Timer1].enabled() && !scene()[Timer2].enabled(); }

    replay::ScriptedPlay play;
};

// A drop made at top 0 has its bottom edge in the catch band after this many steps, and in the
// miss band one step later.
inline constexpr int kStepsToCatchBand = 120;

}  // namespace rules_test
