// A recorded play read whole, as the recorder writes it: `load`, then every event with the
// random draws its handler made and the play's clock when it was raised (the `# T ms` comment
// before it). A watching window and the page read it before they show anything, so that a bad
// file is refused at once, with the line that is wrong.
#pragma once

#include <cstdint>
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
    std::variant<script::Load, script::Key, script::Tick> event;
    // Its draws are the recording's draws from the previous event's `drawsEnd` up to its own.
    std::uint32_t drawsEnd = 0;
    // The line of the file it is on.
    std::uint32_t line = 0;
    // The play's clock when it was raised, where the file says (up to some 35 years), else
    // kNoTime.
    forms::Millis time = kNoTime;

    static constexpr forms::Millis kNoTime = -1;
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

// The recording in `text`, read line by line as the replay reads a script (within its limits),
// or what is wrong with it. A file cut off in the middle of an event's lines, as a killed play
// leaves it, holds the events up to its last whole one; a last line without its newline is
// taken as cut short and left out.
std::variant<Recording, RecordingError> readRecording(const forms::FormDesign& design,
                                                      std::string_view text);

}  // namespace replay
