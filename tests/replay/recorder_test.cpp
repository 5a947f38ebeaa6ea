// The recorder between the form and the rules: what it writes for each order of events, that
// its draws read back exactly, that a failing sink stops the recording but not the play, and
// that the recording replays to the very scene it was made from.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "recorded_play.h"
#include "replay/recorder.h"
#include "replay_tool/dump.h"
#include "replay_tool/script_run.h"

namespace {

using namespace window;
using replay_test::RecordedPlay;

// The script without its comment lines.
std::vector<std::string> commands(const std::string& script) {
    std::vector<std::string> result;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        // The clock comments begin with '#', so "# 40 ms\nload\n" comes out as just {"load"}. A
        // closing newline adds no empty entry, and an empty text gives an empty list.
        if (!line.starts_with('#')) {
            result.push_back(line);
        }
    }
    return result;
}

struct Replayed {
    int status;
    std::string dump;
    std::string errors;
};
// The script must be empty or end in a newline, or the added command would run into its last line.
// A recording holds no 'dump' of its own, so the output is the one dump of the final scene.
Replayed replayWithDump(const std::string& script) {
    std::istringstream in(script + "dump\n");
    std::ostringstream out, err;
    const int status = replay_tool::runScript(in, out, err);
    return {status, out.str(), err.str()};
}

struct EventOrder {
    const char* what;
    std::function<void(RecordedPlay&)> play;
    std::vector<std::string> script;
};
// GoogleTest finds this by argument-dependent lookup and names a failing case by its description
// instead of printing the struct's bytes.
void PrintTo(const EventOrder& order, std::ostream* os) {
    *os << order.what;
}
class RecorderOrder : public ::testing::TestWithParam<EventOrder> {};

TEST_P(RecorderOrder, WritesEachEventAfterTheDrawsOfItsHandler) {
    RecordedPlay play;
    GetParam().play(play);
    EXPECT_EQ(commands(play.sink.text), GetParam().script) << play.sink.text;
    // Whatever the order, the recording replays to the scene it was made from.
    const Replayed replayed = replayWithDump(play.sink.text);
    EXPECT_EQ(replayed.status, 0) << replayed.errors;
    // Both scenes go through the same dump function; the newline is the one the replay prints
    // after a dump. A draw written after its tick would not be waiting when the replayed handler
    // asks for it, and the scenes could differ.
    EXPECT_EQ(replayed.dump, replay_tool::dump(play.scene, play.rules, play.messageBox) + "\n");
}

// Timer2 ticks every 130 ms, so within 1000 ms the seventh tick falls at 910 and an eighth would
// fall at 1040. Timer1 comes due at 1000, after all seven.
const std::vector<std::string> kSevenSteps(7, "timer2");

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Plays, RecorderOrder,
    ::testing::Values(EventOrder{"nothing before the start-up", [](RecordedPlay&) {}, {}},
                      EventOrder{"the start-up", [](RecordedPlay& p) { p.form.load(); }, {"load"}},
                      EventOrder{"a spawn's draw comes before its tick",
                                 [](RecordedPlay& p) {
                                     p.form.load();
                                     // The number is queued first because the tick's handler takes
                                     // it while it runs. The recorder sees the draw only then, yet
                                     // has to write it ahead of the tick, where the replay needs
                                     // it.
                                     p.random.queue(0.25);
                                     p.form.raiseTimer(Timer1);
                                 },
                                 {"load", "random 0.25", "timer1"}},
                      EventOrder{"scheduled ticks in time order, the spawn's draw just before it",
                                 [](RecordedPlay& p) {
                                     p.form.load();
                                     // Queued before seven ticks that draw nothing, the number is
                                     // still written beside the tick that takes it, not at the
                                     // place where it was queued.
                                     p.random.queue(0.5);
                                     p.advance(1000);
                                 },
                                 std::vector<std::string>{"load"} + kSevenSteps +
                                     std::vector<std::string>{"random 0.5", "timer1"}},
                      EventOrder{"keys between ticks, ignored characters too",
                                 [](RecordedPlay& p) {
                                     p.form.load();
                                     p.advance(130);
                                     p.key('4');
                                     p.key('x');
                                     p.key('6');
                                     p.advance(130);
                                 },
                                 {"load", "timer2", "key 52", "key 120", "key 54", "timer2"}},
                      EventOrder{"ticks while paused raise nothing and log nothing",
                                 [](RecordedPlay& p) {
                                     p.form.load();
                                     p.key('p');
                                     // 'p' (112) has disabled both timers, so neither the ticks
                                     // raised by hand nor the 5000 ms that pass reach a handler.
                                     // After 'o' (111), 130 ms bring a single 'timer2' and no
                                     // backlog of missed ticks.
                                     p.form.raiseTimer(Timer1);
                                     p.form.raiseTimer(Timer2);
                                     p.advance(5000);
                                     p.key('o');
                                     p.advance(130);
                                 },
                                 {"load", "key 112", "key 111", "timer2"}}));

TEST(Recorder, CommentsGiveTheClockOfEachEvent) {
    RecordedPlay play;
    play.clock.advance(40);
    play.form.load();
    play.advance(130);
    // This moves the clock without running due timers. The load is at 40, the tick at 40 + 130 =
    // 170 and the key at 170 + 25 = 195, all counted from the clock's start and not from the load.
    play.clock.advance(25);
    play.key('4');
    EXPECT_EQ(play.sink.text, "# 40 ms\nload\n# 170 ms\ntimer2\n# 195 ms\nkey 52\n");
}

