// A link's events, the part of its binary form that holds the play (see docs/link-format.md):
// each event a record of varints, a run of ticks or of keys that the times foretell in one;
// the random draws apart, as they do not repeat.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "forms/design.h"
#include "replay/link_bytes.h"
#include "replay/range_coder.h"
#include "replay/recording.h"

namespace replay::link {

struct Records {
    std::vector<std::uint8_t> events;
    std::vector<std::uint8_t> draws;
    // The length of the recording's text, as the recorder writes it.
    std::size_t textLength = 0;
};

Records encodeRecords(const forms::FormDesign& design, const Recording& recording);

// Writes the recording's text into `text`, which must come out `length` bytes long and never
// grows past it: what is wrong with the records if it is not.
std::optional<std::string> decodeRecords(const forms::FormDesign& design, RangeDecoder& events,
                                         ByteReader& draws, std::size_t length, std::string& text);

}  // namespace replay::link
