// lapkor-replay's command line and the safety of the error lines that quote a script.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "forms/quoted.h"
#include "replay_tool/replay_program.h"
#include "replay_tool/script_run.h"

namespace {

namespace fs = std::filesystem;

// What one run in this process leaves behind; in the cases below the status is 0 for a run that
// answers and 2 for one that refuses.
struct Finished {
    int status;
    std::string out;
    std::string err;
};

// The arguments are views, so their strings must outlive the call; a temporary from path() lasts
// to the end of the calling expression, which is enough because the result holds its own strings.
// Without `input`, standard input is at its end from the start.
Finished runProgram(const std::vector<std::string_view>& arguments, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = replay_tool::runReplayProgram(arguments, in, out, err);
    return {status, out.str(), err.str()};
}

class ReplayCommandLine : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the folder's name, so tests of this fixture running at once
        // in separate processes do not write or remove each other's files.
        folder_ = fs::temp_directory_path() /
                  ("replay-command-line-" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
        // The unnamed stream closes at the end of its statement, so the script is complete on disk
        // before a test reads it.
        std::ofstream(folder_ / "play.txt") << "load\nkey 54\ndump\n";
        std::ofstream(folder_ / "-dash.txt") << "load\ndump\n";
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string path(const char* name) const { return (folder_ / name).string(); }

    fs::path folder_;
};

TEST_F(ReplayCommandLine, ReadsTheScriptNamedOrStandardInput) {
    const std::string fromStandardInput = "load\ndump\n";
    // Standard input holds a different script on purpose: it lacks the key, so reading it instead
    // of the named file would show in the catcher's place.
    const Finished named = runProgram({path("play.txt")}, fromStandardInput);
    EXPECT_EQ(named.status, 0);
    // The key moves the catcher by 80, from the 3120 that the script without it gives below to
    // 3200.
    EXPECT_NE(named.out.find(R"("catcher":{"left":3200,)"), std::string::npos) << named.out;

    for (const std::vector<std::string_view>& arguments :
         {std::vector<std::string_view>{}, {"-"}}) {
        const Finished run = runProgram(arguments, fromStandardInput);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find(R"("catcher":{"left":3120,)"), std::string::npos) << run.out;
    }
    const std::string dashed = path("-dash.txt");
    EXPECT_EQ(runProgram({"--", dashed}).status, 0);
}

TEST_F(ReplayCommandLine, AnswersOrRefusesInOneLine) {
    // Named strings, because the cases keep only views of them; a temporary would be gone before
    // the loop runs.
    const std::string missing = path("missing.txt"), folder = folder_.string();
    const struct {
        std::vector<std::string_view> arguments;
        int status;
        // An empty start matches any output, so it asks nothing of a case.
        std::string out;  // how standard output starts
        // Compared whole, so a second line or a lost newline fails the case.
        std::string err;  // all of standard error
    } cases[] = {
        {{"--help"}, 0, "Usage: lapkor-replay [SCRIPT]\n", ""},
        {{"-h", "--bogus"}, 0, "Usage: lapkor-replay [SCRIPT]\n", ""},
        {{"--version"}, 0, "lapkor-replay " LAPKOR_VERSION "\n", ""},
        {{"-v"}, 0, "lapkor-replay " LAPKOR_VERSION "\n", ""},
        {{"--bogus"},
         2,
         "",
         "lapkor-replay: unknown option '--bogus'. Try 'lapkor-replay --help'.\n"},
        {{"-x\x1b[2J"},
         2,
         "",
         "lapkor-replay: unknown option '-x\\x1b[2J'. Try 'lapkor-replay --help'.\n"},
        {{missing},
         2,
         "",
         "lapkor-replay: cannot read '" + missing + "': No such file or directory\n"},
        {{folder}, 2, "", "lapkor-replay: cannot read '" + folder + "': Is a directory\n"},
        {{"a.txt", "b.txt"}, 2, "", "lapkor-replay: one script at a time, not also 'b.txt'\n"},
    };
    for (const auto& c : cases) {
        const std::string what = ::testing::PrintToString(c.arguments);
        const Finished run = runProgram(c.arguments);
        EXPECT_EQ(run.status, c.status) << what;
        // substr stops at the end of a shorter output, so too little output is a mismatch and not
        // an exception.
        EXPECT_EQ(run.out.substr(0, c.out.size()), c.out) << what;
        EXPECT_EQ(run.err, c.err) << what;
    }
}

