// Whole plays kept as small scripts, each with the dumps it must print.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "replay_tool/script_run.h"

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
    EXPECT_EQ(replay_tool::runScript(in, out, err), 0) << err.str();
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

// Every script in the folder is a play; the WebAssembly replay is checked on the same ones.
std::vector<std::string> plays() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(PLAYS_DIR)) {
        if (entry.path().extension() == ".replay") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Plays, Play, ::testing::ValuesIn(plays()),
                         [](const auto& play) { return play.param; });

}  // namespace
