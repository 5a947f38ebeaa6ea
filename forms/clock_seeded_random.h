// The random generator of a real play: every reseed starts a new sequence from the clock.
#pragma once

#include <random>

#include "forms/services.h"

namespace forms {

class ClockSeededRandom final : public Random {
  public:
    void reseed() override;
    double next() override;

  private:
    std::mt19937_64 generator_;
};

}  // namespace forms
