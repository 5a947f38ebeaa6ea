// A recording read whole and watched on a fake front-end clock: the bad files it refuses, each
// event at its recorded time at every speed, the pause, the timers' own intervals where the
// file gives no times, and the scene it ends on, which must be the replay's.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "recorded_play.h"
#include "replay/playback.h"
#include "replay/script_reader.h"
#include "replay/scripted_play.h"
#include "replay_tool/dump.h"
#include "replay_tool/script_run.h"

namespace {

using forms::Millis;

replay::Recording recordingOf(const std::string& text) {
    auto read = replay::readRecording(window::kLapkor, text);
    if (const auto* error = std::get_if<replay::RecordingError>(&read)) {
        ADD_FAILURE() << error->message();
        return {};
    }
    return std::get<replay::Recording>(std::move(read));
}

// The recording watched on a play of its own, the front end's clock starting at 1000.
struct Watching {
    explicit Watching(const std::string& text)
        : playback(
              recordingOf(text), play.watched(), [this]() -> auto& {
                  frontEnd.advance(1000);
                  return frontEnd;
              }()) {}

    // Follows the playback's wake-ups up to `until`, and gives the front end's time and the
    // line shown after each; no event may come before its wake-up.
    std::vector<std::pair<Millis, std::size_t>> runUntil(Millis until) {
        std::vector<std::pair<Millis, std::size_t>> shown;
        while (const auto wake = playback.nextWakeUp()) {
            if (*wake > until) {
                break;
            }
            const std::size_t before = playback.lineShown();
            frontEnd.advance(*wake - 1 - frontEnd.now());
            playback.wakeUp();
            EXPECT_EQ(playback.lineShown(), before) << "raised before its time, at " << *wake;
            frontEnd.advance(1);
            playback.wakeUp();
            shown.emplace_back(frontEnd.now(), playback.lineShown());
        }
        frontEnd.advance(std::max<Millis>(until - frontEnd.now(), 0));
        return shown;
    }
    void speed(int steps) {
        for (; steps > 0; --steps) {
            playback.typed('+');
        }
        for (; steps < 0; ++steps) {
            playback.typed('-');
        }
    }

