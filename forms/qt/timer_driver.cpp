#include "forms/qt/timer_driver.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace forms::qt {

TimerDriver::TimerDriver(Form& form, const Clock& clock, std::function<void()> afterTicks)
    : form_(form), clock_(clock), afterTicks_(std::move(afterTicks)) {
    timer_.setSingleShot(true);
    // Qt's default coarse timers may be 5 % late, which a 30 ms step would feel.
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { wakeUp(); });
}

void TimerDriver::rearm() {
    const auto deadline = form_.scene().timers().nextDeadline();
    if (!deadline) {
        timer_.stop();
        return;
    }
    const Millis wait = std::max<Millis>(0, *deadline - clock_.now());
    timer_.start(static_cast<int>(std::min<Millis>(wait, std::numeric_limits<int>::max())));
}

void TimerDriver::wakeUp() {
    // A machine that was suspended or stopped in a debugger gets one tick, not a burst.
    form_.scene().timers().forgetMissedTicks(clock_.now());
    form_.runDueTimers();
    afterTicks_();
}

}  // namespace forms::qt
