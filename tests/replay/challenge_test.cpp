// A race against a shared play: its drops fall in the same columns at the same spawns and at the
// same times as the play the link came from, however differently the racer plays, and once the
// shared draws are used up the racer's own generator takes over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "racing_bot.h"
#include "recorded_play.h"
#include "replay/challenge_random.h"
#include "replay/ghost.h"
#include "replay/play_draws.h"
#include "replay/play_link.h"
#include "replay/playback.h"
#include "replay/recording.h"
#include "replay/scripted_play.h"

namespace {

using forms::Millis;

struct Spawn {
    Millis time;
    forms::Twips column;
    bool operator==(const Spawn&) const = default;
};

// The spawns of `scene` since `known` of them were seen, at `time`.
void takeSpawns(const forms::Scene& scene, Millis time, std::vector<Spawn>& spawns) {
    const forms::ImageArray& drops = scene.array(window::Image1);
    while (static_cast<int>(spawns.size()) < drops.count()) {
        spawns.push_back({time, drops.left(static_cast<std::int16_t>(spawns.size() + 1))});
    }
}

replay::Recording fromLink(const std::string& text) {
    auto fragment = replay::encodeLink(window::kLapkor, text);
    auto decoded = replay::decodeLink(window::kLapkor, std::get<std::string>(fragment));
    auto read = replay::readRecording(window::kLapkor, std::get<std::string>(decoded));
    return std::get<replay::Recording>(std::move(read));
}

// The shared play as it was played: every event at its time.
std::vector<Spawn> spawnsOf(replay::Recording recording) {
    replay::ScriptedPlay play;
    replay::VirtualClock frontEnd;
    replay::Playback playback(std::move(recording), play.watched(), frontEnd);
    std::vector<Spawn> spawns;
    while (const auto wake = playback.nextWakeUp()) {
        frontEnd.advance(*wake - frontEnd.now());
        playback.wakeUp();
        takeSpawns(play.scene, play.clock.now(), spawns);
    }
    return spawns;
}

// A racer of its own, steered by the bot, on the shared play's draws and then on a generator.
struct Racer {
    explicit Racer(std::vector<double> shared) : random(std::move(shared), after) {}

    // Plays until `spawned` drops have fallen from the sky or the play has stopped.
    std::vector<Spawn> play(std::size_t spawned) {
        form.load();
        std::vector<Spawn> spawns;
        while (spawns.size() < spawned) {
            const auto wake = form.nextWakeUp();
            if (!wake) {
                break;
            }
            replay_test::steerUnderLowestDrop(form);
            clock.advance(*wake - clock.now());
            form.runDueTimers();
            takeSpawns(scene, clock.now(), spawns);
        }
        return spawns;
    }

