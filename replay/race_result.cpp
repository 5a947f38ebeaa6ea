/*
 * Reads a standing off a scene and its rules, gets the shared play's by replaying its recording,
 * and sets two standings side by side. The live play and the replayed one go through the same
 * reading, so they compare like for like. The ordering is strict, and a tie leaves the verdict a
 * draw.
 */
#include "replay/race_result.h"

#include <charconv>
#include <utility>

#include "replay/playback.h"
#include "replay/scripted_play.h"
#include "replay/virtual_clock.h"
#include "window/lapkor_design.h"

namespace replay {

namespace {

// "1:05", minutes and seconds of play.
std::string timeOf(forms::Millis played) {
    // Rounded down: 65,900 ms is 65 s, so "1:05". Minutes run on past the hour: 3,600,000 ms is
    // "60:00".
    const forms::Millis seconds = played / 1000;
    const forms::Millis rest = seconds % 60;
    return std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

std::string endingOf(Standing::Ending ending) {
    switch (ending) {
        case Standing::Ending::Lost:
            return "GAME OVER";
        case Standing::Ending::Won:
            return "WELL DONE";
        case Standing::Ending::Playing:
            break;
    }
    return "hraje se";
}

// Whether `a` is ahead of `b`: a win beats all else and the quicker of two wins is ahead;
// otherwise the higher score.
bool ahead(const Standing& a, const Standing& b) {
    using Ending = Standing::Ending;
    if ((a.ending == Ending::Won) != (b.ending == Ending::Won)) {
        return a.ending == Ending::Won;
    }
    // Here both have won or neither has; two wins of equal time put neither ahead.
    if (a.ending == Ending::Won) {
        return a.played < b.played;
    }
    return a.score > b.score;
}

}  // namespace

Standing standingOf(const forms::Scene& scene, const logic::Lapkor& rules, forms::Millis played) {
    Standing standing{.score = rules.module1().Score, .played = played};
    const std::string& level = scene[window::Label5].caption();
    // A caption that does not start with a number leaves the level at its default of 1.
    std::from_chars(level.data(), level.data() + level.size(), standing.level);
    if (scene[window::Label13].visible()) {
        standing.ending = Standing::Ending::Won;
    } else if (scene[window::Label2].visible()) {
        standing.ending = Standing::Ending::Lost;
    }
    return standing;
}

Standing replayedToEnd(Recording recording) {
    ScriptedPlay play;
    // A clock that moves only when told to, so the replay waits for nothing: at 1000 with the next
    // event due at 1250, it is advanced by 250.
    VirtualClock frontEnd;
    Playback playback(std::move(recording), play.watched(), frontEnd);
    Standing standing = standingOf(play.scene, play.rules, 0);
    while (standing.ending == Standing::Ending::Playing) {
        const auto wake = playback.nextWakeUp();
        // Nothing is typed to this playback, so it is never paused: no wake-up means no events are
        // left, and the standing stays Playing.
        if (!wake) {
            break;
        }
        frontEnd.advance(*wake - frontEnd.now());
        playback.wakeUp();
        standing = standingOf(play.scene, play.rules, play.clock.now());
    }
    return standing;
}

RaceResult raceResult(const Standing& racer, const Standing& shared) {
    RaceResult result{.rows = {{"", "Ty", "Soupeř"},
                               {"skóre", std::to_string(racer.score), std::to_string(shared.score)},
                               {"level", std::to_string(racer.level), std::to_string(shared.level)},
                               {"čas", timeOf(racer.played), timeOf(shared.played)},
                               {"konec", endingOf(racer.ending), endingOf(shared.ending)}},
                      .verdict = "Nerozhodně."};
    // Times compare in milliseconds, not as shown: wins at 61,200 and 61,900 ms both read "1:01",
    // yet the first leads.
    if (ahead(racer, shared)) {
        result.verdict = "Vedeš ty.";
    } else if (ahead(shared, racer)) {
        result.verdict = "Vede soupeř.";
    }
    return result;
}

}  // namespace replay
