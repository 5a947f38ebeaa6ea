// The middle of the platform: it owns no state of the play, only the order of events. It raises
// the window's events into the handlers one at a time, each running to its end, and keeps the
// timers on the back end's clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "forms/scene.h"
#include "forms/timers.h"

namespace forms {

// The event handlers of one window.
class FormEvents {
  public:
    virtual ~FormEvents() = default;
    virtual void Load() = 0;
    virtual void KeyPress(std::int16_t keyAscii) = 0;
    virtual void Timer(TimerId timer) = 0;
};

// What a back end on a real clock sleeps for: the form's timers, or a recording being watched.
class WakeUps {
  public:
    virtual ~WakeUps() = default;
    // When something next falls due on the back end's clock; none while nothing will.
    virtual std::optional<Millis> nextWakeUp() const = 0;
    // Raises what has fallen due by the clock's now.
    virtual void wakeUp() = 0;
};

// A virtual clock that tests and replays move by hand, or the real one of a window.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual Millis now() const = 0;
    // When the machine's monotonic clock will reach the moment this clock reads `time`, for a
    // back end that sleeps until then; none for a clock that does not follow the machine's.
    virtual std::optional<std::chrono::steady_clock::time_point> steadyTimeOf(Millis) const {
        return std::nullopt;
    }
};

class Form final : public WakeUps {
  public:
    Form(Scene& scene, FormEvents& events, const Clock& clock);

    // Raises Load once. Its message box is modal, so the timers' first periods start when the
    // handler has returned, not while the player is still reading the box.
    void load();
    // Every enabled timer starts a fresh period from now, as after Load: for a back end whose
    // message box cannot block, when the player closes it.
    void restartTimers();
    void keyPress(std::int16_t keyAscii);
    // Raises one Timer event of `timer` now, if it is enabled, outside its schedule.
    void raiseTimer(TimerId timer);
    // Raises every tick that has fallen due by the clock's now, in time order.
    void runDueTimers();
    // The same for a back end on a real clock that has just woken up: a timer more than a
    // period late (a suspended machine, a debugger, a page in the background) ticks once, not
    // in a burst.
    void runDueTimersAfterWakeUp();

    // The timers' next deadline, and their ticks once it has come.
    std::optional<Millis> nextWakeUp() const override { return scene_.timers().nextDeadline(); }
    void wakeUp() override { runDueTimersAfterWakeUp(); }

    Scene& scene() { return scene_; }

  private:
    Scene& scene_;
    FormEvents& events_;
    const Clock& clock_;
};

}  // namespace forms
