// A libFuzzer target over a link's decoding and a recording's reading, which every front end
// does with whatever it is given. Each input is tried three ways: as a link's text; as the
// binary form behind "L1.", closed with its right checksum, so that the fuzzer reaches past the
// checksum; and as a recording's text, made into a link. Whatever the bytes, a refusal is one
// line, and what decodes is what the recorder writes: read as a recording, it re-encodes to a
// link that decodes to the very same text, and the encoding is then the same link again. A
// crash, a hang, a sanitizer report or a broken property is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "replay/base64url.h"
#include "replay/link_bytes.h"
#include "replay/play_link.h"
#include "replay/recording.h"
#include "window/lapkor_design.h"

namespace {

const forms::FormDesign& design = window::kLapkor;

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

bool oneLine(const std::string& problem) {
    return !problem.empty() && problem.find('\n') == std::string::npos;
}

// A link that the encoder made is refused only where the recording is more repetitive than a
// link of its length may claim (a play made by hand, not by the recorder).
bool refusedAsTooRepetitive(const replay::LinkError& error) {
    return error.problem.find("more than a link of its length holds") != std::string::npos;
}

// The link of `recording` decodes to one text, which reads back to a recording whose link is
// the same; gives that text, or nothing where the link was refused as too repetitive.
std::optional<std::string> roundTrip(const replay::Recording& recording) {
    const std::string link = replay::encodeLink(design, recording);
    auto decoded = replay::decodeLink(design, link);
    if (const auto* error = std::get_if<replay::LinkError>(&decoded)) {
        check(refusedAsTooRepetitive(*error));
        return std::nullopt;
    }
    const std::string& text = std::get<std::string>(decoded);
    auto again = replay::readRecording(design, text);
    check(std::holds_alternative<replay::Recording>(again));
    const auto& read = std::get<replay::Recording>(again);
    check(read.events.size() == recording.events.size() &&
          read.draws.size() == recording.draws.size());
    check(replay::encodeLink(design, read) == link);
    return text;
}

// What a link decodes to re-encodes to the same text.
void decode(std::string_view link) {
    auto decoded = replay::decodeLink(design, link);
    if (const auto* error = std::get_if<replay::LinkError>(&decoded)) {
        check(oneLine(error->problem));
        return;
    }
    const std::string& text = std::get<std::string>(decoded);
    auto read = replay::readRecording(design, text);
    if (const auto* error = std::get_if<replay::RecordingError>(&read)) {
        // Records need not start with `load`; the front ends refuse such a link as they would
        // refuse the file.
        check(oneLine(error->message()));
        return;
    }
    if (const auto again = roundTrip(std::get<replay::Recording>(read))) {
        check(*again == text);
    }
}

// The bytes as the binary form of a link, with the checksum that makes it whole.
std::string linkOfBody(std::string_view body) {
    std::vector<std::uint8_t> bytes(body.begin(), body.end());
    const std::uint32_t crc = replay::link::crc32(bytes.data(), bytes.size());
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(crc >> shift));
    }
    return "#" + std::string(replay::kLinkMark) + replay::link::base64url(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    decode(bytes);
    decode(linkOfBody(bytes));
    auto read = replay::readRecording(design, bytes);
    if (const auto* recording = std::get_if<replay::Recording>(&read)) {
        roundTrip(*recording);
    } else {
        check(oneLine(std::get<replay::RecordingError>(read).message()));
    }
    return 0;
}
