#include "forms/web/timer_driver.h"

#include <emscripten.h>

#include <cmath>
#include <utility>

// The timeout's id stays in the page: a browser's timer ids are only said to be positive
// integers, and one that does not fit the 32 bits of emscripten's could never be cleared (a
// page clock that stands in for setTimeout, as the tests' does, counts them from 10^12).
using WakeCallback = void (*)(void*);

// clang-format off
EM_JS(void, lapkor_arm_timeout, (void* driver, double wait, WakeCallback wake), {
    const timeouts = Module["lapkorTimeouts"] || (Module["lapkorTimeouts"] = new Map());
    timeouts.set(driver, setTimeout(() => {
        timeouts.delete(driver);
        wasmTable.get(wake)(driver);
    }, wait));
});
EM_JS(void, lapkor_clear_timeout, (void* driver), {
    const timeouts = Module["lapkorTimeouts"];
    if (timeouts) {
        clearTimeout(timeouts.get(driver));
        timeouts.delete(driver);
    }
});
// clang-format on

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
    lapkor_arm_timeout(this, wait > 0 ? wait : 0, &TimerDriver::wakeUp);
}

void TimerDriver::cancel() {
    lapkor_clear_timeout(this);
}

void TimerDriver::wakeUp(void* driver) {
    auto& self = *static_cast<TimerDriver*>(driver);
    self.wakeUps_.wakeUp();
    self.afterTicks_();
}

}  // namespace forms::web
