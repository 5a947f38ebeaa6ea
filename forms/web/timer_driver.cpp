#include "forms/web/timer_driver.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <cmath>
#include <utility>

namespace forms::web {

TimerDriver::TimerDriver(Form& form, const Clock& clock, std::function<void()> afterTicks)
    : form_(form), clock_(clock), afterTicks_(std::move(afterTicks)) {}

TimerDriver::~TimerDriver() {
    cancel();
}

void TimerDriver::rearm() {
    cancel();
    const auto deadline = form_.scene().timers().nextDeadline();
    if (!deadline) {
        return;
    }
    // The clock reads whole milliseconds, so the deadline is reached when the browser's own
    // clock gets to it; a timeout of whole milliseconds rounded up never wakes before that.
    const double wait = std::ceil(static_cast<double>(*deadline) - emscripten_get_now());
    timeout_ = emscripten_set_timeout(&TimerDriver::wakeUp, wait > 0 ? wait : 0, this);
}

void TimerDriver::cancel() {
    if (timeout_ != 0) {
        emscripten_clear_timeout(timeout_);
        timeout_ = 0;
    }
}

void TimerDriver::wakeUp(void* driver) {
    auto& self = *static_cast<TimerDriver*>(driver);
    self.timeout_ = 0;
    // A page that was in the background, or a machine that slept, gets one tick, not a burst.
    self.form_.scene().timers().forgetMissedTicks(self.clock_.now());
    self.form_.runDueTimers();
    self.afterTicks_();
}

}  // namespace forms::web
