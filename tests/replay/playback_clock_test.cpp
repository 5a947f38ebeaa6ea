// The watched recording's clock against a fake front-end clock: the speeds, the pause, and the
// moments a front end must wake at so that an event is never raised before its time.
#include <gtest/gtest.h>

#include "replay/playback_clock.h"

namespace {

using forms::Millis;
using replay::PlaybackClock;

TEST(PlaybackClock, RunsAtEachSpeedFromWhereItWas) {
    const struct {
        int steps;  // "+" for each above 0, "-" for each below
        Millis after1000;
    } cases[] = {{0, 1000}, {1, 2000}, {4, 16000}, {-1, 500}, {-2, 250}};
    for (const auto& c : cases) {
        PlaybackClock clock(5000);
        // 300 ms at 1 x, then the change of speed: the 300 ms are kept.
        for (int i = 0; i < c.steps; ++i) {
            clock.faster(5300);
        }
        for (int i = 0; i > c.steps; --i) {
            clock.slower(5300);
        }
        EXPECT_EQ(clock.speed(), c.steps);
        EXPECT_EQ(clock.recordingTime(5300), 300) << c.steps;
        EXPECT_EQ(clock.recordingTime(6300), 300 + c.after1000) << c.steps;
    }
}

TEST(PlaybackClock, StopsAtSixteenAndAQuarter) {
    PlaybackClock clock(0);
    for (int i = 0; i < 9; ++i) {
        clock.faster(0);
    }
    EXPECT_EQ(clock.speed(), PlaybackClock::kFastest);
    EXPECT_EQ(clock.recordingTime(10), 160);
    for (int i = 0; i < 9; ++i) {
        clock.slower(10);
    }
    EXPECT_EQ(clock.speed(), PlaybackClock::kSlowest);
    EXPECT_EQ(clock.recordingTime(410), 260);
}

TEST(PlaybackClock, StandsStillWhilePaused) {
    PlaybackClock clock(100);
    clock.faster(100);
    clock.pause(600);  // 1000 ms of the recording at 2 x
    EXPECT_TRUE(clock.paused());
    EXPECT_EQ(clock.recordingTime(600), 1000);
    EXPECT_EQ(clock.recordingTime(60'000), 1000);
    EXPECT_EQ(clock.frontEndTime(1001), std::nullopt) << "nothing is due while paused";
    // A change of speed while paused takes effect on resuming, from where it stood.
    clock.faster(70'000);
    clock.resume(80'000);
    EXPECT_FALSE(clock.paused());
    EXPECT_EQ(clock.recordingTime(80'000), 1000);
    EXPECT_EQ(clock.recordingTime(80'100), 1400);
}

TEST(PlaybackClock, WakesNeverBeforeTheRecordingsTime) {
    for (int speed = PlaybackClock::kSlowest; speed <= PlaybackClock::kFastest; ++speed) {
        PlaybackClock clock(40);
        for (int i = 0; i < speed; ++i) {
            clock.faster(40);
        }
        for (int i = 0; i > speed; --i) {
            clock.slower(40);
        }
        for (const Millis time : {Millis{1}, Millis{7}, Millis{130}, Millis{1001}}) {
            const Millis wake = *clock.frontEndTime(time);
            EXPECT_GE(clock.recordingTime(wake), time) << speed << " " << time;
            EXPECT_LT(clock.recordingTime(wake - 1), time) << speed << " " << time;
        }
    }
    PlaybackClock clock(0);
    clock.pause(500);
    clock.resume(700);
    EXPECT_EQ(clock.frontEndTime(10), 700) << "a time gone by is due at once";
}

}  // namespace
