// The game on the page: the scene, the rules and the web back end. The page's script starts the
// module once the font and the pictures are loaded; main raises Load, whose box opens, and
// returns, leaving the play to the browser's events.
#include <emscripten.h>

#include <optional>
#include <string>

#include "forms/clock_seeded_random.h"
#include "forms/form.h"
#include "forms/scene.h"
#include "forms/web/browser_clock.h"
#include "forms/web/dialog_message_box.h"
#include "forms/web/page_window.h"
#include "logic/lapkor.h"
#include "window/lapkor_design.h"

// clang-format off
// The page's live region says the text politely, for those who do not see the canvas; once the
// play has ended, the page offers a new one beside the window.
EM_JS(void, lapkor_announce, (const char* text), {
    Module["page"]["announcement"].textContent = UTF8ToString(text);
});
EM_JS(void, lapkor_offer_new_play, (int offered), {
    Module["page"]["newPlay"].hidden = !offered;
});
// clang-format on

namespace {

// What the side panel and the banners tell a player who reads them.
struct Panel {
    std::string score;
    std::string level;
    bool paused = false;
    bool lost = false;
    bool won = false;

    explicit Panel(const forms::Scene& scene)
        : score(scene[window::Label3].caption() + " " + scene[window::Label1].caption()),
          level(scene[window::Label4].caption() + " " + scene[window::Label5].caption()),
          paused(scene[window::Label24].visible()),
          lost(scene[window::Label2].visible()),
          won(scene[window::Label13].visible()) {}
};

// Says what changed on the panel since it was last read, and nothing while nothing did; a
// banner that goes away empties the region, so that the same banner shown again is said again.
class PanelAnnouncer {
  public:
    explicit PanelAnnouncer(const forms::Scene& scene) : scene_(scene), last_(scene) {}

    void changed() {
        const Panel now(scene_);
        std::string text;
        const auto say = [&text](bool changed, const std::string& what) {
            if (changed) {
                text += (text.empty() ? "" : ", ") + what;
            }
        };
        say(now.score != last_.score, now.score);
        say(now.level != last_.level, now.level);
        say(now.paused && !last_.paused, scene_[window::Label24].caption());
        say(now.lost && !last_.lost, scene_[window::Label2].caption());
        say(now.won && !last_.won, scene_[window::Label13].caption());
        const bool bannerGone =
            (last_.paused && !now.paused) || (last_.lost && !now.lost) || (last_.won && !now.won);
        if (!text.empty() || bannerGone) {
            lapkor_announce(text.c_str());
        }
        lapkor_offer_new_play(now.lost || now.won ? 1 : 0);
        last_ = now;
    }

  private:
    const forms::Scene& scene_;
    Panel last_;
};

struct Game {
    forms::web::BrowserClock clock;
    std::optional<forms::web::PageWindow> page;
    forms::web::DialogMessageBox messageBox{[this] { page->start(); }};
    forms::ClockSeededRandom random;
    forms::Scene scene{window::kLapkor};
    logic::Lapkor rules{scene, {messageBox, random}};
    forms::Form form{scene, rules, clock};
    std::optional<PanelAnnouncer> announcer;
};

}  // namespace

int main() {
    // Lives as long as the page: the browser calls into it after main has returned.
    static Game game;
    game.form.load();
    // What the start-up put on the panel is there before the play starts; only changes are said.
    game.announcer.emplace(game.scene);
    game.page.emplace(game.form, game.clock, logic::Lapkor::kCommandKeys,
                      [] { game.announcer->changed(); });
    if (!game.messageBox.isOpen()) {
        game.page->start();
    }
    return 0;
}
