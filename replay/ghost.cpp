#include "replay/ghost.h"

#include <algorithm>
#include <utility>

#include "window/lapkor_design.h"

namespace replay {

Ghost::Ghost(Recording recording, const forms::Clock& frontEnd)
    : playback_(std::move(recording), play_.watched(), frontEnd) {}

void Ghost::follow(const forms::Scene& race) {
    const bool runs = race[window::Timer1].enabled() || race[window::Timer2].enabled();
    if (runs == playback_.paused()) {
        // The watching's own key for a pause: it keeps the recording's clock where it stands.
        playback_.typed(' ');
    }
}

forms::drawing::Ghost Ghost::catcher() const {
    const forms::Element& catcher = play_.scene[window::Image2];
    return {catcher.left(), catcher.top(), catcher.width(), catcher.height()};
}

std::optional<forms::Millis> RaceWakeUps::nextWakeUp() const {
    const std::optional<forms::Millis> race = race_.nextWakeUp(), ghost = ghost_.nextWakeUp();
    if (race && ghost) {
        return std::min(*race, *ghost);
    }
    return race ? race : ghost;
}

void RaceWakeUps::wakeUp() {
    // Both only raise what has fallen due, so waking both costs the one not due nothing.
    race_.wakeUp();
    ghost_.wakeUp();
    ghost_.follow(race_.scene());
}

}  // namespace replay
