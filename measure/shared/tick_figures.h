// What a run of one periodic timer is judged by: how far its ticks lie behind their ideal
// times, how long its period is on average, and whether the count of ticks keeps up with the
// clock over the whole run.
#pragma once

#include <vector>

namespace timer_accuracy {

struct TickFigures {
    int ticks = 0;
    double meanPeriodMs = 0;
    double medianLatenessMs = 0;
    double p99LatenessMs = 0;
    double maxLatenessMs = 0;
    // Ticks raised minus the ticks an ideal timer would have raised by the end of the run.
    int drift = 0;
};

// `tickTimesMs` are the times the ticks were raised, from the moment the timer was started;
// `runMs` is how long the run lasted on the same clock.
TickFigures judgeTicks(const std::vector<double>& tickTimesMs, double intervalMs, double runMs);

}  // namespace timer_accuracy
