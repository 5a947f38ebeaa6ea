// The two program-wide variables of the play.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

namespace logic {

struct Module1 {
    std::int16_t Score = 0;
    // Empty until the first spawn; from then on the number of drops made, which is also the
    // highest index of the drop array in use.
    std::optional<std::int16_t> DropCount;
};

// The score stops at the ends of its range instead of wrapping round to the other end.
inline void raiseScore(Module1& module1) {
    if (module1.Score < std::numeric_limits<std::int16_t>::max()) {
        ++module1.Score;
    }
}
inline void lowerScore(Module1& module1) {
    if (module1.Score > std::numeric_limits<std::int16_t>::min()) {
        --module1.Score;
    }
}

}  // namespace logic
