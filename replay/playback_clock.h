// The clock of a recording being watched, read off the front end's clock: it runs at 1/4 x to
// 16 x and stands still while the watching is paused. The speeds are powers of two, so that a
// step of "+" or "-" keeps the recording's milliseconds whole.
#pragma once

#include <optional>

#include "forms/timers.h"

namespace replay {

class PlaybackClock {
  public:
    // The speed as a power of two: -2 is 1/4 x, 4 is 16 x.
    static constexpr int kSlowest = -2;
    static constexpr int kFastest = 4;

    // The recording's clock reads 0 at `now` and runs at 1 x.
    explicit PlaybackClock(forms::Millis now);

    // What the recording's clock reads when the front end's reads `now` (not before the last
    // change of speed or pause).
    forms::Millis recordingTime(forms::Millis now) const;
    // The first moment on the front end's clock at which the recording's reads `time` or later;
    // none while paused.
    std::optional<forms::Millis> frontEndTime(forms::Millis time) const;

    bool paused() const { return paused_; }
    void pause(forms::Millis now);
    void resume(forms::Millis now);

    int speed() const { return speed_; }
    // Doubles or halves the speed from `now` on, up to the fastest or the slowest.
    void faster(forms::Millis now);
    void slower(forms::Millis now);

  private:
    // The recording's clock goes on from where it is at `now`.
    void restartAt(forms::Millis now);

    forms::Millis frontEndStart_;
    forms::Millis recordingStart_ = 0;
    int speed_ = 0;
    bool paused_ = false;
};

}  // namespace replay
