#include "replay/script_reader.h"

#include <istream>
#include <string>
#include <string_view>

namespace replay {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

ScriptReader::ScriptReader(const forms::FormDesign& design, std::istream& in)
    : design_(design), in_(in), line_(kLongestScriptLine + 2) {}

std::optional<ScriptLine> ScriptReader::next() {
    const std::optional<std::string_view> line = nextText();
    if (!line) {
        return std::nullopt;
    }
    return readScriptLineAt(design_, lineNumber_, *line);
}

std::optional<std::string_view> ScriptReader::nextText() {
    if (ended_) {
        return std::nullopt;
    }
    // Room for one byte more than the longest line, and the terminating zero: a line that
    // fills it is too long.
    in_.getline(line_.data(), static_cast<std::streamsize>(line_.size()));
    const auto read = static_cast<std::size_t>(in_.gcount());
    if (read == 0 && in_.eof()) {
        ended_ = true;
        return std::nullopt;
    }
    ++lineNumber_;
    if (in_.bad()) {
        ended_ = true;
        return std::nullopt;
    }
    // The count includes the newline, when there was one; a line that filled the buffer is
    // too long, and nothing is read after it.
    const bool filled = in_.fail() && !in_.eof();
    lineEnded_ = !filled && !in_.eof();
    const std::string_view line(line_.data(), lineEnded_ ? read - 1 : read);
    ended_ = line.size() > kLongestScriptLine;
    return line;
}

ScriptLine readScriptLineAt(const forms::FormDesign& design, long number, std::string_view line) {
    if (line.size() > kLongestScriptLine) {
        return ScriptError("longer than " + std::to_string(kLongestScriptLine) + " bytes");
    }
    if (number == 1 && line.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        line.remove_prefix(kByteOrderMark.size());
    }
    return readScriptLine(design, line);
}

}  // namespace replay
