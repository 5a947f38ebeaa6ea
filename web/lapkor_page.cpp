// The game on the page: the scene, the rules and the web back end. The page's script starts the
// module once the font and the pictures are loaded; main raises Load, whose box opens, and
// returns, leaving the play to the browser's events. Every play is recorded in memory as it
// goes, for the page to save as a file or share as a link; a recording opened on the page, or
// the link the page was opened with or is sent to while open, is watched in the play's place,
// in the same window, and can be raced: a new play on its drops, its catcher beside the
// player's as a ghost.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "forms/day_random.h"
#include "forms/form.h"
#include "forms/scene.h"
#include "forms/web/browser_clock.h"
#include "forms/web/dialog_message_box.h"
#include "forms/web/page_window.h"
#include "logic/lapkor.h"
#include "replay/live_play.h"
#include "replay/play_draws.h"
#include "replay/play_link.h"
#include "replay/playback.h"
#include "replay/race.h"
#include "replay/recording.h"
#include "replay/scripted_play.h"
#include "replay/shared_link.h"
#include "web/challenges.h"
#include "web/memory_sink.h"
#include "web/recording_files.h"
#include "window/lapkor_design.h"

// In library_lapkor_page.js.
extern "C" {
void lapkor_check_touch_keys(const std::int16_t* keys, int count);
void lapkor_announce(const char* text);
void lapkor_show_panel(const char* score, const char* level, const char* share);
void lapkor_offer_new_play(int offered);
}

namespace {

// What the side panel and the banners tell a player who reads them.
struct Panel {
    std::string score;
    std::string level;
    std::string share;
    bool paused = false;
    bool lost = false;
    bool won = false;

    explicit Panel(const forms::Scene& scene)
        : score(scene[window::Label3].caption() + " " + scene[window::Label1].caption()),
          level(scene[window::Label4].caption() + " " + scene[window::Label5].caption()),
          share(scene[window::Label14].caption() + " " + scene[window::Label15].caption() + " " +
                scene[window::Label16].caption()),
          paused(scene[window::Label24].visible()),
          lost(scene[window::Label2].visible()),
          won(scene[window::Label13].visible()) {}

    // The play is over, lost or won.
    bool ended() const { return lost || won; }
};

// Says what changed on the panel since it was last read, and nothing while nothing did; a
// banner that goes away empties the region, so that the same banner shown again is said again.
// The page's read-out of the panel, for a window too small to read it in, follows it.
class PanelAnnouncer {
  public:
    explicit PanelAnnouncer(const forms::Scene& scene) : scene_(scene), last_(scene) {
        show(last_);
        lapkor_offer_new_play(last_.ended() ? 1 : 0);
    }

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
        if (now.ended() != last_.ended()) {
            lapkor_offer_new_play(now.ended() ? 1 : 0);
        }
        if (now.score != last_.score || now.level != last_.level || now.share != last_.share) {
            show(now);
        }
        last_ = now;
    }

  private:
    static void show(const Panel& panel) {
        lapkor_show_panel(panel.score.c_str(), panel.level.c_str(), panel.share.c_str());
    }

    const forms::Scene& scene_;
    Panel last_;
};

// The play, recorded by the same recorder as the desktop's `--record`. Its drops come from
// `shared`'s draws first where it races a shared play, and from the challenge of `day` where it
// is one; else from the clock.
struct Play {
    Play(const forms::web::BrowserClock& clock, std::function<void()> boxClosed,
         std::optional<replay::SharedPlay> shared = std::nullopt,
         std::optional<std::int64_t> dayOf = std::nullopt)
        : messageBox(std::move(boxClosed)),
          day(shared ? shared->day : dayOf),
          drawn(shared ? shared->recording.draws : std::vector<double>{}, day),
          // Memory does not fill up in a play's nine hours (some 24 MB), so no append fails.
          live(messageBox, drawn, clock, &recording, [](std::string_view) {}) {
        if (shared) {
            raced = std::move(shared->recording);
        }
    }

