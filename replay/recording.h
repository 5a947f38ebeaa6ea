// A recorded play read whole, as the recorder writes it: `load`, then every event with the
// random draws its handler made and the play's clock when it was raised (the `# T ms` comment
// before it). A watching window and the page read it before they show anything, so that a bad
// file is refused at once, with the line that is wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "forms/design.h"
#include "forms/timers.h"
#include "replay/script_line.h"

namespace replay {

// 24 bytes an event, as a nine-hour play has more than a million of them.
struct RecordedEvent {
    using Event = std::variant<script::Load, script::Key, script::Tick>;
    Event event;
    // Its draws are the recording's draws from the previous event's `drawsEnd` up to its own.
    std::uint32_t drawsEnd = 0;
    // The line of the file it is on.
    std::uint32_t line = 0;
    // The play's clock when it was raised, where the file says (up to some 35 years), else
    // kNoTime.
    forms::Millis time = kNoTime;

    static constexpr forms::Millis kNoTime = -1;
    // Some 35 years of play: a later time is a comment like any other, so that the watching's
    // arithmetic on times can never overflow.
    static constexpr forms::Millis kLatestTime = forms::Millis{1} << 40;
};

struct Recording {
    // `load` first.
    std::vector<RecordedEvent> events;
    std::vector<double> draws;
};

// What is wrong with a file that is no recording.
struct RecordingError {
    // The line that is wrong, or 0 when the file as a whole is.
    std::size_t line;
    std::string problem;
    // "line N: problem", as the replay says it, or the problem alone.
    std::string message() const;
};

// The comment before each event of a recording: "# 130 ms".
std::string timeComment(forms::Millis time);

// What a recording holds at the most, so that reading a file, however long, takes memory in
// proportion to a real play and never to the file. Each within the 32 bits an event counts in.
struct RecordingLimits {
    // A play ticks every 30 ms at its fastest, over a million events in nine hours: 4,000,000
    // events are a day and a half of it, 96 MB read in, from some 90 MB of text, which the page
    // (its memory grows up to 2 GB) holds as it plays and again, beside the events, when it
    // watches the file.
    std::size_t events = 4'000'000;
    // A play draws once a second, on a tick of its own: never more draws than events.
    std::size_t draws = 4'000'000;
    // The draws before one event, as many as the replay lets wait for their handler.
    std::size_t waitingDraws = 100'000;
};

// The recording on `in`, read line by line as the replay reads a script (through ScriptReader,
// within its limits and `limits`), or what is wrong with it: the first line that is wrong,
// nothing read after it. A file cut off in the middle of an event's lines, as a killed play
// leaves it, holds the events up to its last whole one; a last line without its newline is
// taken as cut short and left out, unless it is too long for any line. Out of memory, it
// throws std::bad_alloc.
std::variant<Recording, RecordingError> readRecording(const forms::FormDesign& design,
                                                      std::istream& in,
                                                      const RecordingLimits& limits = {});
// The same from a text in memory, without iostreams, which the page's module does without.
std::variant<Recording, RecordingError> readRecording(const forms::FormDesign& design,
                                                      std::string_view text,
                                                      const RecordingLimits& limits = {});

}  // namespace replay
