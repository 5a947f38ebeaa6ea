// The window's timers and the one schedule that raises their events. The same code serves the
// virtual clock of a scripted play and the real clocks of the windows: both only say
// what time it is now, and the schedule decides which ticks are due.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "forms/design.h"

namespace forms {

// Milliseconds on the back end's clock.
using Millis = std::int64_t;

class Timer {
  public:
    std::int32_t interval() const { return interval_; }
    bool enabled() const { return enabled_; }
    // Enabling a stopped timer starts a new period from now; enabling a running one changes
    // nothing.
    void setEnabled(bool enabled);
    // A changed interval starts a new period from now; the same interval changes nothing.
    void setInterval(std::int32_t interval);

    // When the next tick is due, while the timer is enabled.
    Millis deadline() const { return deadline_; }

  private:
    friend class TimerSchedule;
    Timer(std::uint8_t row, std::int32_t interval, bool enabled, const Millis& now);
    // A timer without a positive interval never ticks, as a stopped one.
    bool ticks() const { return enabled_ && interval_ > 0; }

    std::uint8_t row_;
    std::int32_t interval_;
    bool enabled_;
    Millis deadline_;
    const Millis* now_;
};

class TimerSchedule {
  public:
    explicit TimerSchedule(const FormDesign& design);
    TimerSchedule(const TimerSchedule&) = delete;
    TimerSchedule& operator=(const TimerSchedule&) = delete;

    Timer& operator[](TimerId id) { return *find(id.row); }
    const Timer& operator[](TimerId id) const { return *find(id.row); }

    Millis now() const { return now_; }
    // Moves the clock without raising anything; handlers called next see this time as now.
    void setNow(Millis now) { now_ = now; }

    // Every timer starts a fresh period from now (a stopped one does so again when enabled).
    void restartEnabled();

    // The earliest deadline among the enabled timers.
    std::optional<Millis> nextDeadline() const;

    // Raises, in time order, every tick due up to `until`, the clock standing at each tick's
    // deadline while its handler runs; ties go to the timer designed first. A handler may
    // change any timer; the schedule follows at once. Ends with the clock at `until`.
    template <typename Raise>
    void runUntil(Millis until, Raise&& raise) {
        while (Timer* due = nextDue(until)) {
            now_ = due->deadline_;
            due->deadline_ += due->interval_;
            raise(TimerId{due->row_});
        }
        now_ = until;
    }

    // A tick raised outside the schedule, as a watched recording raises them: the timer's next
    // one falls due a whole interval after now, as after a tick the schedule raised.
    void bookNextTick(TimerId id);

    // After a stall of the real clock (a suspended machine, a debugger), ticks that are more
    // than one period overdue are dropped instead of being raised in a burst.
    void forgetMissedTicks(Millis now);

  private:
    Timer* find(std::uint8_t row);
    const Timer* find(std::uint8_t row) const;
    Timer* nextDue(Millis until);

    Millis now_ = 0;
    std::vector<Timer> timers_;
};

}  // namespace forms
