#include "replay.h"

#include <charconv>
#include <cstdint>
#include <istream>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "dump.h"
#include "forms/decimal.h"
#include "quoted.h"

namespace headless {

namespace {

constexpr std::string_view kBlanks = " \t\r";

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> result;
    std::size_t start = line.find_first_not_of(kBlanks);
    while (start != std::string_view::npos) {
        const std::size_t end = line.find_first_of(kBlanks, start);
        result.push_back(line.substr(start, end - start));
        start = end == std::string_view::npos ? end : line.find_first_not_of(kBlanks, end);
    }
    return result;
}

void expectArguments(const std::vector<std::string_view>& w, std::size_t count) {
    if (w.size() < count + 1) {
        throw ScriptError(quotedWord(w[0]) + " needs an argument");
    }
    if (w.size() > count + 1) {
        throw ScriptError(quotedWord(w[0]) + " takes " +
                          (count == 0 ? "no argument" : "one argument") + ", not " +
                          quotedWord(w[count + 1]));
    }
}

template <typename Integer>
Integer integer(std::string_view word, Integer lowest, Integer highest, std::string_view what) {
    Integer value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error == std::errc::result_out_of_range ||
        (error == std::errc{} && end == word.data() + word.size() &&
         (value < lowest || value > highest))) {
        throw ScriptError(std::string(what) + " " + quotedWord(word) + " is out of range " +
                          std::to_string(lowest) + " to " + std::to_string(highest));
    }
    if (error != std::errc{} || end != word.data() + word.size()) {
        throw ScriptError(std::string(what) + " " + quotedWord(word) + " is not a whole number");
    }
    return value;
}

double unitFraction(std::string_view word) {
    const auto [value, length] = forms::readDecimal(word);
    if (length == 0 || length != word.size()) {
        throw ScriptError("random number " + quotedWord(word) + " is not a decimal number");
    }
    if (!(value >= 0 && value < 1)) {
        throw ScriptError("random number " + quotedWord(word) + " is not in [0, 1)");
    }
    return value;
}

}  // namespace

void runLine(HeadlessPlay& play, std::string_view line, std::ostream& out) {
    const std::vector<std::string_view> w = words(line);
    if (w.empty() || w[0].front() == '#') {
        return;
    }
    const std::string_view command = w[0];
    if (command == "load") {
        expectArguments(w, 0);
        play.form.load();
    } else if (command == "timer1" || command == "timer2") {
        expectArguments(w, 0);
        play.form.raiseTimer(command == "timer1" ? window::Timer1 : window::Timer2);
    } else if (command == "key") {
        expectArguments(w, 1);
        play.form.keyPress(integer<std::int16_t>(w[1], std::numeric_limits<std::int16_t>::min(),
                                                 std::numeric_limits<std::int16_t>::max(),
                                                 "character code"));
    } else if (command == "random") {
        expectArguments(w, 1);
        play.random.queue(unitFraction(w[1]));
    } else if (command == "seed") {
        expectArguments(w, 1);
        play.random.seed(
            integer<std::uint64_t>(w[1], 0, std::numeric_limits<std::uint64_t>::max(), "seed"));
    } else if (command == "advance") {
        expectArguments(w, 1);
        // Up to a 32-bit count of milliseconds, nearly 25 days of play, in one command.
        play.advance(integer<forms::Millis>(w[1], 0, std::numeric_limits<std::int32_t>::max(),
                                            "milliseconds"));
    } else if (command == "dump") {
        expectArguments(w, 0);
        out << dump(play) << '\n';
    } else {
        throw ScriptError("unknown command " + quotedWord(command));
    }
}

int runScript(HeadlessPlay& play, std::istream& in, std::ostream& out, std::ostream& err) {
    std::string line;
    for (long number = 1; std::getline(in, line); ++number) {
        try {
            runLine(play, line, out);
        } catch (const ScriptError& error) {
            out.flush();
            err << "line " << number << ": " << error.what() << '\n';
            return 2;
        }
    }
    out.flush();
    return 0;
}

int runScript(std::istream& in, std::ostream& out, std::ostream& err) {
    HeadlessPlay play;
    return runScript(play, in, out, err);
}

}  // namespace headless
