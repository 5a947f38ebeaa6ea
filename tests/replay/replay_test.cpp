/*
 * Whole scripts are run from text through the replay tool, and its exit status, output and error
 * text are checked. Most tests go through one helper that gives each run new streams, so nothing
 * carries over between runs. Status 0 means the script ran to its end, 2 that a line was refused
 * and 1 that the output failed. The last test hands in its own play instead, to see how far the
 * script got.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>

#include "replay/script_reader.h"
#include "replay_tool/script_run.h"

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// The function shares its name with the namespace `replay`. Both stay usable, since a name before
// '::' is looked up only among namespaces and types, while a plain call finds this function.
Outcome replay(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    const int status = replay_tool::runScript(in, out, err);
    return {status, out.str(), err.str()};
}

TEST(Replay, AScriptWithoutDumpPrintsNothing) {
    // Blank lines and comments are skipped, even when indented with spaces or a tab, and the
    // commands themselves print nothing.
    const Outcome outcome = replay("load\n# a comment\n   \n\t# another\nkey 52\nadvance 5000\n");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "");
}

TEST(Replay, DumpsBeforeLoadShowTheDesign) {
    const Outcome outcome = replay("dump\n");
    EXPECT_NE(outcome.out.find(R"("dropCount":null,"backColor":32768,)"), std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.out.find(R"("messageBoxes":[]})"), std::string::npos);
}

TEST(Replay, TimerCommandsActOnlyWhileTheTimerIsEnabled) {
    // Key 112 pauses the play, so the first 'timer1' does nothing; key 111 resumes it, and the
    // second spawns a drop with the queued 0.5. A count of 2 would mean the paused tick had acted.
    const Outcome outcome = replay("load\nkey 112\ntimer1\nkey 111\nrandom 0.5\ntimer1\ndump\n");
    EXPECT_NE(outcome.out.find(R"("dropCount":1,)"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find(R"("drops":[[3185,0,true]])"), std::string::npos);
}

TEST(Replay, SeedsGiveTheirOwnRepeatablePlays) {
    // Three seconds are enough for several Timer1 ticks to draw numbers; without draws, two seeds
    // would give the same dump.
    const std::string play = "load\nadvance 3000\ndump\n";
    EXPECT_EQ(replay("seed 7\n" + play).out, replay("seed 7\n" + play).out);
    EXPECT_NE(replay("seed 7\n" + play).out, replay("seed 8\n" + play).out);
    EXPECT_EQ(replay("seed 0\n" + play).out, replay(play).out) << "0 is the default seed";
}

struct BadLine {
    const char* script;
    const char* error;
};
// PrintToString escapes the newlines, so a script of several lines stays on one line in the test's
// description.
void PrintTo(const BadLine& line, std::ostream* os) {
    *os << ::testing::PrintToString(line.script);
}
class ReplayError : public ::testing::TestWithParam<BadLine> {};

TEST_P(ReplayError, StopsAtTheLineWithStatusTwo) {
    const Outcome outcome = replay(GetParam().script);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, GetParam().error);
}

// Form is judged before range: '5.0' is no whole number, while '32768' is one, just past the
// 16-bit limit. A minus sign depends on the command: 'seed -1' is no whole number, but 'advance
// -5' is one that is out of range.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReplayError,
    ::testing::Values(
        BadLine{"load\njump\n", "line 2: unknown command 'jump'\n"},
        BadLine{"LOAD\n", "line 1: unknown command 'LOAD'\n"},
        BadLine{"load now\n", "line 1: 'load' takes no argument, not 'now'\n"},
        BadLine{"key\n", "line 1: 'key' needs an argument\n"},
        BadLine{"key 52 54\n", "line 1: 'key' takes one argument, not '54'\n"},
        BadLine{"key x\n", "line 1: character code 'x' is not a whole number\n"},
        BadLine{"key 32768\n", "line 1: character code '32768' is out of range -32768 to 32767\n"},
        BadLine{"key 5.0\n", "line 1: character code '5.0' is not a whole number\n"},
        BadLine{"random 1\n", "line 1: random number '1' is not in [0, 1)\n"},
        BadLine{"random -0.5\n", "line 1: random number '-0.5' is not in [0, 1)\n"},
        BadLine{"random nan\n", "line 1: random number 'nan' is not a decimal number\n"},
        BadLine{"seed -1\n", "line 1: seed '-1' is not a whole number\n"},
        BadLine{"advance -5\n", "line 1: milliseconds '-5' is out of range 0 to 2147483647\n"},
        BadLine{"advance 2147483648\n",
                "line 1: milliseconds '2147483648' is out of range 0 to 2147483647\n"}));

TEST(Replay, OutputBeforeABadLineIsKept) {
    const Outcome outcome = replay("dump\nbad\ndump\n");
    EXPECT_EQ(outcome.status, 2);
    // One newline means one dump: the first was printed, and the one after the bad line never ran.
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 1);
    EXPECT_EQ(outcome.err, "line 2: unknown command 'bad'\n");
}

std::string repeated(const std::string& line, std::size_t times) {
    std::string lines;
    for (std::size_t i = 0; i < times; ++i) {
        lines += line;
    }
    return lines;
}

TEST(ScriptReader, KeepsTheLimitsOfALineAndOfAPlay) {
    // With its '#', this line is exactly 1000000 bytes, newline not counted, so a single extra
    // space makes it too long.
    const std::string longest = "#" + std::string(replay::kLongestScriptLine - 1, ' ');
    const std::string tooLong = "line 2: longer than 1000000 bytes\n";
    const struct {
        std::string script;
        int status;
        std::string err;
    } cases[] = {
        {"\xEF\xBB\xBFload\ndump\n", 0, ""},
        {"load\n\xEF\xBB\xBF"
         "dump\n",
         2, "line 2: unknown command '\\u{feff}dump'\n"},
        {"load\n" + longest + "\ndump", 0, ""},
        {"load\n" + longest + " \ndump\n", 2, tooLong},
        // Cut off by the end of the input instead of a newline.
        {"load\n" + longest + " ", 2, tooLong},
        {"load\n" + longest + "  ", 2, tooLong},
        {repeated("random 0.5\n", replay_tool::kMostQueuedDraws + 1), 2,
         "line 100001: more than 100000 random numbers waiting to be drawn\n"},
        {repeated("load\n", replay_tool::kMostMessageBoxes + 1), 2,
         "line 10001: more than 10000 message boxes shown\n"},
    };
    for (const auto& c : cases) {
        const Outcome run = replay(c.script);
        EXPECT_EQ(run.status, c.status) << c.script.substr(0, 20);
        EXPECT_EQ(run.err, c.err) << c.script.substr(0, 20);
        if (c.status == 0) {
            EXPECT_NE(run.out.find(R"("score":0)"), std::string::npos) << "the dump ran";
        }
    }
}

// An output that takes nothing, as a full disk does.
class RefusingBuffer final : public std::streambuf {
  protected:
    // The buffer has no room of its own, so the first character written comes here, and the
    // end-of-file result puts the stream in a failed state.
    int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(ScriptReader, AFailedOutputEndsTheReplayAtOnce) {
    replay::ScriptedPlay play;
    RefusingBuffer refusing;
    std::ostream out(&refusing);
    std::istringstream in("load\ndump\nload\n");
    std::ostringstream err;
    EXPECT_EQ(replay_tool::runScript(play, in, out, err), 1);
    EXPECT_EQ(err.str(), "") << "the caller names the stream";
    // The first 'load' showed one box; a second box would mean the script went on after the failed
    // dump.
    EXPECT_EQ(play.messageBox.shown().size(), 1u) << "nothing after the dump ran";
}

}  // namespace
