// Drives the form's timers, or a watched recording, on the page's clock: one timeout armed at
// the next deadline and armed again after every event, none while every timer is stopped. The
// deadlines are absolute, so a late timeout never adds up to drift. While the clock is hidden
// (the page in another tab, the window minimised, the screen off) no timeout is armed and the
// clock stands still, so the play goes on where it was when the page is shown again, without a
// tick to catch up.
#pragma once

#include <functional>

#include "forms/form.h"
#include "forms/web/browser_clock.h"

namespace forms::web {

class TimerDriver {
  public:
    // `clock` is the one `wakeUps` runs on. `afterTicks` runs after every wake-up that raised
    // ticks.
    TimerDriver(WakeUps& wakeUps, const BrowserClock& clock, std::function<void()> afterTicks);
    ~TimerDriver();
    TimerDriver(const TimerDriver&) = delete;
    TimerDriver& operator=(const TimerDriver&) = delete;

    // Arms the timeout for the schedule's next deadline, or clears it; to be called after every
    // event, since any handler may start, stop or re-time a timer, and when the clock is shown
    // again.
    void rearm();

  private:
    // A PageCallback: the timeout has passed.
    static int wakeUp(void* driver, int);
    void cancel();

    WakeUps& wakeUps_;
    const BrowserClock& clock_;
    std::function<void()> afterTicks_;
};

}  // namespace forms::web
