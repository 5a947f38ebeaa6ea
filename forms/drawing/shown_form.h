// What a window shows and runs: a form's scene, what it sleeps for, and where the characters
// typed go. The play shows its own form, its keys going to its rules; a recording being watched
// shows the form of its watched play, its keys going to the watching. Both windows, the
// desktop's and the page's, take one of these, and after every event ask it what to draw again.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>

#include "forms/drawing/geometry.h"
#include "forms/drawing/scene_damage.h"
#include "forms/drawing/scene_drawing.h"
#include "forms/form.h"

namespace forms::drawing {

class ShownForm {
  public:
    // Where a typed character goes; true when it was taken, so that the page keeps the browser
    // from acting on it too.
    using Typed = std::function<bool(std::int16_t character)>;
    // Where another play's catcher is to be shown now, if anywhere.
    using GhostSource = std::function<std::optional<Ghost>()>;

    // `form`'s scene, waking for `wakeUps`, every typed character handed to `typed`.
    ShownForm(Form& form, WakeUps& wakeUps, Typed typed);
    // The play of `form`: its timers wake it, its keys go to its rules, and `commandKeys`, the
    // characters the rules act on, are taken.
    static ShownForm play(Form& form, std::span<const std::int16_t> commandKeys);

    Form& form() const { return form_; }
    WakeUps& wakeUps() const { return wakeUps_; }
    bool type(std::int16_t character) const { return typed_(character); }

    // Shows the catcher of `ghost` over the field from the next damage on; a window shows none
    // unless it is given one.
    void showGhost(GhostSource ghost) { ghost_ = std::move(ghost); }
    std::optional<Ghost> ghost() const { return ghost_ ? ghost_() : std::nullopt; }

    // The scene is drawn whole now: later damage is taken from what it shows.
    void drawnWhole(Size area);
    // After an event: the region (logical pixels) to draw again, or none when the scene did
    // not change.
    std::optional<Region> takeDamage(Size area);

  private:
    Form& form_;
    WakeUps& wakeUps_;
    Typed typed_;
    SceneDamage damage_;
    GhostSource ghost_;
    std::optional<Ghost> ghostDrawn_;
};

}  // namespace forms::drawing
