// A clock that stands still until it is moved on by hand, and from then on runs in real time:
// a long play passes in seconds, and the window then carries on from there on the real clock.
#pragma once

#include "forms/form.h"
#include "forms/qt/steady_clock.h"

namespace long_play {

class FastForwardClock final : public forms::Clock {
  public:
    forms::Millis now() const override { return live_ ? base_ + (real_.now() - liveFrom_) : base_; }
    std::optional<std::chrono::steady_clock::time_point> steadyTimeOf(
        forms::Millis time) const override {
        if (!live_) {
            return std::nullopt;
        }
        return real_.steadyTimeOf(time - base_ + liveFrom_);
    }
    void moveTo(forms::Millis time) { base_ = time; }
    // From now on the clock follows the real one.
    void goLive() {
        liveFrom_ = real_.now();
        live_ = true;
    }

  private:
    forms::qt::SteadyClock real_;
    forms::Millis base_ = 0;
    forms::Millis liveFrom_ = 0;
    bool live_ = false;
};

}  // namespace long_play
