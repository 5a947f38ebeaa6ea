// A play as a link: every recording comes back from its link with the very events, draws and
// times (golden plays, plays recorded here, values no generator makes), plays of half a minute
// and of three minutes make links short enough to paste, and a link cut, changed, of another
// form or claiming more than its length holds is refused before anything is allocated for it.
// A link is taken as a paste leaves it, from an argument, a file or standard input, and the
// links frozen in tests/replay/links open to their very text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "recorded_play.h"
#include "replay/play_link.h"
#include "replay/recording.h"
#include "replay_tool/replay_program.h"
#include "window/lapkor_design.h"

namespace {

using replay::decodeLink;
using replay::encodeLink;
using replay::LinkError;
using replay::Recording;

// Turns recordings into links and back and checks that the play survives, then checks that bad
// links are refused for the right reason. The helpers read, link and decoded unwrap the library's
// results; an error becomes a test failure and an empty value, so the test runs on to its
// comparisons. Plays come from the golden folder, from a text of awkward values, or from
// recordedPlay, which drives a real form and returns what its recorder wrote. The last tests pass
// links to the replay tool and check which arguments count as links.
Recording read(std::string_view text) {
    auto read = replay::readRecording(window::kLapkor, text);
    if (const auto* error = std::get_if<replay::RecordingError>(&read)) {
        ADD_FAILURE() << error->message();
        return {};
    }
    return std::get<Recording>(std::move(read));
}

std::string link(std::string_view text) {
    auto encoded = encodeLink(window::kLapkor, text);
    if (const auto* error = std::get_if<replay::RecordingError>(&encoded)) {
        ADD_FAILURE() << error->message();
        return {};
    }
    return std::get<std::string>(encoded);
}

std::string decoded(std::string_view fragment) {
    auto text = decodeLink(window::kLapkor, fragment);
    if (const auto* error = std::get_if<LinkError>(&text)) {
        ADD_FAILURE() << error->problem;
        return {};
    }
    return std::get<std::string>(text);
}

// The same events, draws (to the bit) and times.
void expectSamePlay(const Recording& a, const Recording& b) {
    // Must stop here on a difference, since the loop indexes both lists by the first one's size.
    // The assertion leaves only this function, and the calling test goes on.
    ASSERT_EQ(a.events.size(), b.events.size());
    for (std::size_t i = 0; i < a.events.size(); ++i) {
        EXPECT_EQ(a.events[i].event.index(), b.events[i].event.index()) << "event " << i;
        if (const auto* key = std::get_if<replay::script::Key>(&a.events[i].event)) {
            // If the kinds differ, std::get throws, which also ends the test as failed; the index
            // check above has by then named the event.
            EXPECT_EQ(key->code, std::get<replay::script::Key>(b.events[i].event).code);
        }
        if (const auto* tick = std::get_if<replay::script::Tick>(&a.events[i].event)) {
            EXPECT_EQ(tick->timer.row, std::get<replay::script::Tick>(b.events[i].event).timer.row);
        }
        // The draws are one list for the whole play. Equal ends at each event show that the draws
        // are also shared out among the events in the same way.
        EXPECT_EQ(a.events[i].drawsEnd, b.events[i].drawsEnd) << "event " << i;
        EXPECT_EQ(a.events[i].time, b.events[i].time) << "event " << i;
    }
    ASSERT_EQ(a.draws.size(), b.draws.size());
    for (std::size_t i = 0; i < a.draws.size(); ++i) {
        // Compares the bytes, because == would take 0.0 and -0.0 for the same draw.
        EXPECT_EQ(std::memcmp(&a.draws[i], &b.draws[i], sizeof(double)), 0) << "draw " << i;
    }
}

TEST(PlayLink, GoldenPlaysThatAreRecordingsComeBackWhole) {
    int recordings = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PLAYS_DIR)) {
        if (entry.path().extension() != ".replay") {
            continue;
        }
        // Binary mode hands the reader the file's own bytes, with no change of line ends on the
        // way.
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        if (std::holds_alternative<replay::RecordingError>(
                replay::readRecording(window::kLapkor, text.view()))) {
            continue;  // a scenario with `seed` or `advance`, not a recording
        }
        ++recordings;
        SCOPED_TRACE(entry.path().filename().string());
        // Compares the plays and not their texts, since a golden file need not be worded the way
        // decodeLink writes a recording.
        expectSamePlay(read(text.view()), read(decoded(link(text.view()))));
    }
    // Without this the test would pass on a folder where each script had been skipped.
    EXPECT_GT(recordings, 0);
}

