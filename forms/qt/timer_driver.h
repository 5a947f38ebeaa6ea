// Drives the form's timers, or a watched recording, on the real clock: the game sleeps until
// the next deadline, armed as an absolute time on the kernel's monotonic clock (a timerfd watched
// by the Qt event loop), so a tick wakes the game within the kernel's latency of its deadline, not
// a rounded millisecond later. The schedule keeps absolute deadlines, so late wake-ups never add up
// to drift; with every timer stopped nothing wakes up at all.
#pragma once

#include <QSocketNotifier>
#include <functional>

#include "forms/form.h"

namespace forms::qt {

class TimerDriver {
  public:
    // `afterTicks` runs after every wake-up that raised ticks.
    TimerDriver(WakeUps& wakeUps, const Clock& clock, std::function<void()> afterTicks);
    ~TimerDriver();
    TimerDriver(const TimerDriver&) = delete;
    TimerDriver& operator=(const TimerDriver&) = delete;

    // Arms the wake-up for the next deadline, or disarms it; to be called after every event,
    // since any handler may start, stop or re-time a timer. Throws std::system_error when the
    // kernel refuses; so does a wake-up that cannot be read, through runEventLoop.
    void rearm();

  private:
    void wakeUp();

    WakeUps& wakeUps_;
    const Clock& clock_;
    std::function<void()> afterTicks_;
    int timerFd_;
    QSocketNotifier notifier_;
};

}  // namespace forms::qt
