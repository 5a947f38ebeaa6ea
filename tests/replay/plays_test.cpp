// Whole plays kept as small scripts, each with the dumps it must print.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "headless/replay.h"

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string replayFile(const std::filesystem::path& script) {
    std::ifstream in(script);
    std::ostringstream out, err;
    EXPECT_EQ(headless::runScript(in, out, err), 0) << err.str();
    return out.str();
}

class Play : public ::testing::TestWithParam<std::string> {};

TEST_P(Play, PrintsItsExpectedDumpsEveryTime) {
    const std::filesystem::path script =
        std::filesystem::path(PLAYS_DIR) / (GetParam() + ".replay");
    const std::string expected =
        readFile(std::filesystem::path(script).replace_extension(".expected"));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(replayFile(script), expected);
    EXPECT_EQ(replayFile(script), expected);
}

INSTANTIATE_TEST_SUITE_P(Plays, Play,
                         ::testing::Values("first_drop", "catch_to_level_two",
                                           "misses_below_zero_lose", "pause_uncovers_a_fifth",
                                           "win_and_resume"));

}  // namespace