    forms::web::DialogMessageBox messageBox;
    const std::optional<std::int64_t> day;
    replay::PlayDraws drawn;
    page::MemorySink recording;
    replay::LivePlay live;
    std::optional<PanelAnnouncer> announcer;
    // Its box has been closed: the player is playing it.
    bool begun = false;
    // The shared play until the race starts, and then the race.
    std::optional<replay::Recording> raced;
    std::optional<replay::Race> race;
};

// A recording watched where the play was, its panel said as a play's is; `ended` runs when its
// last event has been raised.
struct Watch final : forms::WakeUps {
    Watch(replay::Recording recording, const forms::web::BrowserClock& clock,
          std::function<void()> ended)
        : playback(std::move(recording), play.watched(), clock),
          announcer(play.scene),
          ended_(std::move(ended)) {}

    std::optional<forms::Millis> nextWakeUp() const override { return playback.nextWakeUp(); }
    void wakeUp() override {
        playback.wakeUp();
        if (playback.finished()) {
            ended_();
        }
    }

    replay::ScriptedPlay play;
    replay::Playback playback;
    PanelAnnouncer announcer;

  private:
    std::function<void()> ended_;
};

struct Game {
    Game()
        : files({.save = [this] { return play ? std::string_view(play->recording.text()) : ""; },
                 .share = [this] { return shared(); },
                 .watch = [this](const std::string& text) { watch(text); },
                 .choosing = [this](bool choosing) { page.standStill(choosing); },
                 .follow = [this](const std::string& link) { follow(link); }}),
          challenges({.race = [this] { raceWatched(); },
                      .day = [this] { start(std::nullopt, forms::today()); }}) {}

    // A page opened with a link to a play watches it; a bad link is refused and the page plays
    // as if opened plainly.
    void open() {
        const std::string link = files.pageLink();
        auto shared = link.empty() ? std::nullopt : readLink(link);
        if (shared) {
            watchLinked(std::move(*shared));
        } else {
            start();
        }
    }

    // The open page sent to a link watches it as if opened with it, but a bad link is refused
    // and what is shown goes on. A play under way is left only if the player agrees, which
    // they are asked with the play standing still; one that is to be kept can be saved first.
    void follow(const std::string& link) {
        auto shared = readLink(link);
        if (!shared) {
            return;
        }
        if (play && play->begun) {
            page.standStill(true);
            const bool agreed = files.askToWatch();
            page.standStill(false);
            if (!agreed) {
                return;
            }
        }
        watchLinked(std::move(*shared));
    }

    // The play a link holds, a day's too; a bad one is refused, saying why.
    std::optional<replay::SharedPlay> readLink(const std::string& link) {
        auto read = replay::readSharedLink(window::kLapkor, link);
        if (const auto* error = std::get_if<replay::LinkError>(&read)) {
            files.refuseLink(*error);
            return std::nullopt;
        }
        if (const auto* error = std::get_if<replay::RecordingError>(&read)) {
            files.refuseLink(*error);
            return std::nullopt;
        }
        return std::get<replay::SharedPlay>(std::move(read));
    }

    // A linked play is watched, with the offer to race it.
    void watchLinked(replay::SharedPlay shared) {
        watch(std::move(shared));
        challenges.offerRace(true);
    }

    // A play of the player's own; on `shared`'s drops, racing it, where one is given, or on the
    // challenge of `day`.
    void start(std::optional<replay::SharedPlay> shared = std::nullopt,
               std::optional<std::int64_t> day = std::nullopt) {
        play.emplace(
            clock, [this] { begin(); }, std::move(shared), day);
        play->live.form().load();
        // What the start-up put on the panel is there before the play starts; only changes are
        // said.
        play->announcer.emplace(play->live.scene());
        page.show(forms::drawing::ShownForm::play(play->live.form(), logic::Lapkor::kCommandKeys),
                  [this] { play->announcer->changed(); });
        watching.reset();
        if (!play->messageBox.isOpen()) {
            begin();
        }
    }

