/*
 * Maps one clock to the other along a straight line through the pair frontEndStart_ and
 * recordingStart_, with a slope of 2 to the power speed_. A change of speed or pause first moves
 * that pair to the present, so time already run keeps its old rate.
 */
#include "replay/playback_clock.h"

#include <algorithm>

namespace replay {

PlaybackClock::PlaybackClock(forms::Millis now) : frontEndStart_(now) {}

forms::Millis PlaybackClock::recordingTime(forms::Millis now) const {
    if (paused_) {
        return recordingStart_;
    }
    const forms::Millis elapsed = std::max<forms::Millis>(now - frontEndStart_, 0);
    return recordingStart_ + (speed_ >= 0 ? elapsed << speed_ : elapsed >> -speed_);
}

std::optional<forms::Millis> PlaybackClock::frontEndTime(forms::Millis time) const {
    if (paused_) {
        return std::nullopt;
    }
    // At speed 2, 5 ms ahead give (5 + 3) >> 2 = 2 ms of waiting; 1 ms would reach only 4.
    const forms::Millis ahead = std::max<forms::Millis>(time - recordingStart_, 0);
    // Rounded up, so that the recording's clock has got there by then.
    const forms::Millis wait =
        speed_ >= 0 ? (ahead + (forms::Millis{1} << speed_) - 1) >> speed_ : ahead << -speed_;
    return frontEndStart_ + wait;
}

void PlaybackClock::pause(forms::Millis now) {
    restartAt(now);
    paused_ = true;
}

void PlaybackClock::resume(forms::Millis now) {
    restartAt(now);
    paused_ = false;
}

void PlaybackClock::faster(forms::Millis now) {
    restartAt(now);
    speed_ = std::min(speed_ + 1, kFastest);
}

void PlaybackClock::slower(forms::Millis now) {
    restartAt(now);
    speed_ = std::max(speed_ - 1, kSlowest);
}

void PlaybackClock::restartAt(forms::Millis now) {
    // Must come before frontEndStart_ moves, as recordingTime still measures from the old start.
    recordingStart_ = recordingTime(now);
    frontEndStart_ = now;
}

}  // namespace replay