    replay::ScriptedPlay play;
    replay::VirtualClock frontEnd;
    replay::Playback playback;
};

// A play whose start-up box stayed open for two seconds: the first tick comes 130 ms after
// it closed. The events are on lines 4, 6, 8, 10 and 13.
const std::string kTimed =
    "# 5 ms\nload\n# 2135 ms\ntimer2\n# 2265 ms\ntimer2\n# 2300 ms\nkey 52\n# 2395 ms\ntimer2\n"
    "# 3005 ms\nrandom 0.5\ntimer1\n";

TEST(Playback, EachEventComesAtItsRecordedTimeWithoutTheStartUpBox) {
    const struct {
        int speed;
        std::vector<std::pair<Millis, std::size_t>> shown;
    } cases[] = {
        {0, {{1130, 4}, {1260, 6}, {1295, 8}, {1390, 10}, {2000, 13}}},
        {1, {{1065, 4}, {1130, 6}, {1148, 8}, {1195, 10}, {1500, 13}}},
        {-2, {{1520, 4}, {2040, 6}, {2180, 8}, {2560, 10}, {5000, 13}}},
        {4, {{1009, 4}, {1017, 6}, {1019, 8}, {1025, 10}, {1063, 13}}},
    };
    for (const auto& c : cases) {
        Watching watching(kTimed);
        EXPECT_EQ(watching.playback.lineShown(), 2u) << "Load is raised at once";
        watching.speed(c.speed);
        EXPECT_EQ(watching.runUntil(10'000), c.shown) << c.speed;
        EXPECT_TRUE(watching.playback.finished());
        EXPECT_EQ(watching.playback.nextWakeUp(), std::nullopt);
    }
}

TEST(Playback, APauseHoldsTheRecordingsClock) {
    Watching watching(kTimed);
    watching.runUntil(1270);
    EXPECT_EQ(watching.playback.typed(' '), replay::WatchingKey::Taken);
    EXPECT_TRUE(watching.playback.paused());
    EXPECT_EQ(watching.playback.nextWakeUp(), std::nullopt);
    watching.frontEnd.advance(60'000);
    watching.playback.wakeUp();
    EXPECT_EQ(watching.playback.lineShown(), 6u);
    // Resumed 10 ms of the recording before the key, and then at twice the speed.
    watching.playback.typed(' ');
    watching.speed(1);
    const Millis resumed = watching.frontEnd.now();
    EXPECT_EQ(watching.runUntil(resumed + 100),
              (std::vector<std::pair<Millis, std::size_t>>{{resumed + 13, 8}, {resumed + 60, 10}}));
}

TEST(Playback, WithoutTimesTicksComeAtTheirTimersIntervalsAndKeysWithTheEventBefore) {
    // The keys come with the second drop step. "p" and "o" stop the timers and start them again
    // then: the next step is 130 ms later, the first drop a second later, and the step after
    // it, overdue by then, with it.
    Watching watching(
        "load\ntimer2\ntimer2\nkey 52\nkey 112\nkey 111\ntimer2\nrandom 0.25\ntimer1\ntimer2\n");
    EXPECT_EQ(watching.runUntil(10'000), (std::vector<std::pair<Millis, std::size_t>>{
                                             {1130, 2}, {1260, 6}, {1390, 7}, {2260, 10}}));
}

TEST(Playback, TheWatchingKeysNeverReachTheRules) {
    Watching watching(kTimed);
    const float catcher = watching.play.scene[window::Image2].left();
    for (const char key : {'4', '6', 'p', 'o', 'x'}) {
        EXPECT_EQ(watching.playback.typed(key), replay::WatchingKey::Ignored) << key;
    }
    EXPECT_EQ(watching.playback.typed(27), replay::WatchingKey::Stop);
    EXPECT_EQ(watching.playback.typed('+'), replay::WatchingKey::Taken);
    EXPECT_EQ(watching.playback.speed(), 1);
    EXPECT_EQ(watching.playback.typed('-'), replay::WatchingKey::Taken);
    EXPECT_EQ(watching.playback.speed(), 0);
    watching.runUntil(10'000);
    EXPECT_EQ(watching.play.scene[window::Image2].left(), catcher - 80) << "the recorded 4 only";
}

// A longer play, recorded as the window records one, then watched to its end at 16 x: the
// scene is the replay's of the same file.
TEST(Playback, AWatchedRecordingEndsOnTheScenesReplay) {
    replay_test::RecordedPlay recorded;
    recorded.clock.advance(700);
    recorded.form.load();
    for (int second = 0; second < 12; ++second) {
        recorded.random.queue(0.1 * (second % 9));
        recorded.advance(400);
        recorded.key(second % 3 == 0 ? '6' : '4');
        recorded.advance(600);
    }
    Watching watching(recorded.sink.text);
    watching.speed(4);
    watching.runUntil(60'000);
    EXPECT_TRUE(watching.playback.finished());

    std::istringstream script(recorded.sink.text + "dump\n");
    std::ostringstream replayed, errors;
    ASSERT_EQ(replay_tool::runScript(script, replayed, errors), 0) << errors.str();
    EXPECT_EQ(replay_tool::dump(watching.play) + "\n", replayed.str());
    EXPECT_EQ(replay_tool::dump(watching.play),
              replay_tool::dump(recorded.scene, recorded.rules, recorded.messageBox));
}

TEST(ReadRecording, RefusesWhatIsNotARecordingWithTheLineThatIsWrong) {
    const std::string tooLong = "load\n# " + std::string(replay::kLongestScriptLine, 'x') + "\n";
    const struct {
        std::string text;
        const char* problem;
    } cases[] = {
        {"", "not a recording: it has no 'load'"},
        {"# 5 ms\n# just comments\n", "not a recording: it has no 'load'"},
        {"PNG\x1a\n", "line 1: unknown command 'PNG\\x1a'"},
        {"# 5 ms\nkey 52\nload\n", "line 2: not a recording: it does not start with 'load'"},
        {"load\n# 130 ms\nrandom 2\ntimer1\n", "line 3: random number '2' is not in [0, 1)"},
        {"load\ntimer2\nload\n", "line 3: a recording has one 'load', at its start"},
        {"load\nadvance 130\n",
         "line 2: 'advance' is not part of a recording, whose ticks are written out"},
        {"seed 4\nload\n",
         "line 1: 'seed' is not part of a recording, whose draws are written out"},
        {tooLong, "line 2: longer than 1000000 bytes"},
    };
    for (const auto& c : cases) {
        const auto read = replay::readRecording(window::kLapkor, c.text);
        ASSERT_TRUE(std::holds_alternative<replay::RecordingError>(read)) << c.text.substr(0, 40);
        EXPECT_EQ(std::get<replay::RecordingError>(read).message(), c.problem);
    }
}

TEST(ReadRecording, KeepsTheWholeEventsOfAPlayCutOff) {
    const struct {
        const char* text;
        std::size_t events;
        std::size_t draws;
    } cases[] = {
        {"# 5 ms\nload\n# 2135 ms\nrandom 0.5\n", 1, 0},        // cut before the event's line
        {"# 5 ms\nload\n# 2135 ms\nrandom 0.5\ntimer1", 1, 0},  // cut inside it
        {"# 5 ms\nload\n# 2135 ms\nrandom 0.5\ntimer1\n# 21", 2, 1},
        {"load\r\n# 130 ms\r\ntimer2\r\ndump\r\n", 2, 0},  // a dump added, Windows lines
        {"\xEF\xBB\xBFload\n", 1, 0},                      // an editor's byte-order mark
    };
    for (const auto& c : cases) {
        const replay::Recording recording = recordingOf(c.text);
        EXPECT_EQ(recording.events.size(), c.events) << c.text;
        EXPECT_EQ(recording.draws.size(), c.draws) << c.text;
    }
    EXPECT_EQ(recordingOf("load\r\n# 130 ms\r\ntimer2\r\n").events.back().time, 130);
}

}  // namespace
