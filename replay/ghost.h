// A race's ghost: the shared play run beside the racer's own, on a scene of its own, its events
// raised at their recorded times as a watched recording's are. Where its catcher stands at each
// moment is what the race shows of it. It moves on only while the racer's play runs, so that
// both stay at the same second of play whenever the racer pauses, and stands still at the
// racer's end.
#pragma once

#include <optional>

#include "forms/drawing/scene_drawing.h"
#include "forms/form.h"
#include "replay/playback.h"
#include "replay/recording.h"
#include "replay/scripted_play.h"

namespace replay {

class Ghost final : public forms::WakeUps {
  public:
    // Raises the shared play's Load at once: the race starts now on `frontEnd`'s clock.
    Ghost(Recording recording, const forms::Clock& frontEnd);
    Ghost(const Ghost&) = delete;
    Ghost& operator=(const Ghost&) = delete;

    std::optional<forms::Millis> nextWakeUp() const override { return playback_.nextWakeUp(); }
    void wakeUp() override { playback_.wakeUp(); }

    // Runs while either timer of the racer's `race` runs, and stands still while neither does.
    void follow(const forms::Scene& race);

    // The shared play's catcher where it stands now.
    forms::drawing::Ghost catcher() const;
    // The shared play's clock: how long it has run since its start-up box.
    forms::Millis played() const { return play_.clock.now(); }
    bool finished() const { return playback_.finished(); }

  private:
    ScriptedPlay play_;
    Playback playback_;
};

// What a window wakes for in a race: the racer's timers and the ghost's events, whichever falls
// due first; after each wake-up the ghost follows the racer's play.
class RaceWakeUps final : public forms::WakeUps {
  public:
    RaceWakeUps(forms::Form& race, Ghost& ghost) : race_(race), ghost_(ghost) {}
    std::optional<forms::Millis> nextWakeUp() const override;
    void wakeUp() override;

  private:
    forms::Form& race_;
    Ghost& ghost_;
};

}  // namespace replay
