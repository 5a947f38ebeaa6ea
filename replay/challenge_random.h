// The random service of a race against a shared play: that play's draws first, in the order it
// made them, so that the same drops fall in the same columns at the same spawns; once they are
// used up, the generator of any play takes over. The rules draw through it as through any other
// random service and cannot tell the difference.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "forms/services.h"

namespace replay {

class ChallengeRandom final : public forms::Random {
  public:
    ChallengeRandom(std::vector<double> draws, forms::Random& then)
        : draws_(std::move(draws)), then_(then) {}

    // The generator that follows is reseeded as in any play; the shared draws stay in order.
    void reseed() override { then_.reseed(); }
    double next() override;

    // How many of the shared play's draws are still to come.
    std::size_t sharedLeft() const { return draws_.size() - next_; }

  private:
    std::vector<double> draws_;
    std::size_t next_ = 0;
    forms::Random& then_;
};

}  // namespace replay
