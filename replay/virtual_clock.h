// A clock that only moves when told to, so that a play runs the same however fast the machine.
#pragma once

#include "forms/form.h"

namespace replay {

class VirtualClock final : public forms::Clock {
  public:
    forms::Millis now() const override { return now_; }
    void advance(forms::Millis by) { now_ += by; }

  private:
    forms::Millis now_ = 0;
};

}  // namespace replay
