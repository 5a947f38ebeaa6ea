#include "replay/link_records.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>

#include "replay/event_lines.h"
#include "replay/script_line.h"

namespace replay::link {

// The events are records, each a varint h whose low three bits say what it is:
//   0 a run of ticks of the (h >> 3)th timer of the form, each without draws and at the time
//     foreseen; then a varint of how many;
//   1 one tick of the (h >> 3)th timer; then a varint of its draws and its time;
//   2 a key with h >> 3 draws; then its code (zigzag) and its time;
//   3 `load` with h >> 3 draws; then its time;
//   4 a run of (h >> 3) + 1 keys of one code, without draws and at the previous event's time;
//     then the code (zigzag).
// A time is 0 where the file gives none, else 1 + the zigzag of how far it is from the time
// foreseen: a timer's last tick and its last gap, else the previous event's time. The events'
// draws follow one another among the draws.

namespace {

constexpr forms::Millis kLatestTime = RecordedEvent::kLatestTime;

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

// The form's timers, by their place among its elements.
class Timers {
  public:
    explicit Timers(const forms::FormDesign& design) {
        for (std::size_t row = 0; row < design.elements.size() && row < 256; ++row) {
            if (design.elements[row].kind == forms::Kind::Timer) {
                rows_.push_back(static_cast<std::uint8_t>(row));
            }
        }
    }
    std::uint64_t ordinal(std::uint8_t row) const {
        return static_cast<std::uint64_t>(std::find(rows_.begin(), rows_.end(), row) -
                                          rows_.begin());
    }
    std::optional<forms::TimerId> timer(std::uint64_t ordinal) const {
        if (ordinal >= rows_.size()) {
            return std::nullopt;
        }
        return forms::TimerId{rows_[ordinal]};
    }