TEST(PlayLink, ValuesNoGeneratorMakesComeBackWhole) {
    // Draws off the grid of 2^-53, the smallest and the largest on it, an event without its
    // time, a clock going back, negative and extreme key codes, timers out of their rhythm.
    const std::string text =
        "# 5 ms\nrandom 0.1\nrandom 0\nload\n"
        "random 0.99999999999999988898\nrandom 0.00000000000000011102230246251565\n"
        "random 0.000000000000000000000000000000000000001\ntimer1\n"
        "# 3 ms\nkey -32768\n# 1099511627776 ms\nkey 32767\n# 1000 ms\ntimer2\n"
        "# 1130 ms\ntimer2\n# 1260 ms\ntimer2\n# 1390 ms\nrandom 0.5\ntimer2\n# 1391 ms\n"
        "timer2\n# 0 ms\ntimer1\n";
    expectSamePlay(read(text), read(decoded(link(text))));
}

// A play of `seconds` recorded here, its catcher sent left and right every 700 ms, with a pause.
std::string recordedPlay(int seconds) {
    replay_test::RecordedPlay play;
    play.form.load();
    for (forms::Millis t = 0; t < seconds * 1000; t += 10) {
        // The clock moves before the key is pressed, so the first key, at t = 0, is recorded 10 ms
        // after the load.
        play.advance(10);
        if (t % 700 == 0) {
            // Five keys make a round of 3.5 s: '4' at 0 and 700 ms, '6' at 1400, 2100 and 2800 ms,
            // then '4' again at 3500 ms.
            play.key((t / 700) % 5 < 2 ? '4' : '6');
        }
        // Neither 20000 nor 24000 is a multiple of 700, so no catcher key shares the step with 'p'
        // or 'o'. The catcher keys go on during the pause, and plays of 20 s or less have none.
        if (t == 20'000) {
            play.key('p');
        } else if (t == 24'000) {
            play.key('o');
        }
    }
    return play.sink.text;
}

TEST(PlayLink, RecordedPlaysComeBackAsTheRecorderWroteThem) {
    struct Case {
        int seconds;
        std::size_t longest;
    };
    for (const Case c : {Case{30, 1'000}, Case{180, 4'000}}) {
        const std::string text = recordedPlay(c.seconds);
        const std::string fragment = link(text);
        std::cout << c.seconds << " s: " << text.size() << " bytes, link of " << fragment.size()
                  << " characters\n";
        EXPECT_EQ(decoded(fragment), text);
        EXPECT_LT(fragment.size(), c.longest) << c.seconds << " s";
        // A whole link, or the fragment with its '#', reads the same, as pasted.
        for (const std::string& spelled :
             {"https://lapkor.example/hra/?x=1#" + fragment, "HTTPS://lapkor.example/#" + fragment,
              "lapkor.example/hra/#" + fragment, " #" + fragment, "\t#" + fragment + "\r\n"}) {
            EXPECT_EQ(decoded(spelled), text) << spelled.substr(0, 40);
        }
    }
}

