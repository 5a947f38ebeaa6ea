// What a screen reader is told as the play goes: each change of a line of the panel once, each
// banner as it comes and goes, and nothing while the reader sees nothing change.
#include "forms/read_out.h"

#include <functional>
#include <string>
#include <vector>

#include "play_fixture.h"

namespace rules_test {
namespace {

class ReadOutTest : public PlayTest {
  protected:
    // What the reader is told now, as "line N" and "alert N shown" or "hidden".
    std::vector<std::string> told() {
        std::vector<std::string> said;
        reader.tell(
            [&](std::size_t line) { said.push_back("line " + std::to_string(line)); },
            [&](std::size_t alert, bool shown) {
                said.push_back("alert " + std::to_string(alert) + (shown ? " shown" : " hidden"));
            });
        return said;
    }

    forms::ToldReadOut reader{play.scene};
};

TEST_F(ReadOutTest, TellsEachChangeOnceAndNothingElse) {
    const struct {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> told;
    } steps[] = {
        {"drops made and falling", [this] { spawnAt(600), step(20); }, {}},
        {"the score rewritten as it was", [this] { scene()[Label1].setCaption("0"); }, {}},
        {"a new score", [this] { scene()[Label1].setCaption("1"); }, {"line 0"}},
        {"the level and the share at once",
         [this] {
             scene()[Label5].setCaption("2");
             scene()[Label15].setCaption("20");
         },
         {"line 1", "line 2"}},
        {"the pause", [this] { key('p'); }, {"alert 0 shown"}},
        {"paused, a key that does nothing", [this] { key('4'); }, {}},
        {"the resume", [this] { key('o'); }, {"alert 0 hidden"}},
        {"the win", [this] { scene()[Label13].setVisible(true); }, {"alert 1 shown"}},
    };
    EXPECT_TRUE(told().empty()) << "the reader was told the scene as it was made";
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(told(), step.told) << step.what;
        EXPECT_TRUE(told().empty()) << step.what << ": told once";
    }
}

TEST_F(ReadOutTest, ALineIsItsLabelsSideBySide) {
    const auto& lines = scene().design().readOut.lines;
    ASSERT_EQ(lines.size(), 3u);
    scene()[Label1].setCaption("-1");
    EXPECT_EQ(forms::readOutLine(scene(), lines[0]), "skóre : -1");
    EXPECT_EQ(forms::readOutLine(scene(), lines[1]), "level : 1");
    EXPECT_EQ(forms::readOutLine(scene(), lines[2]), "odkryl jsi : 0 % obrázku");
}

}  // namespace
}  // namespace rules_test
