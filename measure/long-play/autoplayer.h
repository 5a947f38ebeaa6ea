// A player who keeps a play going for as long as drops can be made: it catches drops until the
// score is well into the fastest level, then lets one pass, and so holds the score between 44
// and 45, short of the winning 50, with the step clock at its shortest interval.
#pragma once

#include <cstdint>

#include "forms/form.h"

namespace long_play {

// Before each wake-up of the timers: puts the catcher under the drop that reaches the catch
// band on the next step, or away from it, by typing "4" and "6".
void steerCatcher(forms::Form& form, std::int16_t score);

}  // namespace long_play
