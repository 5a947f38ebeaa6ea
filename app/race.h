// `lapkor --challenge`: the play raced against a shared one on the desktop. The shared play runs
// beside it as a ghost, whose catcher the window shows as a faint outline until "d" hides it
// (and "d" again shows it). When either play ends, a box beside the window says where both
// stand; nothing else of the window changes.
#pragma once

#include <QMessageBox>
#include <cstdint>
#include <memory>
#include <optional>

#include "forms/drawing/shown_form.h"
#include "forms/form.h"
#include "logic/lapkor.h"
#include "replay/ghost.h"
#include "replay/race_result.h"
#include "replay/recording.h"

namespace app {

class Race final : public forms::WakeUps {
  public:
    // The character that hides and shows the ghost: one the rules do nothing with.
    static constexpr std::int16_t kGhostKey = 'd';

    // Starts the shared play now, beside `play`, whose start-up box has been closed.
    Race(replay::Recording shared, forms::Form& play, const logic::Lapkor& rules,
         const forms::Clock& clock);
    Race(const Race&) = delete;
    Race& operator=(const Race&) = delete;

    // The play's timers and the ghost's events.
    std::optional<forms::Millis> nextWakeUp() const override { return wakeUps_.nextWakeUp(); }
    void wakeUp() override;
    // A character typed: the ghost's key, or the play's through `played`.
    bool type(const forms::drawing::ShownForm& played, std::int16_t character);
    // The ghost's catcher while it is shown.
    std::optional<forms::drawing::Ghost> ghost() const;

  private:
    // Says the result once when the player's play ends and once when the shared one does.
    void tellEnds();

    forms::Form& play_;
    const logic::Lapkor& rules_;
    const forms::Clock& clock_;
    const forms::Millis start_;
    // What the shared play replays to, whatever its link claims.
    const replay::Standing sharedEnd_;
    replay::Ghost ghost_;
    replay::RaceWakeUps wakeUps_;
    bool ghostShown_ = true;
    bool toldPlayEnd_ = false;
    bool toldSharedEnd_ = false;
    std::unique_ptr<QMessageBox> result_;
};

}  // namespace app
