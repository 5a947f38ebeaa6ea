// The game on the page: the scene, the rules and the web back end. The page's script starts the
// module once the font and the pictures are loaded; main raises Load, whose box opens, and
// returns, leaving the play to the browser's events. Every play is recorded in memory as it
// goes, for the page to save as a file; a recording opened on the page is watched in the play's
// place, on the same canvas.
#include <emscripten.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "forms/clock_seeded_random.h"
#include "forms/form.h"
#include "forms/playback.h"
#include "forms/recorder.h"
#include "forms/scene.h"
#include "forms/script/recording.h"
#include "forms/web/browser_clock.h"
#include "forms/web/dialog_message_box.h"
#include "forms/web/page_recording.h"
#include "forms/web/page_window.h"
#include "forms/web/recording_files.h"
#include "headless/headless_play.h"
#include "logic/lapkor.h"
#include "window/lapkor_design.h"

// The device pixel ratio the page's script gave the canvas's backing store.
EM_JS(double, pixelRatio, (), { return Module["pixelRatio"] || 1; });

namespace {

// The play, recorded by the same recorder as the desktop's `--record`.
struct Play {
    explicit Play(const forms::web::BrowserClock& clock, forms::web::RecordingFiles& files)
        : messageBox([this, &files] {
              page->start();
              files.offerSaving();
          }),
          form(scene, recorder, clock) {}

    std::optional<forms::web::PageWindow> page;
    forms::web::DialogMessageBox messageBox;
    forms::ClockSeededRandom random;
    forms::RecordingRandom recordingRandom{random};
    forms::Scene scene{window::kLapkor};
    logic::Lapkor rules{scene, {messageBox, recordingRandom}};
    forms::web::PageRecording recording;
    // Memory does not fill up in a play's nine hours (some 40 MB).
    forms::Recorder recorder{rules, recordingRandom, scene, recording, [](std::string_view) {}};
    forms::Form form;
};

// A recording watched where the play was; the page's keys go to the watching.
struct Watch {
    Watch(forms::Recording recording, const forms::web::BrowserClock& clock,
          forms::web::RecordingFiles& files)
        : playback(std::move(recording), {play.form, play.random, play.clock}, clock),
          page(
              play.form, playback,
              [this, &files](std::int16_t character) {
                  const forms::WatchingKey key = playback.typed(character);
                  if (key == forms::WatchingKey::Stop) {
                      files.stopWatching();
                  } else if (key == forms::WatchingKey::Taken) {
                      files.showWatching(playback);
                  }
                  return key != forms::WatchingKey::Ignored;
              },
              [this, &files] {
                  if (playback.finished()) {
                      files.showWatching(playback);
                  }
              },
              pixelRatio()) {
        page.show();
        files.showWatching(playback);
    }

    headless::HeadlessPlay play;
    forms::Playback playback;
    forms::web::PageWindow page;
};

struct Game {
    Game()
        : files({.save = [this] { return play ? std::string_view(play->recording.text()) : ""; },
                 .watch = [this](const std::string& text) { watch(text); }}) {}

    void start() {
        play.emplace(clock, files);
        play->form.load();
        play->page.emplace(play->form, logic::Lapkor::kCommandKeys, pixelRatio());
        if (!play->messageBox.isOpen()) {
            play->page->start();
            files.offerSaving();
        }
    }

    // A bad file is refused and what is shown goes on; a good one replaces it.
    void watch(const std::string& text) {
        auto read = forms::readRecording(window::kLapkor, text);
        if (const auto* error = std::get_if<forms::RecordingError>(&read)) {
            files.refuse(*error);
            return;
        }
        watching.reset();
        play.reset();
        watching.emplace(std::get<forms::Recording>(std::move(read)), clock, files);
    }

    forms::web::BrowserClock clock;
    forms::web::RecordingFiles files;
    std::optional<Play> play;
    std::optional<Watch> watching;
};

}  // namespace

int main() {
    // Lives as long as the page: the browser calls into it after main has returned.
    static Game game;
    game.start();
    return 0;
}
