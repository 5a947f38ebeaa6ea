// A play after many spawns, as the frame benchmarks of every front end draw it.
#pragma once

#include <cstdint>

#include "replay/scripted_play.h"

namespace bench {

inline constexpr int kOnField = 5;

// A play after `made` spawns, as it stands at the fastest level: the last five drops on the
// field a second's fall apart, every older one far below it, every other one of those caught
// and so hidden.
inline void makePlay(replay::ScriptedPlay& play, int made) {
    play.form.load();
    forms::ImageArray& drops = play.scene.array(window::Image1);
    for (int n = 1; n <= made; ++n) {
        play.random.queue((n % 97) / 97.0);
        play.rules.Timer(window::Timer1);
        const int age = made - n;  // in seconds
        drops.setTop(static_cast<std::int16_t>(n), static_cast<float>(age * 1650));
        if (age >= kOnField && n % 2 == 0) {
            drops.setVisible(static_cast<std::int16_t>(n), false);
        }
    }
}

}  // namespace bench
