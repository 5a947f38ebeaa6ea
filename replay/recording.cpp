#include "replay/recording.h"

#include "replay/script_reader.h"

#include <algorithm>
#include <charconv>
#include <istream>
#include <limits>
#include <type_traits>
#include <utility>

namespace replay {

static_assert(sizeof(RecordedEvent) <= 24, "a long play's recording is watched in little memory");

namespace {

constexpr std::string_view kTimeStart = "# ";
constexpr std::string_view kTimeEnd = " ms";

// The time a line's comment gives, if it is a time comment.
std::optional<forms::Millis> timeOf(std::string_view line) {
    while (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    // The two ends may overlap ("# ms"): such a line has no time between them.
    if (line.size() < kTimeStart.size() + kTimeEnd.size() || !line.starts_with(kTimeStart) ||
        !line.ends_with(kTimeEnd)) {
        return std::nullopt;
    }
    line.remove_prefix(kTimeStart.size());
    line.remove_suffix(kTimeEnd.size());
    forms::Millis time = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), time);
    if (error != std::errc{} || end != line.data() + line.size() || time < 0 ||
        time > RecordedEvent::kLatestTime) {
        return std::nullopt;
    }
    return time;
}

RecordingError onLine(std::size_t number, std::string_view problem) {
    return {number, std::string(problem)};
}

std::string moreThan(std::size_t most, std::string_view what) {
    return "more than " + std::to_string(most) + " " + std::string(what);
}

// Makes room for one more item, never for more than `most` in all: a recording near the limit
// takes no more than the limit's memory.
template <typename Item>
void makeRoom(std::vector<Item>& items, std::size_t most) {
    if (items.size() == items.capacity()) {
        items.reserve(std::min(std::max<std::size_t>(2 * items.capacity(), 64), most));
    }
}

// Takes the lines one by one into the recording.
class Reader {
  public:
    explicit Reader(const RecordingLimits& limits) : limits_(limits) {}

    // What is wrong with the line, if anything.
    std::optional<RecordingError> read(std::size_t number, std::string_view line,
                                       const ScriptLine& read) {
        if (const auto* error = std::get_if<ScriptError>(&read)) {
            return onLine(number, error->what());
        }
        return std::visit([&](const auto& command) { return take(number, line, command); },
                          std::get<ScriptCommand>(read));
    }

    // What is wrong with the recording as a whole, if anything.
    std::optional<RecordingError> finish() const {
        if (recording_.events.empty()) {
            return RecordingError{0, "not a recording: it has no 'load'"};
        }
        return std::nullopt;
    }

    Recording result() {
        // Draws of an event cut off are no event's.
        recording_.draws.resize(recording_.events.empty() ? 0 : recording_.events.back().drawsEnd);
        // Watched for as long as the play lasted: no room left over from reading it.
        recording_.events.shrink_to_fit();
        return std::move(recording_);
    }

  private:
    std::optional<RecordingError> take(std::size_t, std::string_view line, script::Blank) {
        if (const auto time = timeOf(line)) {
            time_ = *time;
        }
        return std::nullopt;
    }
    std::optional<RecordingError> take(std::size_t number, std::string_view, script::Draw draw) {
        const std::size_t drawn = recording_.draws.size();
        if (drawn - (recording_.events.empty() ? 0 : recording_.events.back().drawsEnd) >=
            limits_.waitingDraws) {
            return onLine(number,
                          moreThan(limits_.waitingDraws, "random numbers waiting to be drawn"));
        }
        if (drawn >= limits_.draws) {
            return onLine(number, moreThan(limits_.draws, "random numbers in one recording"));
        }
        makeRoom(recording_.draws, limits_.draws);
        recording_.draws.push_back(draw.value);
        return std::nullopt;
    }
    // The replay's dump may end a recording that a bug report turned into a scenario.
    std::optional<RecordingError> take(std::size_t, std::string_view, script::Dump) {
        return std::nullopt;
    }
    std::optional<RecordingError> take(std::size_t number, std::string_view, script::Seed) {
        return onLine(number, "'seed' is not part of a recording, whose draws are written out");
    }
    std::optional<RecordingError> take(std::size_t number, std::string_view, script::Advance) {
        return onLine(number, "'advance' is not part of a recording, whose ticks are written out");
    }
    template <typename Event>
    std::optional<RecordingError> take(std::size_t number, std::string_view, Event event) {
        const bool isLoad = std::is_same_v<Event, script::Load>;
        if (recording_.events.empty() != isLoad) {
            return onLine(number, isLoad ? "a recording has one 'load', at its start"
                                         : "not a recording: it does not start with 'load'");
        }
        if (recording_.events.size() >= limits_.events) {
            return onLine(number, moreThan(limits_.events, "events in one recording"));
        }
        makeRoom(recording_.events, limits_.events);
        recording_.events.push_back({event, static_cast<std::uint32_t>(recording_.draws.size()),
                                     static_cast<std::uint32_t>(number),
                                     std::exchange(time_, RecordedEvent::kNoTime)});
        return std::nullopt;
    }

