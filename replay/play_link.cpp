#include "replay/play_link.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "forms/decimal.h"
#include "replay/script_line.h"

namespace replay {

// The binary form: a varint of the text's length, records, then a CRC-32 of all before it.
// Each record starts with a varint h whose low two bits say what it is:
//   0 a run of ticks of timer row h >> 2, each without draws and at the time foreseen; then a
//     varint of how many;
//   1 one tick of timer row h >> 2; then a varint of its draws, its time, its draws;
//   2 a key with h >> 2 draws; then the code (zigzag), its time, its draws;
//   3 `load` with h >> 2 draws; then its time, its draws.
// A time is 0 where the file gives none, else 1 + the zigzag of how far it is from the time
// foreseen: a timer's last tick and its last gap, else the previous event's time. A draw the
// generator made, on the grid of 2^-53, is its 53 bits in 7 bytes; any other is 0x80 and the
// double's 8 bytes.

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// Times beyond this are comments to readRecording; no arithmetic on them may overflow.
constexpr std::int64_t kLatestTime = std::int64_t{1} << 40;
constexpr double kGrid = 0x1.0p53;
constexpr std::uint8_t kExactDraw = 0x80;
// A link decodes to less than its text, so a fragment this long is no link of a real play.
constexpr std::size_t kLongestFragment = kLongestLinkText / 2;

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

std::uint64_t zigzag(std::int64_t value) {
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}
std::int64_t unzigzag(std::uint64_t value) {
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

// What foretells the times, kept alike by the encoder and the decoder.
class Times {
  public:
    explicit Times(const forms::FormDesign& design) {
        for (std::size_t row = 0; row < design.elements.size() && row < gap_.size(); ++row) {
            gap_[row] = design.elements[row].interval;
        }
    }
    std::int64_t foreseen(const RecordedEvent& event) const {
        if (const auto* tick = std::get_if<script::Tick>(&event.event)) {
            const Timer& timer = timers_[tick->timer.row];
            if (timer.last) {
                return *timer.last + gap_[tick->timer.row];
            }
        }
        return previous_;
    }
    void happened(const RecordedEvent& event) {
        if (event.time == RecordedEvent::kNoTime) {
            return;
        }
        if (const auto* tick = std::get_if<script::Tick>(&event.event)) {
            Timer& timer = timers_[tick->timer.row];
            if (timer.last) {
                gap_[tick->timer.row] = event.time - *timer.last;
            }
            timer.last = event.time;
        }
        previous_ = event.time;
    }

  private:
    struct Timer {
        std::optional<std::int64_t> last;
    };
    std::array<Timer, 256> timers_{};
    std::array<std::int64_t, 256> gap_{};
    std::int64_t previous_ = 0;
};

// The recording's text as the recorder writes it.
void writeEvent(const forms::FormDesign& design, const RecordedEvent& event, const double* draws,
                std::size_t drawCount, std::string& text) {
    if (event.time != RecordedEvent::kNoTime) {
        text += timeComment(event.time);
        text += '\n';
    }
    for (std::size_t i = 0; i < drawCount; ++i) {
        text += "random ";
        text += forms::writeDecimal(draws[i]);
        text += '\n';
    }
    if (std::holds_alternative<script::Load>(event.event)) {
        text += "load";
    } else if (const auto* key = std::get_if<script::Key>(&event.event)) {
        text += "key " + std::to_string(key->code);
    } else {
        text += timerCommand(design, std::get<script::Tick>(event.event).timer);
    }
    text += '\n';
}

class Writer {
  public:
    void varint(std::uint64_t value) {
        while (value >= 0x80) {
            bytes.push_back(static_cast<std::uint8_t>(value | 0x80));
            value >>= 7;
        }
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    void draw(double value) {
        const double scaled = value * kGrid;
        if (value >= 0 && value < 1 && !std::signbit(value) && scaled == std::floor(scaled)) {
            const auto bits = static_cast<std::uint64_t>(scaled);
            for (int shift = 48; shift >= 0; shift -= 8) {
                bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
            }
            return;
        }
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        bytes.push_back(kExactDraw);
        for (int shift = 56; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
        }
    }
    std::vector<std::uint8_t> bytes;
};

class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool ended() const { return at_ == size_; }
    std::size_t left() const { return size_ - at_; }
    std::optional<std::uint64_t> varint() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64 && at_ < size_; shift += 7) {
            const std::uint8_t byte = data_[at_++];
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) {
                return value;
            }
        }
        return std::nullopt;
    }
    std::optional<double> draw() {
        if (at_ >= size_) {
            return std::nullopt;
        }
        if (data_[at_] == kExactDraw) {
            if (left() < 9) {
                return std::nullopt;
            }
            std::uint64_t bits = 0;
            for (int i = 1; i <= 8; ++i) {
                bits = bits << 8 | data_[at_ + i];
            }
            at_ += 9;
            double value = 0;
            std::memcpy(&value, &bits, sizeof value);
            return value >= 0 && value < 1 ? std::optional(value) : std::nullopt;
        }
        if (data_[at_] >= 0x20 || left() < 7) {
            return std::nullopt;
        }
        std::uint64_t bits = 0;
        for (int i = 0; i < 7; ++i) {
            bits = bits << 8 | data_[at_ + i];
        }
        at_ += 7;
        return static_cast<double>(bits) / kGrid;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

std::string base64(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    text.reserve((bytes.size() * 4 + 2) / 3);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
        group |= n > 1 ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0;
        group |= n > 2 ? bytes[i + 2] : 0;
        for (std::size_t k = 0; k <= n; ++k) {
            text += kAlphabet[(group >> (18 - 6 * k)) & 0x3F];
        }
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> unbase64(std::string_view text) {
    std::array<int, 256> value{};
    value.fill(-1);
    for (int i = 0; i < 64; ++i) {
        value[static_cast<unsigned char>(kAlphabet[i])] = i;
    }
    if (text.size() % 4 == 1) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() * 3 / 4);
    std::uint32_t group = 0;
    int bits = 0;
    for (const char c : text) {
        const int v = value[static_cast<unsigned char>(c)];
        if (v < 0) {
            return std::nullopt;
        }
        group = (group << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>(group >> bits));
        }
    }
    // The bits left over are padding, always zero in a link this makes.
    if ((group & ((1u << bits) - 1)) != 0) {
        return std::nullopt;
    }
    return bytes;
}

