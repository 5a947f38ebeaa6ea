// A recording read from a file as it comes and from a text held whole: the same lines refused
// the same way, the limits that keep what is read in proportion to a play, and a reading that
// stops at the first bad line however much follows.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <variant>

#include "replay/recording.h"
#include "replay/script_reader.h"
#include "replay_tool/script_run.h"
#include "window/lapkor_design.h"

namespace {

static_assert(replay::RecordingLimits{}.waitingDraws == replay_tool::kMostQueuedDraws,
              "a recording's draws wait for their event as a script's do in the replay");
static_assert(replay::RecordingLimits{}.events > 9 * 3600 * 1000 / 30,
              "a nine-hour play, ticking every 30 ms, is watched whole");

// What a reading came to: "" and the counts, or the message.
struct Read {
    std::string problem;
    std::size_t events = 0;
    std::size_t draws = 0;
};

Read outcome(const std::variant<replay::Recording, replay::RecordingError>& read) {
    if (const auto* error = std::get_if<replay::RecordingError>(&read)) {
        return {error->message()};
    }
    const auto& recording = std::get<replay::Recording>(read);
    return {"", recording.events.size(), recording.draws.size()};
}

// The text read as a file is, and as the page holds it: both must come to the same.
Read readBoth(const std::string& text, const replay::RecordingLimits& limits = {}) {
    std::istringstream file(text);
    const auto fromFile = replay::readRecording(window::kLapkor, file, limits);
    const auto fromText = replay::readRecording(window::kLapkor, std::string_view(text), limits);
    const Read read = outcome(fromFile);
    const Read same = outcome(fromText);
    EXPECT_EQ(read.problem, same.problem) << text.substr(0, 40);
    EXPECT_EQ(read.events, same.events) << text.substr(0, 40);
    EXPECT_EQ(read.draws, same.draws) << text.substr(0, 40);
    if (read.problem.empty() && same.problem.empty()) {
        const auto& a = std::get<replay::Recording>(fromFile);
        const auto& b = std::get<replay::Recording>(fromText);
        for (std::size_t i = 0; i < a.events.size() && i < b.events.size(); ++i) {
            EXPECT_EQ(a.events[i].event.index(), b.events[i].event.index());
            EXPECT_EQ(a.events[i].line, b.events[i].line);
            EXPECT_EQ(a.events[i].time, b.events[i].time);
            EXPECT_EQ(a.events[i].drawsEnd, b.events[i].drawsEnd);
        }
        EXPECT_EQ(a.draws, b.draws);
    }
    return read;
}

std::string repeated(const std::string& line, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += line;
    }
    return text;
}

TEST(ReadRecording, AFileAndATextAreReadAlike) {
    const std::string longest = "# " + std::string(replay::kLongestScriptLine - 2, 'x');
    const struct {
        std::string text;
        Read read;
    } cases[] = {
        {"", {"not a recording: it has no 'load'"}},
        {"# 0 ms\nload\n# 130 ms\ntimer2\n# 1000 ms\nrandom 0.25\ntimer1\n", {"", 3, 1}},
        {"load\r\n# 130 ms\r\ntimer2\r\ndump\r\n", {"", 2, 0}},
        {"\xEF\xBB\xBFload\nkey 52\n", {"", 2, 0}},
        {"load\ntimer2\ntimer3\ntimer2\n", {"line 3: unknown command 'timer3'"}},
        // Cut off: the last line, without its newline, is left out, whatever it says.
        {"load\ntimer2\ntimer3", {"", 2, 0}},
        {"load\nrandom 0.5\ntimer1", {"", 1, 0}},
        // The longest line there can be, with or without its newline; one byte more is too
        // long, ended or cut off, and so is a text of no newline at all.
        {"load\n" + longest + "\ntimer2\n", {"", 2, 0}},
        {"load\n" + longest, {"", 1, 0}},
        {"load\n" + longest + "x\ntimer2\n", {"line 2: longer than 1000000 bytes"}},
        {"load\n" + longest + "x", {"line 2: longer than 1000000 bytes"}},
        {std::string(3 * replay::kLongestScriptLine, '\0'), {"line 1: longer than 1000000 bytes"}},
    };
    for (const auto& c : cases) {
        const Read read = readBoth(c.text);
        EXPECT_EQ(read.problem, c.read.problem) << c.text.substr(0, 40);
        EXPECT_EQ(read.events, c.read.events) << c.text.substr(0, 40);
        EXPECT_EQ(read.draws, c.read.draws) << c.text.substr(0, 40);
    }
}

