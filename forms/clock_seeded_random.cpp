/*
 * Draws come from a 64-bit Mersenne Twister seeded with clock ticks.
 */
#include "forms/clock_seeded_random.h"

#include <chrono>

#include "forms/unit_interval.h"

namespace forms {

// Before the first call, next() follows the engine's fixed default seed, identical in every run.
void ClockSeededRandom::reseed() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    generator_.seed(static_cast<std::uint64_t>(ticks));
}

double ClockSeededRandom::next() {
    return toUnitInterval(generator_());
}

}  // namespace forms
