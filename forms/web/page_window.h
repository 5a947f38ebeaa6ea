// The window of a form on the page: draws the scene on the canvas, turns typed characters and
// the touch buttons into KeyPress events and runs the timers; or, watching a recording, shows
// its scene and hands what is typed to the watching. There is one for the page's life, on its
// one canvas; what it shows can be replaced (a recording opened in the play's place). Nothing
// happens until the start-up's box is closed: no tick, no key, and the first frame is drawn
// then.
#pragma once

#include <functional>
#include <optional>

#include "forms/drawing/shown_form.h"
#include "forms/form.h"
#include "forms/web/browser_clock.h"
#include "forms/web/canvas_target.h"
#include "forms/web/timer_driver.h"

namespace forms::web {

class PageWindow {
  public:
    // The canvas and the keys; nothing is shown yet. Every form shown is of `design` and runs
    // on `clock`.
    PageWindow(const FormDesign& design, BrowserClock& clock);
    PageWindow(const PageWindow&) = delete;
    PageWindow& operator=(const PageWindow&) = delete;

    // Shows `shown` in place of what was shown, from start() or run() on; until then it is
    // still: nothing drawn, no tick, no key. Escape is typed as 27. `changed` runs after every
    // event that changed the scene, once it is drawn.
    void show(drawing::ShownForm shown, std::function<void()> changed);
    // The play starts: the timers' periods from now, as after a modal box, then run().
    void start();
    // The first frame, then the wake-ups and the keys.
    void run();
    // While `still`, the play stands still as on a hidden page (a file chooser is open over
    // it), and goes on from there after.
    void standStill(bool still);

  private:
    // PageCallbacks. A character typed: whether the page should keep the browser from acting
    // on it too.
    static int typed(void* window, int character);
    // The page hidden (1) or shown again (0): the clock stops or goes on.
    static int visibilityChanged(void* window, int hidden);
    // The clock stands still while the page is hidden or standStill holds it, and the
    // timers follow it.
    void followStillness();
    // Draws again what the event changed, and follows any change of the timers.
    void afterEvent();
    // Draws `region` (logical pixels), or everything when it is empty.
    void draw(const drawing::Region& region);

    BrowserClock& clock_;
    std::optional<drawing::ShownForm> shown_;
    std::function<void()> changed_;
    CanvasTarget canvas_;
    std::optional<TimerDriver> timers_;
    bool started_ = false;
    bool pageHidden_ = false;
    bool heldStill_ = false;
};

}  // namespace forms::web