TEST(PlayLink, BadLinksAreRefused) {
    const std::string good = link(recordedPlay(10));
    std::string changed = good;
    changed[good.size() / 2] = changed[good.size() / 2] == 'A' ? 'B' : 'A';
    // 2^40 bytes claimed, and nothing else.
    const std::string bomb = replay::linkOfRecords(std::size_t{1} << 40, {}, {});
    // The form is fixed: a link shared once opens in every later build.
    EXPECT_EQ(bomb, "L1.gICAgIAgAAAAAAAAAMEeUvI");
    const auto forged = [](std::size_t length, std::vector<std::uint8_t> records,
                           std::vector<std::uint8_t> draws = {}) {
        return replay::linkOfRecords(length, records, draws);
    };
    struct Case {
        std::string name;
        std::string link;
        LinkError::Kind kind;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"cut", good.substr(0, good.size() - 7), LinkError::Kind::Damaged, "checksum"},
        {"a character changed", changed, LinkError::Kind::Damaged, "checksum"},
        {"not base64", good.substr(0, 10) + "*" + good.substr(11), LinkError::Kind::Damaged,
         "base64"},
        {"a later form", "L2." + good.substr(3), LinkError::Kind::Newer, "later form"},
        {"another page's fragment", "#top", LinkError::Kind::Foreign, "'L1.'"},
        {"a page without a fragment", "https://lapkor.example/", LinkError::Kind::Foreign,
         "no '#'"},
        {"a bomb", bomb, LinkError::Kind::TooLong, "1099511627776 bytes"},
        // `load` with no time: five bytes of text.
        {"more than it claims", forged(4, {3, 0}), LinkError::Kind::Damaged, "longer"},
        {"less than it claims", forged(100, {3, 0}), LinkError::Kind::Damaged, "shorter"},
        {"a tick of no timer", forged(100, {3, 0, 9 << 3, 1}), LinkError::Kind::Damaged, "ticks"},
        {"draws it does not hold", forged(100, {1 << 3 | 3, 0}), LinkError::Kind::Damaged, "draws"},
        {"draws of no event", forged(5, {3, 0}, {0, 0, 0, 0, 0, 0, 0}), LinkError::Kind::Damaged,
         "draws of no event"},
        {"a draw that is none", forged(100, {1 << 3 | 3, 0}, {0xFF, 0, 0, 0, 0, 0, 0}),
         LinkError::Kind::Damaged, "not one"},
        {"an event of no kind", forged(100, {7}), LinkError::Kind::Damaged, "no kind"},
        // Just under 128 MiB claimed in 35 characters, and a run of 2^40 ticks.
        {"more text than its length holds", "#L1.____PwkAAAL__OPv2HRSU5wAADnIZ9k",
         LinkError::Kind::Damaged, "more than a link of its length holds"},
        // Runs of ticks of a timer whose times go back below 0, and one past 2^40 ms.
        {"a run of ticks before the start", "#L1.awwAAAMA_QDJAQIEw1103SmAAE1J4QY",
         LinkError::Kind::Damaged, "time is out of range"},
        {"a run of ticks past the latest time", "#L1.ngEQAAADAP0AyQECAxwqZp_ygMgy7gAAPpR-nA",
         LinkError::Kind::Damaged, "time is out of range"},
    };
    for (const Case& c : cases) {
        const auto result = decodeLink(window::kLapkor, c.link);
        const auto* error = std::get_if<LinkError>(&result);
        ASSERT_NE(error, nullptr) << c.name;
        EXPECT_EQ(error->kind, c.kind) << c.name << ": " << error->problem;
        EXPECT_NE(error->problem.find(c.problem), std::string::npos)
            << c.name << ": " << error->problem;
        EXPECT_EQ(error->problem.find('\n'), std::string::npos) << c.name;
    }
}

struct Finished {
    int status;
    std::string out;
    std::string err;
};

Finished replayTool(const std::vector<std::string_view>& arguments, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = replay_tool::runReplayProgram(arguments, in, out, err);
    return {status, out.str(), err.str()};
}

