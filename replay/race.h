// A play raced against a shared one, put together once for both front ends. The shared play runs
// beside it as a ghost, whose catcher the window shows until the ghost's key hides it (and shows
// it again); when either play ends, `told` hears where both stand, once for each end.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "forms/drawing/shown_form.h"
#include "forms/form.h"
#include "logic/lapkor.h"
#include "replay/ghost.h"
#include "replay/race_result.h"
#include "replay/recording.h"

namespace replay {

class Race final : public forms::WakeUps {
  public:
    // The character that hides and shows the ghost: one the rules do nothing with.
    static constexpr std::int16_t kGhostKey = 'd';
    using Told = std::function<void(const RaceResult& result)>;

    // Starts the shared play now, beside `play`, whose start-up box has been closed.
    Race(Recording shared, forms::Form& play, const logic::Lapkor& rules, const forms::Clock& clock,
         Told told);
    Race(const Race&) = delete;
    Race& operator=(const Race&) = delete;

    // The play's timers and the ghost's events.
    std::optional<forms::Millis> nextWakeUp() const override { return wakeUps_.nextWakeUp(); }
    void wakeUp() override;
    // A character typed: the ghost's key, or the play's; true when it was taken.
    bool type(std::int16_t character);
    // The ghost's catcher while it is shown.
    std::optional<forms::drawing::Ghost> ghost() const;
    bool ghostShown() const { return ghostShown_; }

  private:
    void tellEnds();

    forms::Form& play_;
    const logic::Lapkor& rules_;
    // The play's own way with keys.
    const forms::drawing::ShownForm played_;
    const forms::Clock& clock_;
    const forms::Millis start_;
    // What the shared play replays to, whatever is claimed of it.
    const Standing sharedEnd_;
    Ghost ghost_;
    RaceWakeUps wakeUps_;
    Told told_;
    bool ghostShown_ = true;
    bool toldPlayEnd_ = false;
    bool toldSharedEnd_ = false;
};

}  // namespace replay
