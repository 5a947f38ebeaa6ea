// The game put together: the scene, the rules and the Qt back end, with its window. The program
// runs it on the real clock; a measuring tool runs exactly the same game on a clock of its own
// and may let a long play pass before the window is first seen.
#pragma once

#include <functional>

#include "forms/form.h"
#include "logic/lapkor.h"

namespace app {

// Runs just before each wake-up of the window's timers, as a measuring tool's player steers.
using BeforeWakeUp = std::function<void()>;
// Called once Load has returned and before the window is first shown; what it gives, unless
// empty, runs before each wake-up from then on.
using BeforeShow = std::function<BeforeWakeUp(forms::Form&, const logic::Lapkor&)>;

// Runs the game until its window is closed and gives the exit status; without a display it
// says so in one line and fails. On Wayland the process ends there, with that status, without
// Qt's teardown.
int runLapkor(int argc, char* argv[], const forms::Clock& clock,
              const BeforeShow& beforeShow = nullptr);

}  // namespace app
