// A libFuzzer target over the input of lapkor-replay. Whatever the bytes, the driver must run
// the script to its end (status 0, nothing on standard error) or stop at a bad line with one
// "line N: what is wrong" line and status 2; every dump must be one line of valid JSON. The
// same bytes, read as a recording to watch, must be refused with a message or be watched to
// their last event, every wake-up raising one at least. A crash, a hang or a sanitizer report
// is a fault.
//
// A limit of this harness, not of the driver: `advance` may move the clock by up to
// 2147483647 ms a line, nearly 25 days of play, which takes minutes to run and would pass
// for a hang. So each `advance` whose argument the driver would accept is lowered until one
// input plays at most kVirtualBudget of virtual time in all; every other line, out-of-range
// and malformed numbers included, reaches the driver unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "replay/playback.h"
#include "replay/scripted_play.h"
#include "replay_tool/script_run.h"

namespace {

constexpr std::int64_t kVirtualBudget = 120'000;  // ms per input
constexpr std::string_view kBlanks = " \t\r";     // as the driver splits words

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> result;
    for (std::size_t start = line.find_first_not_of(kBlanks); start != line.npos;
         start = line.find_first_not_of(kBlanks, start)) {
        const std::size_t end = std::min(line.find_first_of(kBlanks, start), line.size());
        result.push_back(line.substr(start, end - start));
        start = end;
    }
    return result;
}

// The argument of an `advance` line that the driver would take, else -1.
std::int64_t advanceArgument(std::string_view line) {
    const std::vector<std::string_view> w = words(line);
    if (w.size() != 2 || w[0] != "advance") {
        return -1;
    }
    std::int64_t value = 0;
    for (const char digit : w[1]) {
        if (digit < '0' || digit > '9') {
            return -1;
        }
        value = value * 10 + (digit - '0');
        if (value > std::numeric_limits<std::int32_t>::max()) {
            return -1;
        }
    }
    return value;
}

std::string withinBudget(std::string_view script) {
    std::string result;
    std::int64_t left = kVirtualBudget;
    while (!script.empty()) {
        const std::size_t newline = script.find('\n');
        const std::string_view line = script.substr(0, newline);
        if (const std::int64_t ms = advanceArgument(line); ms >= 0) {
            const std::int64_t played = std::min(ms, left);
            left -= played;
            result += "advance " + std::to_string(played);
        } else {
            result += line;
        }
        if (newline == std::string_view::npos) {
            break;
        }
        result += '\n';
        script.remove_prefix(newline + 1);
    }
    return result;
}

// "line N: what is wrong", one line.
bool isErrorLine(const std::string& err) {
    constexpr std::size_t kNumber = 5;
    const std::size_t afterNumber = err.find_first_not_of("0123456789", kNumber);
    return err.starts_with("line ") && afterNumber != kNumber && afterNumber != err.npos &&
           err.compare(afterNumber, 2, ": ") == 0 && err.size() > afterNumber + 3 &&
           err.find('\n') == err.size() - 1;
}

// Watches the bytes as a recording at 16 x, on a clock that jumps to each wake-up.
void watch(std::string_view bytes) {
    auto read = replay::readRecording(window::kLapkor, bytes);
    if (const auto* error = std::get_if<replay::RecordingError>(&read)) {
        if (error->message().empty() || error->message().find('\n') != std::string::npos) {
            std::abort();
        }
        return;
    }
    const std::size_t events = std::get<replay::Recording>(read).events.size();
    replay::ScriptedPlay play;
    replay::VirtualClock frontEnd;
    replay::Playback playback(std::get<replay::Recording>(std::move(read)), play.watched(),
                              frontEnd);
    for (int step = 0; step < 4; ++step) {
        playback.typed('+');
    }
    std::size_t wakeUps = 0;
    while (const auto wake = playback.nextWakeUp()) {
        if (*wake < frontEnd.now() || ++wakeUps > events) {
            std::abort();
        }
        frontEnd.advance(*wake - frontEnd.now());
        playback.wakeUp();
    }
    if (!playback.finished()) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(
        withinBudget(std::string_view(reinterpret_cast<const char*>(data), size)));
    std::ostringstream out, err;
    const int status = replay_tool::runScript(in, out, err);
    if (!((status == 0 && err.str().empty()) || (status == 2 && isErrorLine(err.str())))) {
        std::abort();
    }
    std::istringstream dumps(out.str());
    for (std::string line; std::getline(dumps, line);) {
        if (!nlohmann::json::accept(line)) {
            std::abort();
        }
    }
    watch(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
