/*
 * Runs the live play and the shared one's ghost on one clock. Wake-ups and the play's keys pass
 * through here, and the ends are checked after them. The shared play's final standing is worked
 * out once, at the start, so a result told early already holds it.
 */
#include "replay/race.h"

#include <utility>

namespace replay {

// sharedEnd_ replays a copy of the recording before ghost_ moves it away, so the header must
// declare them in that order.
Race::Race(Recording shared, forms::Form& play, const logic::Lapkor& rules,
           const forms::Clock& clock, Told told)
    : play_(play),
      rules_(rules),
      played_(forms::drawing::ShownForm::play(play, logic::Lapkor::kCommandKeys)),
      clock_(clock),
      start_(clock.now()),
      sharedEnd_(replayedToEnd(shared)),
      ghost_(std::move(shared), clock),
      wakeUps_(play, ghost_),
      told_(std::move(told)) {}

void Race::wakeUp() {
    wakeUps_.wakeUp();
    tellEnds();
}

bool Race::type(std::int16_t character) {
    if (character == kGhostKey) {
        ghostShown_ = !ghostShown_;
        return true;
    }
    const bool taken = played_.type(character);
    // A pause or a resume of the play holds or frees the ghost at once.
    ghost_.follow(play_.scene());
    tellEnds();
    return taken;
}

std::optional<forms::drawing::Ghost> Race::ghost() const {
    return ghostShown_ ? std::optional(ghost_.catcher()) : std::nullopt;
}

void Race::tellEnds() {
    const Standing now = standingOf(play_.scene(), rules_, clock_.now() - start_);
    const bool playEnded = now.ending != Standing::Ending::Playing;
    // A recording may go on past its ending, where the replay stopped, so reaching that time
    // counts as the end too.
    const bool sharedEnded = ghost_.finished() || ghost_.played() >= sharedEnd_.played;
    if ((!playEnded || toldPlayEnd_) && (!sharedEnded || toldSharedEnd_)) {
        return;
    }
    toldPlayEnd_ = toldPlayEnd_ || playEnded;
    toldSharedEnd_ = toldSharedEnd_ || sharedEnded;
    told_(raceResult(now, sharedEnd_));
}

}  // namespace replay
