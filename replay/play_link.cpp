#include "replay/play_link.h"

#include <algorithm>
#include <cctype>

#include "replay/base64url.h"
#include "replay/link_bytes.h"
#include "replay/link_records.h"
#include "replay/range_coder.h"

namespace replay {

// The binary form: varints of the text's length, of the events' bytes and of the draws' bytes;
// the draws; the events' bytes range-coded; a CRC-32 of all before it (docs/link-format.md).

namespace {

// A link is far shorter than its text, so a fragment this long is no link of a real play.
constexpr std::size_t kLongestFragment = kLongestLinkText / 2;
// The most text a link may claim for each of its characters. The recorder's plays (the long
// play's player, who holds the score at the fastest level) come to 115 bytes a character in
// their first hour and 122 in their ninth; past the last drop the events are ticks alone, which
// shrink to almost nothing, and the longest play a recording may hold (4,000,000 events, some
// 24 hours) comes to 222. So a forged link costs at most a few times what an honest link of its
// length does.
constexpr std::size_t kTextPerCharacter = 512;
// A link's fixed part (its lengths, its checksum) holds no play, so the shortest may claim this
// much more.
constexpr std::size_t kTextOfAnyLink = 4096;

constexpr std::string_view kBlanks = " \t\r\n\f\v";

std::string_view trimmed(std::string_view text) {
    const std::size_t start = text.find_first_not_of(kBlanks);
    if (start == std::string_view::npos) {
        return {};
    }
    return text.substr(start, text.find_last_not_of(kBlanks) - start + 1);
}

bool startsWithScheme(std::string_view text) {
    const auto startsWith = [text](std::string_view scheme) {
        return text.size() >= scheme.size() &&
               std::equal(scheme.begin(), scheme.end(), text.begin(), [](char a, char b) {
                   return a == std::tolower(static_cast<unsigned char>(b));
               });
    };
    return startsWith("http://") || startsWith("https://");
}

// "example.org/lapkor/#L1...", "localhost:8000/#L1...": a host name (with a dot, or a port) and
// a path, then the fragment.
bool startsWithHostAndPath(std::string_view text) {
    const std::size_t slash = text.find('/');
    const std::size_t hash = text.find('#');
    if (slash == 0 || slash == std::string_view::npos || hash == std::string_view::npos ||
        hash < slash) {
        return false;
    }
    const std::string_view host = text.substr(0, slash);
    const bool named = std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == ':';
    });
    return named && std::isalnum(static_cast<unsigned char>(host.front())) &&
           host.find_first_of(".:") != std::string_view::npos;
}

// The fragment a link holds, as the user gave it.
std::variant<std::string_view, LinkError> fragmentOf(std::string_view link) {
    link = trimmed(link);
    if (const std::size_t hash = link.find('#'); hash != std::string_view::npos) {
        return link.substr(hash + 1);
    }
    if (startsWithScheme(link)) {
        return LinkError{LinkError::Kind::Foreign, "the link holds no play: it has no '#'"};
    }
    return link;
}

LinkError damaged(std::string problem) {
    return {LinkError::Kind::Damaged, std::move(problem)};
}

}  // namespace

bool isLink(std::string_view argument) {
    const std::string_view link = trimmed(argument);
    return link.starts_with('#') || startsWithScheme(link) || startsWithHostAndPath(link);
}

bool isLinkText(std::string_view text) {
    const std::string_view word = trimmed(text);
    if (word.empty() || word.find_first_of(kBlanks) != std::string_view::npos) {
        return false;
    }
    return isLink(word) || (word.size() > 2 && word[0] == 'L' &&
                            std::isdigit(static_cast<unsigned char>(word[1])) && word[2] == '.');
}

std::string encodeLink(const forms::FormDesign& design, const Recording& recording) {
    const link::Records records = link::encodeRecords(design, recording);
    return linkOfRecords(records.textLength, records.events, records.draws);
}

