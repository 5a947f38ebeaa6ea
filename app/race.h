// `lapkor --challenge`: the play raced against a shared one on the desktop. The shared play runs
// beside it as a ghost, whose catcher the window shows as a faint outline until "d" hides it
// (and "d" again shows it); nothing else of the window changes.
#pragma once

#include <cstdint>
#include <optional>

#include "forms/drawing/shown_form.h"
#include "forms/form.h"
#include "replay/ghost.h"
#include "replay/recording.h"

namespace app {

class Race {
  public:
    // The character that hides and shows the ghost: one the rules do nothing with.
    static constexpr std::int16_t kGhostKey = 'd';

    // Starts the shared play now, beside `play`, whose start-up box has been closed.
    Race(replay::Recording shared, forms::Form& play, const forms::Clock& clock);
    Race(const Race&) = delete;
    Race& operator=(const Race&) = delete;

    // The play's timers and the ghost's events.
    forms::WakeUps& wakeUps() { return wakeUps_; }
    // A character typed: the ghost's key, or the play's through `played`.
    bool type(const forms::drawing::ShownForm& played, std::int16_t character);
    // The ghost's catcher while it is shown.
    std::optional<forms::drawing::Ghost> ghost() const;

  private:
    forms::Form& play_;
    replay::Ghost ghost_;
    replay::RaceWakeUps wakeUps_;
    bool ghostShown_ = true;
};

}  // namespace app
