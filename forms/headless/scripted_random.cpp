/*
 * Draws come from the queue first, in order; the generator advances only once the queue is empty.
 */
#include "forms/headless/scripted_random.h"

#include "forms/unit_interval.h"

namespace forms::headless {

double ScriptedRandom::next() {
    ++draws_;
    if (!queued_.empty()) {
        const double r = queued_.front();
        queued_.pop_front();
        return r;
    }
    return toUnitInterval(generator_());
}

}  // namespace forms::headless