std::string linkOfRecords(std::size_t textLength, const std::vector<std::uint8_t>& records,
                          const std::vector<std::uint8_t>& draws) {
    link::RangeEncoder coder;
    for (const std::uint8_t byte : records) {
        coder.byte(byte);
    }
    link::ByteWriter whole;
    whole.varint(textLength);
    whole.varint(records.size());
    whole.varint(draws.size());
    whole.bytes.insert(whole.bytes.end(), draws.begin(), draws.end());
    const std::vector<std::uint8_t> coded = coder.finish();
    whole.bytes.insert(whole.bytes.end(), coded.begin(), coded.end());
    const std::uint32_t crc = link::crc32(whole.bytes.data(), whole.bytes.size());
    for (int shift = 24; shift >= 0; shift -= 8) {
        whole.bytes.push_back(static_cast<std::uint8_t>(crc >> shift));
    }
    return std::string(kLinkMark) + link::base64url(whole.bytes);
}

std::variant<std::string, RecordingError> encodeLink(const forms::FormDesign& design,
                                                     std::string_view recordingText) {
    auto read = readRecording(design, recordingText);
    if (auto* error = std::get_if<RecordingError>(&read)) {
        return std::move(*error);
    }
    return encodeLink(design, std::get<Recording>(read));
}

std::variant<std::string, LinkError> decodeLink(const forms::FormDesign& design,
                                                std::string_view link) {
    const auto found = fragmentOf(link);
    if (const auto* error = std::get_if<LinkError>(&found)) {
        return *error;
    }
    std::string_view fragment = std::get<std::string_view>(found);
    // A later form is "L2." and on: said as such, not as damage.
    if (fragment.size() > 1 && fragment[0] == 'L' && fragment[1] >= '2' && fragment[1] <= '9') {
        return LinkError{LinkError::Kind::Newer, "the link is of a later form (" +
                                                     std::string(fragment.substr(0, 2)) +
                                                     ") than this Lapkor reads (" +
                                                     std::string(kLinkMark.substr(0, 2)) + ")"};
    }
    if (!fragment.starts_with(kLinkMark)) {
        return LinkError{
            LinkError::Kind::Foreign,
            "the link holds no play: it does not start with '" + std::string(kLinkMark) + "'"};
    }
    fragment.remove_prefix(kLinkMark.size());
    if (fragment.size() > kLongestFragment) {
        return LinkError{LinkError::Kind::TooLong, "the link is too long for a play"};
    }
    const auto bytes = link::unbase64url(fragment);
    if (!bytes) {
        return damaged("the link is not base64");
    }
    if (bytes->size() < 5 ||
        link::crc32(bytes->data(), bytes->size() - 4) !=
            (std::uint32_t{(*bytes)[bytes->size() - 4]} << 24 |
             std::uint32_t{(*bytes)[bytes->size() - 3]} << 16 |
             std::uint32_t{(*bytes)[bytes->size() - 2]} << 8 | (*bytes)[bytes->size() - 1])) {
        return damaged("the link is cut short or changed: its checksum is wrong");
    }
    link::ByteReader in(bytes->data(), bytes->size() - 4);
    const auto length = link::readVarint(in);
    const auto recordBytes = link::readVarint(in);
    const auto drawBytes = link::readVarint(in);
    if (!length || !recordBytes || !drawBytes) {
        return damaged("the link's lengths are cut short");
    }
    if (*length > kLongestLinkText) {
        return LinkError{LinkError::Kind::TooLong,
                         "the link claims a play of " + std::to_string(*length) +
                             " bytes, more than the " + std::to_string(kLongestLinkText) +
                             " of the longest recording"};
    }
    // Every event is at least five bytes of the text ("load\n"): this bounds the events too.
    const std::size_t most = kTextOfAnyLink + kTextPerCharacter * fragment.size();
    if (*length > most) {
        return damaged("the link claims a play of " + std::to_string(*length) +
                       " bytes, more than a link of its length holds (" + std::to_string(most) +
                       ")");
    }
    // Every record is at least a byte and gives at least five of text ("load\n"); every draw's
    // bytes are in the link.
    if (*recordBytes > *length || *drawBytes > in.left()) {
        return damaged("the link's lengths are not its own");
    }
    link::ByteReader draws(in.here(), static_cast<std::size_t>(*drawBytes));
    in.skip(static_cast<std::size_t>(*drawBytes));
    link::RangeDecoder records(in.here(), in.left(), *recordBytes);
    // The text never grows past the length claimed, which the link's own length bounds.
    std::string text;
    text.reserve(static_cast<std::size_t>(*length));
    if (auto problem =
            link::decodeRecords(design, records, draws, static_cast<std::size_t>(*length), text)) {
        return damaged(std::move(*problem));
    }
    return text;
}

}  // namespace replay