LinkError damaged(std::string problem) {
    return {LinkError::Kind::Damaged, std::move(problem)};
}

bool isTimer(const forms::FormDesign& design, std::uint64_t row) {
    return row < design.elements.size() && design.elements[row].kind == forms::Kind::Timer;
}

// The records decoded into the text, which must come out `length` bytes long.
std::optional<LinkError> decodeRecords(const forms::FormDesign& design, Reader& in,
                                       std::size_t length, std::string& text) {
    Times times(design);
    std::vector<double> draws;
    const auto event = [&](RecordedEvent recorded, std::uint64_t drawCount,
                           bool readTime) -> std::optional<LinkError> {
        if (readTime) {
            const auto time = in.varint();
            if (!time) {
                return damaged("an event's time is cut short");
            }
            if (*time != 0) {
                const std::int64_t offset = unzigzag(*time - 1);
                const std::int64_t foreseen = times.foreseen(recorded);
                if (offset < -kLatestTime || offset > kLatestTime || foreseen + offset < 0 ||
                    foreseen + offset > kLatestTime) {
                    return damaged("an event's time is out of range");
                }
                recorded.time = foreseen + offset;
            }
        }
        if (drawCount > in.left() / 7) {
            return damaged("an event has more draws than the link holds");
        }
        draws.clear();
        for (std::uint64_t i = 0; i < drawCount; ++i) {
            const auto draw = in.draw();
            if (!draw) {
                return damaged("a random draw is not one");
            }
            draws.push_back(*draw);
        }
        writeEvent(design, recorded, draws.data(), draws.size(), text);
        if (text.size() > length) {
            return damaged("the play is longer than the link says");
        }
        times.happened(recorded);
        return std::nullopt;
    };
    while (!in.ended()) {
        const auto header = in.varint();
        if (!header) {
            return damaged("an event is cut short");
        }
        const std::uint64_t rest = *header >> 2;
        std::optional<LinkError> problem;
        switch (*header & 3) {
            case 0: {
                const auto count = in.varint();
                if (!isTimer(design, rest) || !count || *count == 0) {
                    return damaged("a run of ticks is not one");
                }
                const script::Tick tick{{static_cast<std::uint8_t>(rest)}};
                for (std::uint64_t i = 0; i < *count && !problem; ++i) {
                    RecordedEvent recorded{tick};
                    recorded.time = times.foreseen(recorded);
                    problem = event(recorded, 0, false);
                }
                break;
            }
            case 1: {
                const auto drawCount = in.varint();
                if (!isTimer(design, rest) || !drawCount) {
                    return damaged("a tick is not one");
                }
                problem =
                    event({script::Tick{{static_cast<std::uint8_t>(rest)}}}, *drawCount, true);
                break;
            }
            case 2: {
                const auto code = in.varint();
                if (!code || unzigzag(*code) < std::numeric_limits<std::int16_t>::min() ||
                    unzigzag(*code) > std::numeric_limits<std::int16_t>::max()) {
                    return damaged("a key is not one");
                }
                problem =
                    event({script::Key{static_cast<std::int16_t>(unzigzag(*code))}}, rest, true);
                break;
            }
            default:
                problem = event({script::Load{}}, rest, true);
        }
        if (problem) {
            return problem;
        }
    }
    if (text.size() != length) {
        return damaged("the play is shorter than the link says");
    }
    return std::nullopt;
}

}  // namespace

bool isLink(std::string_view argument) {
    return argument.starts_with("http://") || argument.starts_with("https://") ||
           argument.starts_with("#");
}