    forms::Scene scene{window::kLapkor};
    replay::UnseenMessageBox messageBox;
    replay::ScriptedRandom after;
    replay::ChallengeRandom random;
    logic::Lapkor rules{scene, {messageBox, random}};
    replay::VirtualClock clock;
    forms::Form form{scene, rules, clock};
};

// A minute of a play recorded here, steered by the bot, with a pause.
std::string recordedPlay() {
    replay_test::RecordedPlay play;
    play.random.seed(7);
    play.form.load();
    for (Millis t = 10; t < 60'000; t += 10) {
        replay_test::steerUnderLowestDrop(play.form);
        play.advance(10);
        if (t == 20'000) {
            play.key('p');
        } else if (t == 24'000) {
            play.key('o');
        }
    }
    return play.sink.text;
}

std::vector<std::pair<std::string, std::string>> sharedPlays() {
    std::vector<std::pair<std::string, std::string>> plays{{"recorded here", recordedPlay()}};
    std::ifstream golden(std::filesystem::path(PLAYS_DIR) / "column_edges.replay");
    std::ostringstream text;
    text << golden.rdbuf();
    plays.emplace_back("column_edges", text.str());
    return plays;
}

TEST(Challenge, TheDropsOfALinkFallInTheSameColumnsAtTheSameSpawnsAndTimes) {
    std::size_t ownDraws = 0;
    for (const auto& [name, text] : sharedPlays()) {
        SCOPED_TRACE(name);
        const replay::Recording shared = fromLink(text);
        const std::vector<Spawn> expected = spawnsOf(shared);
        ASSERT_GT(expected.size(), 10u);
        Racer race(shared.draws);
        // A play that ended in a win ends the race on the same drop.
        const std::vector<Spawn> raced = race.play(expected.size() + 5);
        ASSERT_GE(raced.size(), expected.size()) << "the racer lost before the drops ended";
        for (std::size_t n = 0; n < expected.size(); ++n) {
            EXPECT_EQ(raced[n].column, expected[n].column) << "drop " << n + 1;
        }
        // The shared play paused once; the racer did not, so the times agree up to its pause.
        for (std::size_t n = 0; n < expected.size() && expected[n].time < 20'000; ++n) {
            EXPECT_EQ(raced[n].time, expected[n].time) << "drop " << n + 1;
        }
        EXPECT_EQ(race.random.sharedLeft(), 0u);
        EXPECT_EQ(race.after.draws(), raced.size() - expected.size());
        ownDraws += raced.size() - expected.size();
    }
    EXPECT_GT(ownDraws, 0u) << "no race went on past the shared draws";
}

TEST(Challenge, APlayDrawsTheSharedDrawsThenTheClocksAndADaysPlayTheDays) {
    replay::PlayDraws raced({0.25, 0.5}, std::nullopt);
    raced.reseed();
    EXPECT_EQ(raced.next(), 0.25);
    raced.reseed();
    EXPECT_EQ(raced.next(), 0.5);
    const double own = raced.next();
    EXPECT_TRUE(own >= 0 && own < 1) << own;

    // A day's shared play: the day's draws, whatever the link holds.
    replay::PlayDraws ofTheDay({0.25}, 20821);
    forms::DayRandom day(20821);
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(ofTheDay.next(), day.next()) << n;
    }
}

// Where the shared play's catcher stood after each of its events, on its own clock.
std::vector<std::pair<Millis, forms::Twips>> catcherOf(replay::Recording recording) {
    replay::ScriptedPlay play;
    replay::VirtualClock frontEnd;
    replay::Playback playback(std::move(recording), play.watched(), frontEnd);
    std::vector<std::pair<Millis, forms::Twips>> places{{0, play.scene[window::Image2].left()}};
    while (const auto wake = playback.nextWakeUp()) {
        frontEnd.advance(*wake - frontEnd.now());
        playback.wakeUp();
        places.emplace_back(play.clock.now(), play.scene[window::Image2].left());
    }
    return places;
}

TEST(Challenge, TheGhostStandsWhereTheSharedCatcherStoodAtEachTickAndWaitsOutThePauses) {
    const replay::Recording shared = fromLink(recordedPlay());
    const auto places = catcherOf(shared);
    Racer race(shared.draws);
    race.form.load();
    replay::Ghost ghost(shared, race.clock);
    replay::RaceWakeUps wakeUps(race.form, ghost);
    // The racer pauses for five seconds from 3 s on; the shared play paused at 20 s.
    Millis paused = 0;
    int ticks = 0;
    while (race.clock.now() < 40'000) {
        const Millis now = race.clock.now();
        if (now >= 3'000 && paused == 0) {
            race.form.keyPress('p');
            ghost.follow(race.scene);
            const Millis before = ghost.played();
            race.clock.advance(5'000);
            wakeUps.wakeUp();
            EXPECT_EQ(ghost.played(), before) << "the ghost ran on through the racer's pause";
            race.form.keyPress('o');
            ghost.follow(race.scene);
            paused = 5'000;
            continue;
        }
        const auto wake = wakeUps.nextWakeUp();
        ASSERT_TRUE(wake);
        replay_test::steerUnderLowestDrop(race.form);
        race.clock.advance(*wake - now);
        wakeUps.wakeUp();
        // The shared play's catcher at the same second of play.
        const Millis played = race.clock.now() - paused;
        auto at = places.begin();
        while (at + 1 != places.end() && (at + 1)->first <= played) {
            ++at;
        }
        if (ghost.played() == played) {
            ++ticks;
            EXPECT_EQ(ghost.catcher().left, at->second) << "at " << played << " ms";
        }
        EXPECT_EQ(ghost.catcher().top, race.scene[window::Image2].top());
    }
    EXPECT_GT(ticks, 200);
}

}  // namespace
