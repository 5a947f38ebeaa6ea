/*
 * Turns a line of text into a command value or an error in stages: the line is split into words,
 * the first word picks the command, the words are counted, and an argument is parsed and checked
 * against its range. A name that is no fixed command is compared with the design's timers through
 * timerCommand, which Recorder also uses to write ticks, so both spellings agree. Nothing is kept
 * between lines.
 */
#include "replay/script_line.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "forms/decimal.h"
#include "forms/quoted.h"

namespace replay {

namespace {

constexpr std::string_view kBlanks = " \t\r";

// The words are views into `line`, so its text must outlive them. None of them is empty, and a
// blank line gives no words.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> result;
    std::size_t start = line.find_first_not_of(kBlanks);
    while (start != std::string_view::npos) {
        // For the last word `end` is npos, and substr cuts the oversized length down to the rest
        // of the line.
        const std::size_t end = line.find_first_of(kBlanks, start);
        result.push_back(line.substr(start, end - start));
        start = end == std::string_view::npos ? end : line.find_first_not_of(kBlanks, end);
    }
    return result;
}

// What is wrong with the number of arguments, if anything.
std::optional<ScriptError> argumentCount(const std::vector<std::string_view>& w,
                                         std::size_t count) {
    // The command itself is w[0], so `count` arguments make count + 1 words; the caller must pass
    // at least one word.
    if (w.size() < count + 1) {
        return ScriptError(forms::quotedWord(w[0]) + " needs an argument");
    }
    if (w.size() > count + 1) {
        return ScriptError(forms::quotedWord(w[0]) + " takes " +
                           (count == 0 ? "no argument" : "one argument") + ", not " +
                           forms::quotedWord(w[count + 1]));
    }
    return std::nullopt;
}

template <typename Integer>
std::variant<Integer, ScriptError> integer(std::string_view word, Integer lowest, Integer highest,
                                           std::string_view what) {
    Integer value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // A number can be out of range in two ways: 40000 overflows the 16 bits of a key code inside
    // from_chars, while -1 for "advance" parses and then fails the comparison with `lowest`.
    if (error == std::errc::result_out_of_range ||
        (error == std::errc{} && end == word.data() + word.size() &&
         (value < lowest || value > highest))) {
        return ScriptError(std::string(what) + " " + forms::quotedWord(word) + " is out of range " +
                           std::to_string(lowest) + " to " + std::to_string(highest));
    }
    // from_chars stops at the first character that does not fit, so "12x" parses as 12 and is
    // caught only by `end`. A leading "+" is refused too, as is "-" for the unsigned seed.
    if (error != std::errc{} || end != word.data() + word.size()) {
        return ScriptError(std::string(what) + " " + forms::quotedWord(word) +
                           " is not a whole number");
    }
    return value;
}

std::variant<double, ScriptError> unitFraction(std::string_view word) {
    const auto [value, length] = forms::readDecimal(word);
    if (length == 0 || length != word.size()) {
        return ScriptError("random number " + forms::quotedWord(word) + " is not a decimal number");
    }
    // What is written counts, not only what it rounds to: a tiny negative number rounds to -0.
    const bool negative = word.front() == '-' && word.find_first_of("123456789") != word.npos;
    // "-0.0" passes, having no digit but zeros. Written as a negated range, the test would also
    // refuse a NaN, which fails every comparison.
    if (negative || !(value >= 0 && value < 1)) {
        // True when the digits before the point are all zeros yet the value is 1, as for
        // 0.99999999999999999999; "1.0" gets the plain message instead.
        const bool roundsUp = value == 1 && !negative &&
                              word.substr(0, word.find('.')).find_first_not_of('0') == word.npos;
        return ScriptError(
            "random number " + forms::quotedWord(word) +
            (roundsUp ? " rounds to 1, which is not in [0, 1)" : " is not in [0, 1)"));
    }
    return value;
}

// The command made of a read argument, or the argument's error.
template <typename Command, typename Value>
ScriptLine command(std::variant<Value, ScriptError> argument) {
    if (auto* error = std::get_if<ScriptError>(&argument)) {
        return std::move(*error);
    }
    return ScriptCommand(Command{std::get<Value>(argument)});
}

// A TimerId is the element's row in the design. The match is exact against the lower-case name, so
// "Timer1" finds nothing, and the first of two equal names wins.
std::optional<forms::TimerId> timerNamed(const forms::FormDesign& design,
                                         std::string_view command) {
    for (std::size_t row = 0; row < design.elements.size(); ++row) {
        const forms::TimerId timer{static_cast<std::uint8_t>(row)};
        if (design.elements[row].kind == forms::Kind::Timer &&
            timerCommand(design, timer) == command) {
            return timer;
        }
    }
    return std::nullopt;
}

ScriptLine readCommand(const forms::FormDesign& design, const std::vector<std::string_view>& w) {
    const std::string_view name = w[0];
    const std::size_t arguments =
        name == "key" || name == "random" || name == "seed" || name == "advance" ? 1 : 0;
    // Only a command of no argument other than load and dump can name a timer.
    const std::optional<forms::TimerId> timer = arguments == 0 && name != "load" && name != "dump"
                                                    ? timerNamed(design, name)
                                                    : std::nullopt;
    // Checked before the arguments are counted, so "foo 1" is reported as an unknown command and
    // not as having one argument too many.
    if (name != "load" && name != "dump" && !timer && arguments == 0) {
        return ScriptError("unknown command " + forms::quotedWord(name));
    }
    // Past this check w[1] exists for each command that takes an argument.
    if (auto error = argumentCount(w, arguments)) {
        return std::move(*error);
    }
    if (name == "load") {
        return script::Load{};
    }
    if (name == "dump") {
        return script::Dump{};
    }
    if (timer) {
        return script::Tick{*timer};
    }
    if (name == "key") {
        return command<script::Key>(
            integer<std::int16_t>(w[1], std::numeric_limits<std::int16_t>::min(),
                                  std::numeric_limits<std::int16_t>::max(), "character code"));
    }
    if (name == "random") {
        return command<script::Draw>(unitFraction(w[1]));
    }
    // Below this branch only "advance" can be left, since every other name has already returned.
    if (name == "seed") {
        return command<script::Seed>(
            integer<std::uint64_t>(w[1], 0, std::numeric_limits<std::uint64_t>::max(), "seed"));
    }
    // Up to a 32-bit count of milliseconds, nearly 25 days of play, in one command.
    return command<script::Advance>(
        integer<forms::Millis>(w[1], 0, std::numeric_limits<std::int32_t>::max(), "milliseconds"));
}

}  // namespace

// `timer.row` must be a row of this design, as it indexes the elements unchecked.
std::string timerCommand(const forms::FormDesign& design, forms::TimerId timer) {
    std::string command(design.elements[timer.row].name);
    for (char& c : command) {
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF, which a plain char can hold.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return command;
}

ScriptLine readScriptLine(const forms::FormDesign& design, std::string_view line) {
    const std::vector<std::string_view> w = words(line);
    // Only a first word starting with "#" makes a comment: "key 5 # x" is an error, with "#" as
    // the unexpected argument.
    if (w.empty() || w[0].front() == '#') {
        return script::Blank{};
    }
    return readCommand(design, w);
}

}  // namespace replay
