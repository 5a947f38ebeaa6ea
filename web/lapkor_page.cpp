// The game on the page: the scene, the rules and the web back end. The page's script starts the
// module once the font and the pictures are loaded; main raises Load, whose box opens, and
// returns, leaving the play to the browser's events.
#include <emscripten.h>

#include <optional>

#include "forms/clock_seeded_random.h"
#include "forms/form.h"
#include "forms/scene.h"
#include "forms/web/browser_clock.h"
#include "forms/web/dialog_message_box.h"
#include "forms/web/page_window.h"
#include "logic/lapkor.h"
#include "window/lapkor_design.h"

// The device pixel ratio the page's script gave the canvas's backing store.
EM_JS(double, pixelRatio, (), { return Module["pixelRatio"] || 1; });

namespace {

struct Game {
    forms::web::BrowserClock clock;
    std::optional<forms::web::PageWindow> page;
    forms::web::DialogMessageBox messageBox{[this] { page->start(); }};
    forms::ClockSeededRandom random;
    forms::Scene scene{window::kLapkor};
    logic::Lapkor rules{scene, {messageBox, random}};
    forms::Form form{scene, rules, clock};
};

}  // namespace

int main() {
    // Lives as long as the page: the browser calls into it after main has returned.
    static Game game;
    game.form.load();
    game.page.emplace(game.form, logic::Lapkor::kCommandKeys, pixelRatio());
    if (!game.messageBox.isOpen()) {
        game.page->start();
    }
    return 0;
}
