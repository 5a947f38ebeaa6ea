// The window of a form on the page: draws the scene on the canvas, turns typed characters and
// the touch buttons into KeyPress events and runs the timers. Nothing happens until the
// start-up's box is closed: no tick, no key, and the first frame is drawn then.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "forms/drawing/scene_damage.h"
#include "forms/form.h"
#include "forms/web/browser_clock.h"
#include "forms/web/canvas_target.h"
#include "forms/web/timer_driver.h"

namespace forms::web {

class PageWindow {
  public:
    // The form has raised Load already, on `clock`. `commandKeys` are the characters the rules
    // act on: the browser keeps its own use of every other key. `changed` runs after every
    // event of the play that changed the scene, once it is drawn.
    PageWindow(Form& form, BrowserClock& clock, std::span<const std::int16_t> commandKeys,
               std::function<void()> changed);
    PageWindow(const PageWindow&) = delete;
    PageWindow& operator=(const PageWindow&) = delete;

    // The play starts: the timers' periods from now, as after a modal box, then the first frame.
    void start();

  private:
    // Whether the page should keep the browser from acting on the character too.
    static int typed(void* window, int character);
    // Draws again what the event changed, and follows any change of the timers.
    void afterEvent();
    // Draws `region` (logical pixels), or everything when it is empty.
    void draw(const drawing::Region& region);

    Form& form_;
    std::span<const std::int16_t> commandKeys_;
    std::function<void()> changed_;
    drawing::Size area_;  // the client area, in logical pixels
    CanvasTarget canvas_;
    drawing::SceneDamage damage_;
    TimerDriver timers_;
    bool started_ = false;
};

}  // namespace forms::web
