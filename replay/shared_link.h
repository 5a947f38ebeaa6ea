// A shared play as a link, read whole: the recording it holds and, for a play of the challenge
// of a day, which day. Such a link is the play's own link with ".d" and the date after it
// ("#L1.…​.d2027-01-03"): no character of the play's part is a '.', so the day never mixes with
// it, and the play's part is read as any link is. The day is believed only where the play's
// draws are that day's own, in order; otherwise the link is refused as damaged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "forms/design.h"
#include "replay/play_link.h"
#include "replay/recording.h"

namespace replay {

struct SharedPlay {
    Recording recording;
    // The day (see forms/day_random.h) whose challenge it is a play of, if it is one.
    std::optional<std::int64_t> day;
};

// The link, or fragment, of a play of the challenge of `day`, whose own fragment is `fragment`.
std::string dayLink(std::string_view fragment, std::int64_t day);

// A link's play's part, and the day it names, if any.
struct DayOfLink {
    std::string_view play;
    std::optional<std::int64_t> day;
};
DayOfLink splitDay(std::string_view link);
// What is wrong with a recording claimed to be a play of the challenge of `day`, if anything.
std::optional<LinkError> wrongDay(const Recording& recording, std::optional<std::int64_t> day);

// The play a link holds, or what is wrong with it: with the link, or with the recording it
// decodes to.
std::variant<SharedPlay, LinkError, RecordingError> readSharedLink(const forms::FormDesign& design,
                                                                   std::string_view link);

}  // namespace replay
