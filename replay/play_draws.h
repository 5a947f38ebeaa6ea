// Where a play of the player's own draws its drops from, for both front ends: the clock, as in
// any play; the challenge of a day; or, racing a shared play, that play's draws in order and then
// the clock. A shared play of a day's challenge holds the first of that day's draws, so racing it
// is drawing the day's.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "forms/clock_seeded_random.h"
#include "forms/day_random.h"
#include "replay/challenge_random.h"

namespace replay {

class PlayDraws final : public forms::Random {
  public:
    // `shared`: the draws of the play raced, if any; `day`: the day whose challenge this is.
    PlayDraws(std::vector<double> shared, std::optional<std::int64_t> day)
        : day_(day.value_or(0)),
          drawn_(day ? std::vector<double>{} : std::move(shared),
                 day ? static_cast<forms::Random&>(day_) : clock_) {}
    PlayDraws(const PlayDraws&) = delete;
    PlayDraws& operator=(const PlayDraws&) = delete;

    void reseed() override { drawn_.reseed(); }
    double next() override { return drawn_.next(); }

  private:
    forms::ClockSeededRandom clock_;
    forms::DayRandom day_;
    ChallengeRandom drawn_;
};

}  // namespace replay