    // The play starts once its box is closed, and its race with it; from then on it can be
    // saved.
    void begin() {
        play->begun = true;
        if (play->raced) {
            startRace();
        }
        page.start();
        files.offerSaving();
    }

    // The shared play starts beside the player's, which the window shows with its ghost.
    void startRace() {
        replay::Race& race = play->race.emplace(
            *std::move(play->raced), play->live.form(), play->live.rules(), clock,
            [this](const replay::RaceResult& result) { challenges.showResult(result); });
        play->raced.reset();
        forms::drawing::ShownForm shown(play->live.form(), race, [this, &race](std::int16_t key) {
            const bool taken = race.type(key);
            challenges.racing(race.ghostShown());
            return taken;
        });
        shown.showGhost([&race] { return race.ghost(); });
        page.show(std::move(shown), [this] { play->announcer->changed(); });
        challenges.racing(true);
    }

    // "Zahrát si stejnou hru": a new play on the drops of the one watched.
    void raceWatched() {
        if (watched) {
            start(std::move(watched));
            watched.reset();
        }
    }

    // The play so far as a link, and what it is, as the panel says it.
    page::RecordingFiles::Shared shared() const {
        if (!play) {
            return {};
        }
        const forms::Scene& scene = play->live.scene();
        auto link = replay::encodeLink(window::kLapkor, play->recording.text());
        // The page's own recording is always one; an empty link is shared as none.
        const auto* fragment = std::get_if<std::string>(&link);
        if (fragment && play->day) {
            return {replay::dayLink(*fragment, *play->day),
                    "Lapkor, výzva dne " + forms::dateOfDay(*play->day) + ": skóre " +
                        scene[window::Label1].caption() + ", level " +
                        scene[window::Label5].caption()};
        }
        return {fragment ? *fragment : std::string(),
                "Lapkor: skóre " + scene[window::Label1].caption() + ", level " +
                    scene[window::Label5].caption()};
    }

    // A bad file is refused and what is shown goes on; a good one takes its place.
    void watch(const std::string& text) {
        auto read = replay::readRecording(window::kLapkor, text);
        if (const auto* error = std::get_if<replay::RecordingError>(&read)) {
            files.refuse(*error);
            return;
        }
        watch(replay::SharedPlay{std::get<replay::Recording>(std::move(read)), std::nullopt});
        challenges.offerRace(false);
    }

    // Kept to be raced as well.
    void watch(replay::SharedPlay shared) {
        watched = shared;
        auto next = std::make_unique<Watch>(std::move(shared.recording), clock,
                                            [this] { files.showWatching(watching->playback); });
        Watch& shown = *next;
        page.show({shown.play.form, shown,
                   [this, &shown](std::int16_t character) {
                       const replay::WatchingKey key = shown.playback.typed(character);
                       if (key == replay::WatchingKey::Stop) {
                           files.stopWatching();
                       } else if (key == replay::WatchingKey::Taken) {
                           files.showWatching(shown.playback);
                       }
                       return key != replay::WatchingKey::Ignored;
                   }},
                  [&shown] { shown.announcer.changed(); });
        watching = std::move(next);
        play.reset();
        page.run();
        files.showWatching(watching->playback);
    }

    forms::web::BrowserClock clock;
    forms::web::PageWindow page{window::kLapkor, clock};
    page::RecordingFiles files;
    page::Challenges challenges;
    std::optional<Play> play;
    std::unique_ptr<Watch> watching;
    // The play watched, to race.
    std::optional<replay::SharedPlay> watched;
};

}  // namespace

int main() {
    lapkor_check_touch_keys(logic::Lapkor::kCommandKeys.data(),
                            static_cast<int>(logic::Lapkor::kCommandKeys.size()));
    // Lives as long as the page: the browser calls into it after main has returned.
    static Game game;
    game.open();
    return 0;
}
