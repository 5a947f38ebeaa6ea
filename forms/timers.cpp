/*
 * Keeps the deadlines by which the schedule picks its ticks. The timers read the schedule's clock
 * through a pointer, so a period begun inside a handler counts from the tick being raised.
 * `nextDue` chooses each tick for `runUntil`, which books the following one before calling the
 * handler.
 */
#include "forms/timers.h"

#include <stdexcept>

namespace forms {

Timer::Timer(std::uint8_t row, std::int32_t interval, bool enabled, const Millis& now)
    : row_(row), interval_(interval), enabled_(enabled), deadline_(now + interval), now_(&now) {}

void Timer::setEnabled(bool enabled) {
    if (enabled && !enabled_) {
        // A deadline left from before the stop may be long past, and would otherwise tick at once.
        deadline_ = *now_ + interval_;
    }
    enabled_ = enabled;
}

void Timer::setInterval(std::int32_t interval) {
    if (interval != interval_) {
        interval_ = interval;
        deadline_ = *now_ + interval_;
    }
}

TimerSchedule::TimerSchedule(const FormDesign& design) {
    for (std::size_t row = 0; row < design.elements.size(); ++row) {
        const ElementDesign& element = design.elements[row];
        if (element.kind == Kind::Timer) {
            // Each timer keeps the address of `now_`, which is why a schedule can't be copied.
            timers_.push_back(
                Timer(static_cast<std::uint8_t>(row), element.interval, element.enabled, now_));
        }
    }
}

void TimerSchedule::restartEnabled() {
    for (Timer& timer : timers_) {
        timer.deadline_ = now_ + timer.interval_;
    }
}

// Empty when no timer is enabled with a positive interval.
std::optional<Millis> TimerSchedule::nextDeadline() const {
    std::optional<Millis> earliest;
    for (const Timer& timer : timers_) {
        if (timer.ticks() && (!earliest || timer.deadline_ < *earliest)) {
            earliest = timer.deadline_;
        }
    }
    return earliest;
}

void TimerSchedule::bookNextTick(TimerId id) {
    Timer& timer = (*this)[id];
    timer.deadline_ = now_ + timer.interval_;
}

void TimerSchedule::forgetMissedTicks(Millis now) {
    for (Timer& timer : timers_) {
        // With an interval of 50 and a deadline of 1000, a clock at 1040 changes nothing; at 1200
        // the deadline becomes 1200, so one tick is raised and the next falls due at 1250.
        if (timer.ticks() && now - timer.deadline_ > timer.interval_) {
            timer.deadline_ = now;
        }
    }
}

// Throws instead of returning null, so `operator[]` can dereference the result unchecked.
Timer* TimerSchedule::find(std::uint8_t row) {
    for (Timer& timer : timers_) {
        if (timer.row_ == row) {
            return &timer;
        }
    }
    throw std::out_of_range("no timer in that row of the design");
}

const Timer* TimerSchedule::find(std::uint8_t row) const {
    return const_cast<TimerSchedule*>(this)->find(row);
}

// Null ends the loop in `runUntil`. Timers without a positive interval must be passed over here,
// since adding their interval would never carry the deadline beyond `until`.
Timer* TimerSchedule::nextDue(Millis until) {
    // Timers are kept in design order, so the strict comparison gives ties to the first one.
    Timer* due = nullptr;
    for (Timer& timer : timers_) {
        if (timer.ticks() && timer.deadline_ <= until &&
            (due == nullptr || timer.deadline_ < due->deadline_)) {
            due = &timer;
        }
    }
    return due;
}

}  // namespace forms
