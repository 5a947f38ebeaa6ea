// A clock that only moves when told to, so that a play runs the same however fast the machine.
#pragma once

#include "forms/form.h"

namespace forms::headless {

class VirtualClock final : public Clock {
  public:
    Millis now() const override { return now_; }
    void advance(Millis by) { now_ += by; }

  private:
    Millis now_ = 0;
};

}  // namespace forms::headless
