// A recorded play watched as it was played: each event raised at its time through the form,
// on the rules and the scene a window shows, and the play's clock taken from the recording's
// time comments (without them, ticks come at their timers' intervals and keys at the time of
// the event before). The front end supplies its clock and the watching keys typed; nothing
// typed reaches the rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "forms/form.h"
#include "replay/playback_clock.h"
#include "replay/recording.h"
#include "replay/scripted_random.h"
#include "replay/virtual_clock.h"

namespace replay {

// The play a recording is watched on: a form whose clock only the playback moves, its rules
// drawing their random numbers from the recording, its message box answered unseen.
struct WatchedPlay {
    forms::Form& form;
    ScriptedRandom& random;
    VirtualClock& clock;
};

// What a typed character did to the watching.
enum class WatchingKey { Ignored, Taken, Stop };

class Playback final : public forms::WakeUps {
  public:
    // Raises the recording's Load at once; the rest follows from now on `frontEnd`'s clock.
    Playback(Recording recording, WatchedPlay play, const forms::Clock& frontEnd);

    // Raises every event due by the front end's clock now, in order.
    void wakeUp() override;
    // When the next event falls due on the front end's clock; none while paused or at the end.
    std::optional<forms::Millis> nextWakeUp() const override;

    // Space pauses and resumes, "+" and "-" double and halve the speed, Escape stops.
    WatchingKey typed(std::int16_t character);

    bool paused() const { return clock_.paused(); }
    // The speed as a power of two (see PlaybackClock).
    int speed() const { return clock_.speed(); }
    bool finished() const { return next_ == recording_.events.size(); }
    // The line of the file that the scene shown comes from: the last event raised.
    std::size_t lineShown() const { return recording_.events[next_ - 1].line; }

  private:
    // When the next event falls due on the recording's clock.
    forms::Millis nextDue() const;
    // Raises the next event at `due`, its time on the recording's clock (nextDue).
    void raiseNext(forms::Millis due);

    Recording recording_;
    WatchedPlay play_;
    const forms::Clock& frontEnd_;
    PlaybackClock clock_;
    std::size_t next_ = 0;
    // How far the recording's time comments run ahead of the watching: the time the start-up
    // box was open, which is not watched. Taken at the first event after Load that has one.
    std::optional<forms::Millis> skipped_;
};

}  // namespace replay
