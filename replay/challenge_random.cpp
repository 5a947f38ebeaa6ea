/*
 * Walks the stored draws by an index that never goes back.
 */
#include "replay/challenge_random.h"

namespace replay {

double ChallengeRandom::next() {
    if (next_ < draws_.size()) {
        return draws_[next_++];
    }
    return then_.next();
}

}  // namespace replay