TEST(QuotedWord, ShowsEveryWordSafelyOnATerminal) {
    // Exactly as long as a word may be and still be shown whole; one more character brings the
    // dots, which stand after the closing quote. The limit counts characters, not bytes: 39
    // letters and a two-byte "č" are 41 bytes, yet only the "z" after them is cut.
    const std::string forty(40, 'a');
    const struct {
        // A std::string with its length given keeps the zero byte in "a\0b", where a plain literal
        // would end. Some literals are split after a \x escape because it would otherwise take in
        // the hex digits that follow, as in "\x9b" before "2J".
        std::string word;
        std::string shown;
    } cases[] = {
        {"jump", "'jump'"},
        {"", "''"},
        {"\x1b[31mred", "'\\x1b[31mred'"},
        {std::string("a\0b", 3), "'a\\x00b'"},
        {"\x7f\x01\x1f", "'\\x7f\\x01\\x1f'"},
        {"back\\slash", "'back\\\\slash'"},
        {"Ovládání", "'Ovládání'"},                      // well-formed UTF-8 stays as it is
        {"\xc3(", "'\\xc3('"},                           // a lead byte without its follower
        {"\xc0\xaf", "'\\xc0\\xaf'"},                    // an overlong "/"
        {"\xed\xa0\x80", "'\\xed\\xa0\\x80'"},           // a surrogate
        {"\xf4\x90\x80\x80", "'\\xf4\\x90\\x80\\x80'"},  // past U+10FFFF
        {"\xe2\x80", "'\\xe2\\x80'"},                    // cut off at the end
        {"\xc2\x9b"
         "2J",
         "'\\u{009b}2J'"},  // C1 control sequence introducer
        {"abc\xe2\x80\xae"
         "fed",
         "'abc\\u{202e}fed'"},  // right-to-left override
        // Spaces and marks a terminal shows as nothing or as a plain space.
        {"a\xc2\xa0"
         "b\xe2\x80\x8b"
         "c\xef\xbb\xbf"
         "d\xe3\x80\x80",
         "'a\\u{00a0}b\\u{200b}c\\u{feff}d\\u{3000}'"},
        {"\xf3\xa0\x80\x81tag\xe2\x81\xa0", "'\\u{e0001}tag\\u{2060}'"},
        // Letters written right to left, which a terminal would reorder the line around:
        // Hebrew, Arabic, an Arabic presentation form, Adlam.
        {"\xd7\x90\xd8\xa8\xef\xbb\xb7\xf0\x9e\xa4\x80", "'\\u{05d0}\\u{0628}\\u{fef7}\\u{1e900}'"},
        {"\xc2\xa1\xe2\x80\x90", "'\xc2\xa1\xe2\x80\x90'"},  // visible: shown as they are
        {forty, "'" + forty + "'"},
        {forty + "b", "'" + forty + "'..."},
        {std::string(200000, 'x'), "'" + std::string(40, 'x') + "'..."},
        {std::string(39, 'a') + "č" + "z", "'" + std::string(39, 'a') + "č'..."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(forms::quotedWord(c.word), c.shown) << ::testing::PrintToString(c.word);
    }
}

TEST(QuotedWord, ErrorLinesKeepTheirNumberAndReason) {
    std::istringstream in("load\nkey 5\x1b]0;title\x07\n" + std::string(200000, 'z') + "\n");
    std::ostringstream out, err;
    EXPECT_EQ(replay_tool::runScript(in, out, err), 2);
    EXPECT_EQ(err.str(), "line 2: character code '5\\x1b]0;title\\x07' is not a whole number\n");

    std::istringstream longLine(std::string(200000, 'z') + "\n");
    // Fresh streams, since `err` still holds the first message.
    std::ostringstream ignored, longError;
    EXPECT_EQ(replay_tool::runScript(longLine, ignored, longError), 2);
    // The cut falls inside the quoted word only, so the line number and the reason before it
    // survive a word of 200000 characters.
    EXPECT_EQ(longError.str(), "line 1: unknown command '" + std::string(40, 'z') + "'...\n");
}

}  // namespace