TEST(Recorder, DrawsReadBackAsExactlyTheSameDouble) {
    // The values include zero, the smallest subnormal and normal doubles, and the neighbours just
    // below 1 and just above 0.5. Rounding the one below 1 up to 1 would make a line the reader
    // refuses, as draws must lie in [0, 1).
    const double awkward[] = {0,
                              0.1,
                              1.0 / 3,
                              1e-300,
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::min(),
                              std::nextafter(1.0, 0.0),
                              0.5 + 0x1p-53};
    for (const double draw : awkward) {
        RecordedPlay recorded;
        recorded.form.load();
        recorded.random.queue(draw);
        recorded.form.raiseTimer(Timer1);

        const std::string line = commands(recorded.sink.text)[1];
        // The word 'random' has no 'e', so the whole line can be searched for an exponent: even
        // 1e-300 must be written out in plain decimals.
        EXPECT_EQ(line.find_first_of("eE"), std::string::npos) << line;
        replay::ScriptedPlay reader;
        std::istringstream script(line + '\n');
        std::ostringstream ignored;
        ASSERT_EQ(replay_tool::runScript(reader, script, ignored, ignored), 0) << line;
        const double back = reader.random.next();
        // Comparing bytes is stricter than ==, which would take -0.0 for 0.
        EXPECT_EQ(std::memcmp(&back, &draw, sizeof draw), 0) << line;
    }
}

TEST(Recorder, AFailingSinkStopsTheRecordingOnceAndThePlayGoesOn) {
    RecordedPlay play;
    // Appends one and two take the load and the tick at 130 ms; the third, for the first '4',
    // fails. The sink counts that failed call too, so a total of 3 means the later events were
    // never offered.
    play.sink.failFrom = 3;
    play.form.load();
    play.advance(130);
    const std::string before = play.sink.text;
    play.key('4');
    play.key('4');
    play.advance(1000);

    EXPECT_EQ(play.failures, std::vector<std::string>{"no room left"});
    EXPECT_EQ(play.sink.appends, 3) << "nothing is offered after the first failure";
    EXPECT_EQ(play.sink.text, before);
    EXPECT_EQ(commands(play.sink.text), (std::vector<std::string>{"load", "timer2"}));
    // Each '4' moves the catcher 80 to the left, including the one whose recording failed, so it
    // ends at 2960. The drop checked below comes from the Timer1 tick at 1000 ms, also after the
    // failure.
    EXPECT_EQ(play.scene[Image2].left(), 3120 - 2 * 80) << "the keys still acted";
    EXPECT_EQ(play.rules.module1().DropCount, 1);
}

// A player that follows the lowest drop still in the air.
char chase(const forms::Scene& scene) {
    const forms::ImageArray& drops = scene.array(Image1);
    // Drops are numbered from 1, which leaves 0 free to mean that none has been found. A larger
    // top is lower on the screen, and drops at 6000 or beyond no longer count.
    std::int16_t lowest = 0;
    for (std::int16_t n = 1; n <= drops.count(); ++n) {
        if (drops.visible(n) && drops.top(n) < 6000 &&
            (lowest == 0 || drops.top(n) > drops.top(lowest))) {
            lowest = n;
        }
    }
    const double catcher = scene[Image2].left() + scene[Image2].width() / 2;
    const double drop = lowest == 0 ? catcher : drops.left(lowest) + 127;
    // The band of 100 either side is wider than one 80 step, so the catcher settles instead of
    // swinging: a drop 101 to the left is 21 away after one '4'. With no drop the two positions
    // are equal and the key is 'x', which moves nothing.
    return drop < catcher - 100 ? '4' : drop > catcher + 100 ? '6' : 'x';
}

// A minute of play with every kind of event: catches, misses, levels, a pause, the win.
TEST(Recorder, ALongPlayReplaysToItsLastScene) {
    RecordedPlay play;
    // Drops over a band of columns that the player can keep up with, and some far off.
    for (int n = 0; n < 400; ++n) {
        // Every ninth draw is 0.97, far from the rest. The others spread from 0.35 to 0.5975, for
        // example 0.35 + 37 / 400 = 0.4425 when n is 1.
        play.random.queue(n % 9 == 4 ? 0.97 : 0.35 + (n * 37 % 100) / 400.0);
    }
    play.form.load();
    for (int tenth = 0; tenth < 3000; ++tenth) {
        // Steps of 70 and 170 ms do not line up with the 130 ms ticks, so keys land at changing
        // points between them.
        play.advance(tenth % 7 == 0 ? 170 : 70);
        play.key(tenth == 500 ? 'p' : tenth == 530 ? 'o' : chase(play.scene));
    }
    // A recording stopped by a failed append would replay to an earlier scene, so this is ruled
    // out before the scenes are compared.
    ASSERT_TRUE(play.failures.empty());
    const Replayed replayed = replayWithDump(play.sink.text);
    EXPECT_EQ(replayed.status, 0) << replayed.errors;
    EXPECT_EQ(replayed.dump, replay_tool::dump(play.scene, play.rules, play.messageBox) + "\n");
    EXPECT_EQ(play.rules.module1().Score, 50) << "the play was won: " << replayed.dump;
}

}  // namespace
