#include "forms/web/timer_driver.h"

#include <emscripten.h>

#include <cmath>
#include <utility>

// The timeout's id stays in the page: a browser's timer ids are only said to be positive
// integers, and one that does not fit the 32 bits of emscripten's could never be cleared (a
// page clock that stands in for setTimeout, as the tests' does, counts them from 10^12).
using WakeCallback = void (*)(void*);
using VisibilityCallback = void (*)(void*, int);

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
EM_JS(int, lapkor_listen_for_visibility, (void* driver, VisibilityCallback changed), {
    const listeners = Module["lapkorVisibility"] || (Module["lapkorVisibility"] = new Map());
    const listener = () => wasmTable.get(changed)(driver, document.hidden ? 1 : 0);
    listeners.set(driver, listener);
    document.addEventListener("visibilitychange", listener);
    return document.hidden ? 1 : 0;
});
EM_JS(void, lapkor_stop_listening_for_visibility, (void* driver), {
    document.removeEventListener("visibilitychange", Module["lapkorVisibility"].get(driver));
    Module["lapkorVisibility"].delete(driver);
});
// clang-format on

namespace forms::web {

TimerDriver::TimerDriver(WakeUps& wakeUps, BrowserClock& clock, std::function<void()> afterTicks)
    : wakeUps_(wakeUps), clock_(clock), afterTicks_(std::move(afterTicks)) {
    if (lapkor_listen_for_visibility(this, &TimerDriver::visibilityChanged) != 0) {
        clock_.hide();
    }
}

TimerDriver::~TimerDriver() {
    lapkor_stop_listening_for_visibility(this);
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

void TimerDriver::visibilityChanged(void* driver, int hidden) {
    auto& self = *static_cast<TimerDriver*>(driver);
    if (hidden != 0) {
        self.clock_.hide();
    } else {
        self.clock_.show();
    }
    self.rearm();
}

void TimerDriver::wakeUp(void* driver) {
    auto& self = *static_cast<TimerDriver*>(driver);
    self.wakeUps_.wakeUp();
    self.afterTicks_();
}

}  // namespace forms::web
