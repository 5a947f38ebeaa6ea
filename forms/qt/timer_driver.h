// Drives the form's timers on the real clock with one precise single-shot Qt timer, armed for
// the earliest deadline of the schedule. The schedule keeps absolute deadlines, so late
// wake-ups never add up to drift; with every timer stopped nothing wakes up at all.
#pragma once

#include <QTimer>
#include <functional>

#include "forms/form.h"

namespace forms::qt {

class TimerDriver {
  public:
    // `afterTicks` runs after every wake-up that raised ticks.
    TimerDriver(Form& form, const Clock& clock, std::function<void()> afterTicks);

    // Arms the timer for the schedule's next deadline, or stops it; to be called after every
    // event, since any handler may start, stop or re-time a timer.
    void rearm();

  private:
    void wakeUp();

    Form& form_;
    const Clock& clock_;
    std::function<void()> afterTicks_;
    QTimer timer_;
};

}  // namespace forms::qt
