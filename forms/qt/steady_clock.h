// The real clock of the window: monotonic milliseconds, so that changing the system time never
// moves a timer.
#pragma once

#include <chrono>

#include "forms/form.h"

namespace forms::qt {

class SteadyClock final : public Clock {
  public:
    Millis now() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - start_)
            .count();
    }
    std::optional<std::chrono::steady_clock::time_point> steadyTimeOf(Millis time) const override {
        return start_ + std::chrono::milliseconds(time);
    }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace forms::qt