TEST(ReadRecording, HoldsNoMoreEventsNorDrawsThanItsLimits) {
    const replay::RecordingLimits small{.events = 3, .draws = 4, .waitingDraws = 2};
    const struct {
        std::string text;
        Read read;
    } cases[] = {
        {"load\n# 130 ms\ntimer2\n\n# a comment\ntimer2\n", {"", 3, 0}},
        {"load\ntimer2\ntimer2\ntimer2\n", {"line 4: more than 3 events in one recording"}},
        // The event over the limit cut off with the file is no event: nothing is over.
        {"load\ntimer2\ntimer2\ntimer2", {"", 3, 0}},
        {"load\nrandom 0.1\nrandom 0.2\ntimer1\n", {"", 2, 2}},
        {"load\nrandom 0.1\nrandom 0.2\nrandom 0.3\ntimer1\n",
         {"line 4: more than 2 random numbers waiting to be drawn"}},
        {"load\nrandom 0.1\nrandom 0.2\ntimer1\nrandom 0.3\nrandom 0.4\ntimer1\n", {"", 3, 4}},
        {"load\nrandom 0.1\nrandom 0.2\ntimer1\nrandom 0.3\nrandom 0.4\ntimer1\nrandom 0.5\n",
         {"line 8: more than 4 random numbers in one recording"}},
    };
    for (const auto& c : cases) {
        const Read read = readBoth(c.text, small);
        EXPECT_EQ(read.problem, c.read.problem) << c.text;
        EXPECT_EQ(read.events, c.read.events) << c.text;
        EXPECT_EQ(read.draws, c.read.draws) << c.text;
    }
    // As the replay refuses them, at the same line.
    EXPECT_EQ(readBoth("load\n" + repeated("random 0.5\n", 100'001)).problem,
              "line 100002: more than 100000 random numbers waiting to be drawn");
}

// Gives `start`, then `fill` without end, counting what it gave; or fails after `start`.
class EndlessBuffer final : public std::streambuf {
  public:
    EndlessBuffer(std::string start, char fill, bool fails)
        : start_(std::move(start)), chunk_(64 * 1024, fill), fails_(fails) {}
    std::size_t given() const { return given_; }

  protected:
    int_type underflow() override {
        std::string& next = given_ == 0 && !start_.empty() ? start_ : chunk_;
        if (&next == &chunk_ && fails_) {
            throw std::runtime_error("the disk is gone");
        }
        given_ += next.size();
        setg(next.data(), next.data(), next.data() + next.size());
        return traits_type::to_int_type(next.front());
    }

  private:
    std::string start_;
    std::string chunk_;
    bool fails_;
    std::size_t given_ = 0;
};

// However much follows, reading stops at the first line that is wrong, a line too long
// included, having taken no more than about the longest line from the file.
TEST(ReadRecording, StopsAtTheFirstBadLineWhateverFollows) {
    const struct {
        const char* start;
        char fill;
        const char* problem;
    } cases[] = {
        {"", '\0', "line 1: longer than 1000000 bytes"},
        {"load\nbogus line\n", '\0', "line 2: unknown command 'bogus'"},
        {"load\n", 'x', "line 2: longer than 1000000 bytes"},
    };
    for (const auto& c : cases) {
        EndlessBuffer endless(c.start, c.fill, false);
        std::istream in(&endless);
        EXPECT_EQ(outcome(replay::readRecording(window::kLapkor, in)).problem, c.problem);
        EXPECT_LT(endless.given(), replay::kLongestScriptLine + 200'000) << c.problem;
    }
}

// A file that fails part-way is no recording, though what came before it reads as one.
TEST(ReadRecording, AFailedReadIsNoRecording) {
    EndlessBuffer failing("load\n# 130 ms\ntimer2\n", '\n', true);
    std::istream in(&failing);
    EXPECT_EQ(outcome(replay::readRecording(window::kLapkor, in)).problem,
              "it could not be read to its end");
}

}  // namespace
