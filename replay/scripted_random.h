// A random generator that a replay controls: numbers queued by hand come first, then those of a
// seeded generator. Reseeding "from the clock" keeps the sequence, so a script always replays
// the same play.
#pragma once

#include <cstdint>
#include <deque>
#include <random>

#include "forms/services.h"

namespace replay {

class ScriptedRandom final : public forms::Random {
  public:
    void reseed() override { ++reseeds_; }
    double next() override;

    void queue(double r) { queued_.push_back(r); }
    // How many queued numbers are still to be drawn.
    std::size_t queued() const { return queued_.size(); }
    void seed(std::uint64_t seed) {
        generator_.seed(seed);
        then_ = nullptr;
    }
    // After the queued numbers, those of `generator` (the challenge of a day), until a seed.
    void drawFrom(forms::Random& generator) { then_ = &generator; }

    int reseeds() const { return reseeds_; }
    int draws() const { return draws_; }

  private:
    std::deque<double> queued_;
    std::mt19937_64 generator_{0};
    forms::Random* then_ = nullptr;
    int reseeds_ = 0;
    int draws_ = 0;
};

}  // namespace replay
