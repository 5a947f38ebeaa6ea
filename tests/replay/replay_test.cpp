#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "headless/replay.h"

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome replay(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    const int status = headless::runScript(in, out, err);
    return {status, out.str(), err.str()};
}

TEST(Replay, AScriptWithoutDumpPrintsNothing) {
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
    const Outcome outcome = replay("load\nkey 112\ntimer1\nkey 111\nrandom 0.5\ntimer1\ndump\n");
    EXPECT_NE(outcome.out.find(R"("dropCount":1,)"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find(R"("drops":[[3185,0,true]])"), std::string::npos);
}

TEST(Replay, SeedsGiveTheirOwnRepeatablePlays) {
    const std::string play = "load\nadvance 3000\ndump\n";
    EXPECT_EQ(replay("seed 7\n" + play).out, replay("seed 7\n" + play).out);
    EXPECT_NE(replay("seed 7\n" + play).out, replay("seed 8\n" + play).out);
    EXPECT_EQ(replay("seed 0\n" + play).out, replay(play).out) << "0 is the default seed";
}

struct BadLine {
    const char* script;
    const char* error;
};
void PrintTo(const BadLine& line, std::ostream* os) {
    *os << ::testing::PrintToString(line.script);
}
class ReplayError : public ::testing::TestWithParam<BadLine> {};

TEST_P(ReplayError, StopsAtTheLineWithStatusTwo) {
    const Outcome outcome = replay(GetParam().script);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, GetParam().error);
}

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
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 1);
    EXPECT_EQ(outcome.err, "line 2: unknown command 'bad'\n");
}

}  // namespace
