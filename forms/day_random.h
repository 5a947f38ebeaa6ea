// The draws of the challenge of the day: everyone who plays it on the same calendar day (UTC)
// gets the same drops, in every build and on every front end. The numbers come from integer
// arithmetic of the program's own, a splitmix64 sequence started from the day's number, each
// mapped to [0, 1) as the play's generator maps its own, so no library's generator and no
// engine's floating point can make two front ends disagree.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "forms/services.h"

namespace forms {

class DayRandom final : public Random {
  public:
    // `day`: days since 1970-01-01.
    explicit DayRandom(std::int64_t day) : state_(static_cast<std::uint64_t>(day)) {}
    // The day's drops stay the day's whenever they are drawn.
    void reseed() override {}
    double next() override;

  private:
    std::uint64_t state_;
};

// Today's number in UTC, by the system's clock.
std::int64_t today();
// The number of the day "YYYY-MM-DD", or none for a text that is no such date.
std::optional<std::int64_t> dayOfDate(std::string_view date);
// "YYYY-MM-DD" for the day's number.
std::string dateOfDay(std::int64_t day);

}  // namespace forms
