/*
 * Drives the timer schedule by hand, with plain numbers for time and no real clock. Each test
 * starts at 0 with a fresh schedule built from the window's design, where Timer1 ticks every 1000
 * ms and Timer2 every 130 ms. The tests compare the ticks raised, or the deadlines left, after
 * running, switching or delaying the timers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "forms/timers.h"
#include "window/lapkor_design.h"

namespace {

using forms::Millis;
using namespace window;

class Schedule : public ::testing::Test {
  protected:
    // Runs the schedule to `until` and lists the ticks as (time, timer number).
    std::vector<std::pair<Millis, int>> runUntil(Millis until) {
        std::vector<std::pair<Millis, int>> ticks;
        timers.runUntil(until, [&](forms::TimerId id) {
            // Inside the callback now() is the tick's own deadline, not the end of the run, which
            // is why the times listed can be exact.
            ticks.emplace_back(timers.now(), id.row == Timer1.row ? 1 : 2);
        });
        return ticks;
    }

    forms::TimerSchedule timers{kLapkor};
};

TEST_F(Schedule, RaisesTicksInTimeOrderOnAbsoluteDeadlines) {
    const auto ticks = runUntil(1040);
    const std::vector<std::pair<Millis, int>> expected = {
        {130, 2}, {260, 2}, {390, 2}, {520, 2}, {650, 2}, {780, 2}, {910, 2}, {1000, 1}, {1040, 2}};
    EXPECT_EQ(ticks, expected);
    EXPECT_EQ(timers.now(), 1040);
}

TEST_F(Schedule, SimultaneousTicksGoToTheTimerDesignedFirst) {
    // 13000 is the first multiple of both intervals, 100 x 130 and 13 x 1000. Timer2 is expected
    // before Timer1.
    const auto ticks = runUntil(13000);
    ASSERT_GE(ticks.size(), 2u);
    EXPECT_EQ(ticks[ticks.size() - 2], (std::pair<Millis, int>{13000, 2}));
    EXPECT_EQ(ticks.back(), (std::pair<Millis, int>{13000, 1}));
}

TEST_F(Schedule, ManySmallStepsAddUpToOneLongOne) {
    int ticks = 0;
    for (Millis t = 7; t <= 60000; t += 7) {
        ticks += static_cast<int>(runUntil(t).size());
    }
    forms::TimerSchedule once(kLapkor);
    int ticksOnce = 0;
    // 59997 is 7 x 8571, the last time the loop above reaches, so both schedules cover the same
    // span.
    once.runUntil(59997, [&](forms::TimerId) { ++ticksOnce; });
    EXPECT_EQ(ticks, ticksOnce);
}

TEST_F(Schedule, EnablingAndChangingTheIntervalStartANewPeriod) {
    runUntil(100);
    timers[Timer2].setEnabled(false);
    EXPECT_EQ(timers.nextDeadline(), 1000);
    timers[Timer1].setEnabled(false);
    EXPECT_FALSE(timers.nextDeadline());
    EXPECT_TRUE(runUntil(5000).empty());

    timers[Timer2].setEnabled(true);
    EXPECT_EQ(timers[Timer2].deadline(), 5130);
    timers[Timer2].setEnabled(true);  // already running: no restart
    timers[Timer2].setInterval(130);  // the same interval: no restart
    // The time moves into the middle of a period: a restart here would put the deadline at 5230
    // instead of 5130.
    timers.setNow(5100);
    timers[Timer2].setEnabled(true);
    EXPECT_EQ(timers[Timer2].deadline(), 5130);

    timers[Timer2].setInterval(90);
    // A changed interval counts from the present time, 5100 + 90, not from the start of the old
    // period.
    EXPECT_EQ(timers[Timer2].deadline(), 5190);
}

TEST_F(Schedule, AStalledClockForgetsTicksMoreThanAPeriodOverdue) {
    timers.forgetMissedTicks(100);  // nothing overdue yet
    EXPECT_EQ(timers[Timer2].deadline(), 130);
    // Without this call, running to 10000 would raise 76 ticks of Timer2 and 10 of Timer1.
    timers.forgetMissedTicks(10000);
    EXPECT_EQ(runUntil(10000).size(), 2u) << "one tick of each timer, not a burst";
}

TEST_F(Schedule, ATimerWithoutAPositiveIntervalNeverTicks) {
    timers[Timer1].setInterval(0);
    timers[Timer2].setEnabled(false);
    EXPECT_FALSE(timers.nextDeadline());
    EXPECT_TRUE(runUntil(10000).empty());
}

}  // namespace