TEST(PlayLink, TheReplayToolDumpsTheEndOfALinksPlay) {
    const std::string text = recordedPlay(15);
    const Finished script = replayTool({}, text + "dump\n");
    ASSERT_EQ(script.status, 0) << script.err;
    const std::string fragment = link(text);
    for (const std::string& given : {"https://lapkor.example/#" + fragment, "#" + fragment}) {
        const Finished linked = replayTool({"--link", given}, "");
        EXPECT_EQ(linked.status, 0) << linked.err;
        EXPECT_EQ(linked.out, script.out);
        EXPECT_EQ(linked.err, "");
    }
    EXPECT_EQ(replayTool({"--link=#" + fragment}, "").out, script.out);
    // A link in a file, or on standard input, as a paste leaves it.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("play_link_test_" + std::to_string(::getpid()));
    std::ofstream(file) << "  https://lapkor.example/#" << fragment << "\n";
    EXPECT_EQ(replayTool({"--link", file.string()}, "").out, script.out);
    EXPECT_EQ(replayTool({"--link", "-"}, fragment + "\n").out, script.out);
    std::ofstream(file) << "#" << fragment << "\n# 0 ms\n";
    const Finished twoWords = replayTool({"--link", file.string()}, "");
    std::filesystem::remove(file);

    std::string cut = "#";
    cut.append(fragment, 0, fragment.size() - 3);
    const struct {
        std::vector<std::string_view> arguments;
        std::string err;
    } refused[] = {
        {{"--link", cut},
         "lapkor-replay: link: the link is cut short or changed: its checksum is wrong\n"},
        {{"--link", "#L7.AAAA"},
         "lapkor-replay: link: the link is of a later form (L7) than this Lapkor reads (L1)\n"},
        {{"--link"}, "lapkor-replay: --link needs a link. Try 'lapkor-replay --help'.\n"},
        {{"--link", "#" + fragment, "play.txt"}, "lapkor-replay: a link or a script, not both\n"},
        {{"--link", "no/such.link"},
         "lapkor-replay: cannot read 'no/such.link': No such file or directory\n"},
        {{"--link", "-"},
         "lapkor-replay: link: the link holds no play: it does not start with "
         "'L1.'\n"},
        // A race's link is read as --link's is.
        {{"--challenge", "no/such.link", "play.txt"},
         "lapkor-replay: cannot read 'no/such.link': No such file or directory\n"},
        {{"--challenge", "-", "play.txt"},
         "lapkor-replay: link: the link holds no play: it does not start with "
         "'L1.'\n"},
        {{"--challenge", "-"},
         "lapkor-replay: the challenge's link or the script on standard input, not both\n"},
    };
    for (const auto& c : refused) {
        const Finished run = replayTool(c.arguments, "");
        EXPECT_EQ(run.status, 2) << c.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
    }
    EXPECT_EQ(twoWords.status, 2);
    EXPECT_NE(twoWords.err.find("holds more than a link"), std::string::npos) << twoWords.err;
}

TEST(PlayLink, ArgumentsAndFilesThatAreLinks) {
    struct Case {
        std::string_view text;
        bool argument;  // a link given as an argument, not a file's name
        bool file;      // a file's text that is a link, not a recording
    };
    const Case cases[] = {
        {"http://x/#L1.A", true, true},
        {"HTTPS://X/#L1.A", true, true},
        {"Https://x/", true, true},
        {"#L1.A", true, true},
        {" #L1.A\r\n", true, true},
        {"example.org/lapkor/#L1.A", true, true},
        {"localhost:8000/#L1.A", true, true},
        {"L1.A", false, true},
        {"L1.A\n", false, true},
        {"play.txt", false, false},
        {"./#L1.A", false, false},
        {"plays/#L1.A", false, false},
        {"/tmp/#L1.A", false, false},
        {"-", false, false},
        {"", false, false},
        {"load\n", false, false},
        {"# 0 ms\nload\n", true, false},
        {"#L1.A\n# 0 ms\n", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(replay::isLink(c.text), c.argument) << c.text;
        EXPECT_EQ(replay::isLinkText(c.text), c.file) << c.text;
    }
}

std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The links of the golden plays as this form first made them: each must open in every later
// build to the very text, and the encoder must still make it.
TEST(PlayLink, FrozenLinksOpenToTheirText) {
    int links = 0;
    for (const auto& entry : std::filesystem::directory_iterator(LINKS_DIR)) {
        std::filesystem::path text = entry.path();
        if (entry.path().extension() != ".link" ||
            !std::filesystem::exists(text.replace_extension(".txt"))) {
            continue;
        }
        ++links;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string linked = contentsOf(entry.path());
        const std::string expected = contentsOf(text);
        EXPECT_EQ(decoded(linked), expected);
        EXPECT_EQ(linked.substr(0, 1), "#");
        EXPECT_EQ(linked.substr(1), link(expected) + '\n');
    }
    EXPECT_GE(links, 2);
}

}  // namespace