std::string encodeLink(const forms::FormDesign& design, const Recording& recording) {
    Writer records;
    Times times(design);
    std::string text;
    const auto timeOf = [&](const RecordedEvent& event) {
        records.varint(event.time == RecordedEvent::kNoTime
                           ? 0
                           : zigzag(event.time - times.foreseen(event)) + 1);
    };
    const auto startOf = [&](std::size_t i) {
        return i == 0 ? std::uint32_t{0} : recording.events[i - 1].drawsEnd;
    };
    std::uint32_t drawsStart = 0;
    for (std::size_t i = 0; i < recording.events.size(); ++i) {
        const RecordedEvent& event = recording.events[i];
        const std::uint32_t drawCount = event.drawsEnd - drawsStart;
        const double* draws = recording.draws.data() + drawsStart;
        writeEvent(design, event, draws, drawCount, text);
        if (const auto* tick = std::get_if<script::Tick>(&event.event)) {
            const std::uint64_t row = tick->timer.row;
            const auto plain = [&](const RecordedEvent& e, std::uint32_t start) {
                const auto* t = std::get_if<script::Tick>(&e.event);
                return t && t->timer.row == row && e.drawsEnd == start &&
                       e.time != RecordedEvent::kNoTime && e.time == times.foreseen(e);
            };
            if (plain(event, drawsStart)) {
                std::uint64_t count = 0;
                for (; i < recording.events.size() && plain(recording.events[i], startOf(i));
                     ++i, ++count) {
                    if (count > 0) {
                        writeEvent(design, recording.events[i], nullptr, 0, text);
                    }
                    times.happened(recording.events[i]);
                }
                --i;
                records.varint(row << 2);
                records.varint(count);
                drawsStart = recording.events[i].drawsEnd;
                continue;
            }
            records.varint(row << 2 | 1);
            records.varint(drawCount);
        } else if (const auto* key = std::get_if<script::Key>(&event.event)) {
            records.varint(std::uint64_t{drawCount} << 2 | 2);
            records.varint(zigzag(key->code));
        } else {
            records.varint(std::uint64_t{drawCount} << 2 | 3);
        }
        timeOf(event);
        for (std::uint32_t d = 0; d < drawCount; ++d) {
            records.draw(draws[d]);
        }
        times.happened(event);
        drawsStart = event.drawsEnd;
    }
    Writer whole;
    whole.varint(text.size());
    whole.bytes.insert(whole.bytes.end(), records.bytes.begin(), records.bytes.end());
    const std::uint32_t crc = crc32(whole.bytes.data(), whole.bytes.size());
    for (int shift = 24; shift >= 0; shift -= 8) {
        whole.bytes.push_back(static_cast<std::uint8_t>(crc >> shift));
    }
    return std::string(kLinkMark) + base64(whole.bytes);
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
    if (const std::size_t hash = link.find('#'); hash != std::string_view::npos) {
        link.remove_prefix(hash + 1);
    } else if (link.starts_with("http://") || link.starts_with("https://")) {
        return LinkError{LinkError::Kind::Foreign, "the link holds no play: it has no '#'"};
    }
    // A later form is "L2." and on: said as such, not as damage.
    if (link.size() > 1 && link[0] == 'L' && link[1] >= '2' && link[1] <= '9') {
        return LinkError{LinkError::Kind::Newer, "the link is of a later form (" +
                                                     std::string(link.substr(0, 2)) +
                                                     ") than this Lapkor reads (" +
                                                     std::string(kLinkMark.substr(0, 2)) + ")"};
    }
    if (!link.starts_with(kLinkMark)) {
        return LinkError{
            LinkError::Kind::Foreign,
            "the link holds no play: it does not start with '" + std::string(kLinkMark) + "'"};
    }
    link.remove_prefix(kLinkMark.size());
    if (link.size() > kLongestFragment) {
        return LinkError{LinkError::Kind::TooLong, "the link is too long for a play"};
    }
    const auto bytes = unbase64(link);
    if (!bytes) {
        return damaged("the link is not base64");
    }
    if (bytes->size() < 5 ||
        crc32(bytes->data(), bytes->size() - 4) !=
            (std::uint32_t{(*bytes)[bytes->size() - 4]} << 24 |
             std::uint32_t{(*bytes)[bytes->size() - 3]} << 16 |
             std::uint32_t{(*bytes)[bytes->size() - 2]} << 8 | (*bytes)[bytes->size() - 1])) {
        return damaged("the link is cut short or changed: its checksum is wrong");
    }
    Reader in(bytes->data(), bytes->size() - 4);
    const auto length = in.varint();
    if (!length) {
        return damaged("the link's length is cut short");
    }
    if (*length > kLongestLinkText) {
        return LinkError{LinkError::Kind::TooLong,
                         "the link claims a play of " + std::to_string(*length) +
                             " bytes, more than the " + std::to_string(kLongestLinkText) +
                             " of the longest recording"};
    }
    std::string text;
    // Claimed is not yet shown: room grows with what the records really hold.
    text.reserve(std::min<std::size_t>(static_cast<std::size_t>(*length), bytes->size() * 64));
    if (auto problem = decodeRecords(design, in, static_cast<std::size_t>(*length), text)) {
        return std::move(*problem);
    }
    return text;
}

}  // namespace replay
