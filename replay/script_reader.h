// A whole script read line by line, within the limits every reader of scripts keeps: however
// long a line or a file is, reading takes no more than about kLongestScriptLine bytes.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string_view>
#include <vector>

#include "replay/script_line.h"

namespace replay {

// Far beyond any line the recorder writes or a person types, comments included.
inline constexpr std::size_t kLongestScriptLine = 1'000'000;

// Line `number` (from 1, without its newline) of a script, as every reader of scripts takes
// it: a byte-order mark before the first line passed over, a line longer than
// kLongestScriptLine an error.
ScriptLine readScriptLineAt(const forms::FormDesign& design, long number, std::string_view line);

class ScriptReader {
  public:
    ScriptReader(const forms::FormDesign& design, std::istream& in);

    // The next line read into its command, or nothing at the end of the script. A UTF-8
    // byte-order mark before the first line, as some editors save one, is passed over; a line
    // longer than kLongestScriptLine is an error, and nothing is read after it.
    std::optional<ScriptLine> next();
    // The same line's text alone, without its newline (cut off past kLongestScriptLine bytes),
    // until the next call, for a reader that takes it in its own way with readScriptLineAt.
    std::optional<std::string_view> nextText();

    // The number of the line that next() or nextText() gave last, from 1.
    long lineNumber() const { return lineNumber_; }
    // Whether it ended with a newline: the last line of a file cut short does not.
    bool lineEnded() const { return lineEnded_; }

  private:
    const forms::FormDesign& design_;
    std::istream& in_;
    std::vector<char> line_;
    long lineNumber_ = 0;
    bool lineEnded_ = false;
    bool ended_ = false;
};

}  // namespace replay
