/*
 * Converts between two clocks from a shared pair of start times and a power-of-two speed, and
 * moves that pair to now before each change of pace.
 */
#include "forms/playback_clock.h"

#include <algorithm>

namespace forms {

PlaybackClock::PlaybackClock(Millis now) : frontEndStart_(now) {}

Millis PlaybackClock::recordingTime(Millis now) const {
    if (paused_) {
        return recordingStart_;
    }
    const Millis elapsed = std::max<Millis>(now - frontEndStart_, 0);
    // At speed_ 2, 100 elapsed count as 400; at -1, as 50.
    return recordingStart_ + (speed_ >= 0 ? elapsed << speed_ : elapsed >> -speed_);
}

std::optional<Millis> PlaybackClock::frontEndTime(Millis time) const {
    if (paused_) {
        return std::nullopt;
    }
    const Millis ahead = std::max<Millis>(time - recordingStart_, 0);
    // Rounded up, so that the recording's clock has got there by then.
    const Millis wait =
        speed_ >= 0 ? (ahead + (Millis{1} << speed_) - 1) >> speed_ : ahead << -speed_;
    // At speed_ 1, 5 ahead waits (5 + 1) >> 1 = 3; a time already past waits 0.
    return frontEndStart_ + wait;
}

void PlaybackClock::pause(Millis now) {
    restartAt(now);
    paused_ = true;
}

void PlaybackClock::resume(Millis now) {
    // Still paused here, so the paused span is not counted.
    restartAt(now);
    paused_ = false;
}

void PlaybackClock::faster(Millis now) {
    restartAt(now);
    speed_ = std::min(speed_ + 1, kFastest);
}

void PlaybackClock::slower(Millis now) {
    restartAt(now);
    speed_ = std::max(speed_ - 1, kSlowest);
}

void PlaybackClock::restartAt(Millis now) {
    // Reads the old frontEndStart_, so it must run before that is overwritten.
    recordingStart_ = recordingTime(now);
    frontEndStart_ = now;
}

}  // namespace forms
