// Who is ahead in a race, and what a shared play is believed to reach: only what its events
// replay to on the rules, so a recording edited to look better is shown as what it reaches.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>

#include "recorded_play.h"
#include "replay/race.h"
#include "replay/race_result.h"
#include "replay/recording.h"
#include "replay/scripted_play.h"

namespace {

using replay::Standing;
using Ending = Standing::Ending;

TEST(RaceResult, AWinBeatsAllElseTheQuickerWinIsAheadAndOtherwiseTheScore) {
    const struct {
        Standing racer, shared;
        const char* verdict;
    } cases[] = {
        {{50, 5, 90'000, Ending::Won}, {12, 2, 30'000, Ending::Playing}, "Vedeš ty."},
        {{50, 5, 90'000, Ending::Won}, {50, 5, 80'000, Ending::Won}, "Vede soupeř."},
        {{-1, 1, 20'000, Ending::Lost}, {3, 1, 20'000, Ending::Playing}, "Vede soupeř."},
        {{7, 1, 20'000, Ending::Playing}, {-1, 2, 60'000, Ending::Lost}, "Vedeš ty."},
        {{4, 1, 20'000, Ending::Lost}, {4, 1, 30'000, Ending::Playing}, "Nerozhodně."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(replay::raceResult(c.racer, c.shared).verdict, c.verdict)
            << c.racer.score << " against " << c.shared.score;
    }
    const replay::RaceResult result =
        replay::raceResult({50, 5, 65'000, Ending::Won}, {-1, 2, 125'400, Ending::Lost});
    using Row = std::array<std::string, 3>;
    EXPECT_EQ(result.rows, (std::vector<Row>{{"", "Ty", "Soupeř"},
                                             {"skóre", "50", "-1"},
                                             {"level", "5", "2"},
                                             {"čas", "1:05", "2:05"},
                                             {"konec", "WELL DONE", "GAME OVER"}}));
}

// A play whose every drop falls onto the catcher where it stands, recorded for a minute.
std::string catchingPlay() {
    replay_test::RecordedPlay play;
    for (int n = 0; n < 60; ++n) {
        play.random.queue(0.55);
    }
    play.form.load();
    for (int t = 0; t < 60'000; t += 10) {
        play.advance(10);
    }
    return play.sink.text;
}

replay::Recording read(const std::string& text) {
    return std::get<replay::Recording>(replay::readRecording(window::kLapkor, text));
}

TEST(RaceResult, ASharedPlayIsBelievedOnlyAsFarAsItReplays) {
    const std::string text = catchingPlay();
    const Standing won = replay::replayedToEnd(read(text));
    EXPECT_EQ(won.ending, Ending::Won);
    EXPECT_EQ(won.score, 50);
    EXPECT_EQ(won.level, 6);  // as the panel says once the fiftieth is caught
    // Fifty catches, the first drop made after a second, all falling as fast as the levels let.
    EXPECT_GT(won.played, 50'000);
    EXPECT_LT(won.played, 60'000);

    // The same play with its 21st drop and the later ones moved to the left edge, away from the
    // catcher, as an edited file or link would have them: it loses after 21 misses.
    std::string forged = text;
    std::size_t at = 0;
    for (int n = 0; (at = forged.find("random 0.55", at)) != std::string::npos; ++n, ++at) {
        if (n >= 20) {
            forged.replace(at, 11, "random 0.00");
        }
    }
    const Standing lost = replay::replayedToEnd(read(forged));
    EXPECT_EQ(lost.ending, Ending::Lost);
    EXPECT_EQ(lost.score, -1);
    EXPECT_LT(lost.played, won.played);
}

// A racer on the catching play's drops, told where both stand at each end; its play has started.
struct Raced {
    explicit Raced(const std::string& shared)
        : race(read(shared), play.form, play.rules, play.clock,
               [this](const replay::RaceResult& result) { told.push_back(result); }) {
        for (int n = 0; n < 60; ++n) {
            play.random.queue(0.55);
        }
        play.form.load();
    }

    // Plays for `seconds`, typing `keys` first.
    void playFor(int seconds, std::string_view keys) {
        for (const char key : keys) {
            race.type(key);
        }
        for (int t = 0; t < seconds * 1000; t += 10) {
            play.clock.advance(10);
            race.wakeUp();
        }
    }

    replay::ScriptedPlay play;
    std::vector<replay::RaceResult> told;
    replay::Race race;
};

TEST(RaceResult, IsToldOnceAtEachEndWithTheSharedPlayAsItReplays) {
    const std::string shared = catchingPlay();
    {
        SCOPED_TRACE("the racer moves away from the drops and loses");
        Raced raced(shared);
        raced.playFor(70, "4444444444444444");
        ASSERT_EQ(raced.told.size(), 1u);
        EXPECT_EQ(raced.told[0].rows[1], (std::array<std::string, 3>{"skóre", "-1", "50"}));
        EXPECT_EQ(raced.told[0].rows[4],
                  (std::array<std::string, 3>{"konec", "GAME OVER", "WELL DONE"}));
        EXPECT_EQ(raced.told[0].verdict, "Vede soupeř.");
    }
    {
        SCOPED_TRACE("the racer catches every drop, as the shared play did, and pauses");
        Raced raced(shared);
        raced.playFor(5, "p");
        raced.playFor(70, "o");
        // Both win at the same moment, the ghost having waited out the pause, which costs the
        // racer its five seconds.
        ASSERT_EQ(raced.told.size(), 1u);
        EXPECT_EQ(raced.told[0].rows[4],
                  (std::array<std::string, 3>{"konec", "WELL DONE", "WELL DONE"}));
        EXPECT_EQ(raced.told[0].verdict, "Vede soupeř.");
    }
}

}  // namespace
