// Drives the form's timers, or a watched recording, on the browser's clock: one timeout armed
// at the next deadline and armed again after every event, none while every timer is stopped. The
// deadlines are absolute, so a late timeout never adds up to drift.
#pragma once

#include <functional>

#include "forms/form.h"

namespace forms::web {

class TimerDriver {
  public:
    // `afterTicks` runs after every wake-up that raised ticks.
    TimerDriver(WakeUps& wakeUps, std::function<void()> afterTicks);
    ~TimerDriver();
    TimerDriver(const TimerDriver&) = delete;
    TimerDriver& operator=(const TimerDriver&) = delete;

    // Arms the timeout for the schedule's next deadline, or clears it; to be called after every
    // event, since any handler may start, stop or re-time a timer.
    void rearm();

  private:
    static void wakeUp(void* driver);
    void cancel();

    WakeUps& wakeUps_;
    std::function<void()> afterTicks_;
};

}  // namespace forms::web
