// The window of a form on the page: draws the scene on the canvas, turns typed characters and
// the touch buttons into KeyPress events and runs the timers; or, watching a recording, shows
// its scene and hands what is typed to the watching. Nothing happens until the start-up's box
// is closed: no tick, no key, and the first frame is drawn then.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "forms/drawing/scene_damage.h"
#include "forms/form.h"
#include "forms/web/canvas_target.h"
#include "forms/web/timer_driver.h"

namespace forms::web {

class PageWindow {
  public:
    // The form has raised Load already. `commandKeys` are the characters the rules act on: the
    // browser keeps its own use of every other key. `ratio` is the canvas's device pixels to a
    // CSS pixel.
    PageWindow(Form& form, std::span<const std::int16_t> commandKeys, double ratio);
    // Where the characters typed on the page go; true keeps the browser from acting on one.
    using Typed = std::function<bool(std::int16_t character)>;
    // Shows `form`'s scene, sleeps for `wakeUps`, hands every typed character (Escape as 27) to
    // `typed` and calls `afterWakeUp` after each wake-up.
    PageWindow(Form& form, WakeUps& wakeUps, Typed typed, std::function<void()> afterWakeUp,
               double ratio);
    ~PageWindow();
    PageWindow(const PageWindow&) = delete;
    PageWindow& operator=(const PageWindow&) = delete;

    // The play starts: the timers' periods from now, as after a modal box, then the first frame.
    void start();
    // The first frame, and the wake-ups from now on.
    void show();

  private:
    // Whether the page should keep the browser from acting on the character too.
    static int typed(void* window, int character);
    // Draws again what the event changed, and follows any change of the timers.
    void afterEvent();
    // Draws `region` (logical pixels), or everything when it is empty.
    void draw(const drawing::Region& region);

    Form& form_;
    Typed typed_;
    std::function<void()> afterWakeUp_;
    double ratio_;
    drawing::Size area_;  // the client area, in logical pixels
    CanvasTarget canvas_;
    drawing::SceneDamage damage_;
    TimerDriver timers_;
    bool started_ = false;
};

}  // namespace forms::web