  private:
    std::vector<std::uint8_t> rows_;
};

bool sameEvent(const RecordedEvent& a, const RecordedEvent& b) {
    if (const auto* tick = std::get_if<script::Tick>(&a.event)) {
        const auto* other = std::get_if<script::Tick>(&b.event);
        return other && other->timer.row == tick->timer.row;
    }
    if (const auto* key = std::get_if<script::Key>(&a.event)) {
        const auto* other = std::get_if<script::Key>(&b.event);
        return other && other->code == key->code;
    }
    return false;
}

// How long the event's lines are, written into `scratch`.
std::size_t linesLength(const forms::FormDesign& design, const RecordedEvent& event,
                        std::span<const double> draws, std::string& scratch) {
    scratch.clear();
    appendEventLines(scratch, event.time, draws, eventCommand(design, event.event));
    return scratch.size();
}

}  // namespace

Records encodeRecords(const forms::FormDesign& design, const Recording& recording) {
    const Timers timers(design);
    Times times(design);
    ByteWriter events;
    ByteWriter draws;
    std::size_t length = 0;
    std::string scratch;
    const auto startOf = [&](std::size_t i) {
        return i == 0 ? std::uint32_t{0} : recording.events[i - 1].drawsEnd;
    };
    // An event of a run: no draws, its time the one foreseen.
    const auto plain = [&](std::size_t i) {
        const RecordedEvent& e = recording.events[i];
        return e.drawsEnd == startOf(i) && e.time != RecordedEvent::kNoTime &&
               e.time == times.foreseen(e);
    };
    for (std::size_t i = 0; i < recording.events.size(); ++i) {
        const RecordedEvent& event = recording.events[i];
        const std::span<const double> eventDraws(recording.draws.data() + startOf(i),
                                                 event.drawsEnd - startOf(i));
        const auto* tick = std::get_if<script::Tick>(&event.event);
        const auto* key = std::get_if<script::Key>(&event.event);
        if ((tick || key) && plain(i)) {
            std::size_t end = i;
            while (end < recording.events.size() && sameEvent(event, recording.events[end]) &&
                   plain(end)) {
                length += linesLength(design, recording.events[end], {}, scratch);
                times.happened(recording.events[end]);
                ++end;
            }
            const std::uint64_t count = end - i;
            if (tick) {
                events.varint(timers.ordinal(tick->timer.row) << 3);
                events.varint(count);
            } else {
                events.varint((count - 1) << 3 | 4);
                events.varint(zigzag(key->code));
            }
            i = end - 1;
            continue;
        }
        length += linesLength(design, event, eventDraws, scratch);
        if (tick) {
            events.varint(timers.ordinal(tick->timer.row) << 3 | 1);
            events.varint(eventDraws.size());
        } else if (key) {
            events.varint(std::uint64_t{eventDraws.size()} << 3 | 2);
            events.varint(zigzag(key->code));
        } else {
            events.varint(std::uint64_t{eventDraws.size()} << 3 | 3);
        }
        events.varint(event.time == RecordedEvent::kNoTime
                          ? 0
                          : zigzag(event.time - times.foreseen(event)) + 1);
        for (const double draw : eventDraws) {
            draws.draw(draw);
        }
        times.happened(event);
    }
    return {std::move(events.bytes), std::move(draws.bytes), length};
}

std::optional<std::string> decodeRecords(const forms::FormDesign& design, RangeDecoder& in,
                                         ByteReader& drawBytes, std::size_t length,
                                         std::string& text) {
    const Timers timers(design);
    Times times(design);
    std::vector<double> draws;
    std::string lines;
    const auto event = [&](RecordedEvent recorded, std::uint64_t drawCount,
                           bool readTime) -> std::optional<std::string> {
        const std::int64_t foreseen = times.foreseen(recorded);
        // A run's events are at the time foreseen.
        std::optional<std::int64_t> offset = 0;
        if (readTime) {
            const auto time = readVarint(in);
            if (!time) {
                return "an event's time is cut short";
            }
            offset = *time == 0 ? std::nullopt : std::optional(unzigzag(*time - 1));
        }
        if (offset) {
            // A time out of the recording's range, a run's as much as one given, would be read
            // back as a plain comment, and the text would be no recording's.
            if (*offset < -kLatestTime || *offset > kLatestTime || foreseen + *offset < 0 ||
                foreseen + *offset > kLatestTime) {
                return "an event's time is out of range";
            }
            recorded.time = foreseen + *offset;
        }
        if (drawCount > drawBytes.left() / ByteReader::kShortestDraw) {
            return "an event has more draws than the link holds";
        }
        draws.clear();
        for (std::uint64_t i = 0; i < drawCount; ++i) {
            const auto draw = drawBytes.draw();
            if (!draw) {
                return "a random draw is not one";
            }
            draws.push_back(*draw);
        }
        lines.clear();
        appendEventLines(lines, recorded.time, draws, eventCommand(design, recorded.event));
        if (lines.size() > length - text.size()) {
            return "the play is longer than the link says";
        }
        text += lines;
        times.happened(recorded);
        return std::nullopt;
    };
    while (!in.ended()) {
        const auto header = readVarint(in);
        if (!header) {
            return "an event is cut short";
        }
        const std::uint64_t rest = *header >> 3;
        std::optional<std::string> problem;
        switch (*header & 7) {
            case 0: {
                const auto timer = timers.timer(rest);
                const auto count = readVarint(in);
                if (!timer || !count || *count == 0) {
                    return "a run of ticks is not one";
                }
                for (std::uint64_t i = 0; i < *count && !problem; ++i) {
                    problem = event({script::Tick{*timer}}, 0, false);
                }
                break;
            }
            case 1: {
                const auto timer = timers.timer(rest);
                const auto drawCount = readVarint(in);
                if (!timer || !drawCount) {
                    return "a tick is not one";
                }
                problem = event({script::Tick{*timer}}, *drawCount, true);
                break;
            }
            case 2:
            case 4: {
                const auto code = readVarint(in);
                if (!code || unzigzag(*code) < std::numeric_limits<std::int16_t>::min() ||
                    unzigzag(*code) > std::numeric_limits<std::int16_t>::max()) {
                    return "a key is not one";
                }
                const script::Key key{static_cast<std::int16_t>(unzigzag(*code))};
                if ((*header & 7) == 2) {
                    problem = event({key}, rest, true);
                    break;
                }
                for (std::uint64_t i = 0; i <= rest && !problem; ++i) {
                    problem = event({key}, 0, false);
                }
                break;
            }
            case 3:
                problem = event({script::Load{}}, rest, true);
                break;
            default:
                return "an event is of no kind";
        }
        if (problem) {
            return problem;
        }
    }
    if (drawBytes.left() != 0) {
        return "the link holds draws of no event";
    }
    if (text.size() != length) {
        return "the play is shorter than the link says";
    }
    return std::nullopt;
}

}  // namespace replay::link
