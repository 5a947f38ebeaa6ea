/*
 * Turns each tick's time into a lateness against its ideal time, sorts these, and reads the
 * median, 99th percentile and maximum from the sorted list. The mean period and the drift come
 * from the unsorted times and their count. A run without ticks keeps zeros in all but the drift.
 */
#include "tick_figures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace timer_accuracy {

namespace {

// The nearest-rank percentile of sorted values.
double percentile(const std::vector<double>& sorted, double percent) {
    // Of 10 values, 99 percent gives rank 10, the last; the clamp keeps 0 percent at the first.
    // `sorted` must not be empty.
    const auto rank =
        static_cast<std::size_t>(std::ceil(percent / 100 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

TickFigures judgeTicks(const std::vector<double>& tickTimesMs, double intervalMs, double runMs) {
    TickFigures figures;
    figures.ticks = static_cast<int>(tickTimesMs.size());
    // Set before the early return, so a silent run still shows its loss: 10000 ms at 130 ms owes
    // 76 ticks, so 75 give -1.
    figures.drift = figures.ticks - static_cast<int>(std::floor(runMs / intervalMs));
    if (tickTimesMs.empty()) {
        return figures;
    }
    // Tick k (from 1) is due k whole intervals after the start.
    std::vector<double> lateness;
    lateness.reserve(tickTimesMs.size());
    for (std::size_t k = 0; k < tickTimesMs.size(); ++k) {
        lateness.push_back(tickTimesMs[k] - static_cast<double>(k + 1) * intervalMs);
    }
    std::sort(lateness.begin(), lateness.end());
    figures.medianLatenessMs = percentile(lateness, 50);
    figures.p99LatenessMs = percentile(lateness, 99);
    figures.maxLatenessMs = lateness.back();
    // The gaps between ticks add up to last minus first, over one gap fewer than there are ticks.
    figures.meanPeriodMs = tickTimesMs.size() == 1
                               ? tickTimesMs.front()
                               : (tickTimesMs.back() - tickTimesMs.front()) /
                                     static_cast<double>(tickTimesMs.size() - 1);
    return figures;
}

}  // namespace timer_accuracy
