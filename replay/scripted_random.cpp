/*
 * Takes each draw from the first source available: the queue, then drawFrom()'s generator, then
 * the seeded engine.
 */
#include "replay/scripted_random.h"

#include "forms/unit_interval.h"

namespace replay {

double ScriptedRandom::next() {
    ++draws_;
    if (!queued_.empty()) {
        const double r = queued_.front();
        queued_.pop_front();
        return r;
    }
    return then_ != nullptr ? then_->next() : forms::toUnitInterval(generator_());
}

}  // namespace replay
