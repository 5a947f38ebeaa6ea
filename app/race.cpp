#include "race.h"

#include <utility>

namespace app {

Race::Race(replay::Recording shared, forms::Form& play, const forms::Clock& clock)
    : play_(play), ghost_(std::move(shared), clock), wakeUps_(play, ghost_) {}

bool Race::type(const forms::drawing::ShownForm& played, std::int16_t character) {
    if (character == kGhostKey) {
        ghostShown_ = !ghostShown_;
        return true;
    }
    const bool taken = played.type(character);
    // A pause or a resume of the play holds or frees the ghost at once.
    ghost_.follow(play_.scene());
    return taken;
}

std::optional<forms::drawing::Ghost> Race::ghost() const {
    return ghostShown_ ? std::optional(ghost_.catcher()) : std::nullopt;
}

}  // namespace app