    RecordingLimits limits_;
    Recording recording_;
    forms::Millis time_ = RecordedEvent::kNoTime;
};

// The lines of a file, as the replay reads them.
class StreamLines {
  public:
    StreamLines(const forms::FormDesign& design, std::istream& in) : script_(design, in) {}
    // The next line's text, until the next call; nothing at the end.
    std::optional<std::string_view> next() { return script_.nextText(); }
    // Whether that line ended with a newline.
    bool ended() const { return script_.lineEnded(); }

  private:
    ScriptReader script_;
};

// The lines of a text in memory, the same.
class TextLines {
  public:
    explicit TextLines(std::string_view text) : text_(text) {}
    std::optional<std::string_view> next() {
        if (text_.empty()) {
            return std::nullopt;
        }
        // Looked for no further than the longest line, however long the text.
        const std::size_t end = text_.substr(0, kLongestScriptLine + 1).find('\n');
        ended_ = end != std::string_view::npos;
        const std::string_view line = text_.substr(0, end);
        text_.remove_prefix(ended_ ? end + 1 : text_.size());
        return line;
    }
    bool ended() const { return ended_; }

  private:
    std::string_view text_;
    bool ended_ = false;
};

// The recording whose lines `lines` gives, each read by the replay's own rule.
template <typename Lines>
std::variant<Recording, RecordingError> readLines(const forms::FormDesign& design, Lines& lines,
                                                  const RecordingLimits& limits) {
    Reader reader(limits);
    for (std::size_t number = 1;; ++number) {
        const std::optional<std::string_view> line = lines.next();
        // A last line without its newline was cut short, unless no line could be that long.
        if (!line || (!lines.ended() && line->size() <= kLongestScriptLine)) {
            break;
        }
        if (number > std::numeric_limits<std::uint32_t>::max()) {
            return onLine(number, "too many lines for one recording");
        }
        const ScriptLine read = readScriptLineAt(design, static_cast<long>(number), *line);
        if (auto problem = reader.read(number, *line, read)) {
            return std::move(*problem);
        }
    }
    if (auto problem = reader.finish()) {
        return std::move(*problem);
    }
    return reader.result();
}

}  // namespace

std::string timeComment(forms::Millis time) {
    return std::string(kTimeStart) + std::to_string(time) + std::string(kTimeEnd);
}

std::string RecordingError::message() const {
    return line == 0 ? problem : "line " + std::to_string(line) + ": " + problem;
}

std::variant<Recording, RecordingError> readRecording(const forms::FormDesign& design,
                                                      std::istream& in,
                                                      const RecordingLimits& limits) {
    StreamLines lines(design, in);
    auto read = readLines(design, lines, limits);
    // What was read before a failed read is no recording, however whole it looks.
    if (in.bad()) {
        return RecordingError{0, "it could not be read to its end"};
    }
    return read;
}

std::variant<Recording, RecordingError> readRecording(const forms::FormDesign& design,
                                                      std::string_view text,
                                                      const RecordingLimits& limits) {
    TextLines lines(text);
    return readLines(design, lines, limits);
}

}  // namespace replay
