#include "forms/web/timer_driver.h"

#include <cmath>
#include <utility>

#include "forms/web/page_callback.h"

// In library_timer_driver.js.
extern "C" {
void lapkor_arm_timeout(forms::web::PageCallback wake, void* driver, double wait);
void lapkor_clear_timeout(void* driver);
}

namespace forms::web {

TimerDriver::TimerDriver(WakeUps& wakeUps, const BrowserClock& clock,
                         std::function<void()> afterTicks)
    : wakeUps_(wakeUps), clock_(clock), afterTicks_(std::move(afterTicks)) {}

TimerDriver::~TimerDriver() {
    cancel();
}

void TimerDriver::rearm() {
    cancel();
    const auto deadline = wakeUps_.nextWakeUp();
    if (!deadline || clock_.hidden()) {
        return;
    }
    // The clock reads whole milliseconds, so the deadline is reached when the browser's own
    // clock gets to it; a timeout of whole milliseconds rounded up never wakes before that.
    const double wait = std::ceil(static_cast<double>(*deadline) - clock_.exactNow());
    lapkor_arm_timeout(&TimerDriver::wakeUp, this, wait > 0 ? wait : 0);
}

void TimerDriver::cancel() {
    lapkor_clear_timeout(this);
}

int TimerDriver::wakeUp(void* driver, int) {
    auto& self = *static_cast<TimerDriver*>(driver);
    self.wakeUps_.wakeUp();
    self.afterTicks_();
    return 0;
}

}  // namespace forms::web
