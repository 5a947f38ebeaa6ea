// Where each play of a race stands, and who is ahead, said in Czech. The shared play's standing
// is what its recording replays to, never what anyone claims of it: a link is believed only
// as far as the rules take its events.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "forms/scene.h"
#include "forms/timers.h"
#include "logic/lapkor.h"
#include "replay/recording.h"

namespace replay {

struct Standing {
    enum class Ending { Playing, Lost, Won };
    std::int16_t score = 0;
    int level = 1;
    // How long the play has run since its start-up box, pauses included.
    forms::Millis played = 0;
    Ending ending = Ending::Playing;
    bool operator==(const Standing&) const = default;
};

// The play of `scene` and `rules` after `played` ms.
Standing standingOf(const forms::Scene& scene, const logic::Lapkor& rules, forms::Millis played);
// The recorded play replayed on rules of its own at its recorded times, up to its end (the first
// GAME OVER or WELL DONE) or its last event.
Standing replayedToEnd(Recording recording);

// The result side by side: a heading row, then a row each for the score, the level, the time
// and the ending, each row the name, the racer's value and the shared play's; then who is ahead.
struct RaceResult {
    std::vector<std::array<std::string, 3>> rows;
    std::string verdict;
};
RaceResult raceResult(const Standing& racer, const Standing& shared);

}  // namespace replay
