#include "forms/web/page_window.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "forms/drawing/device_grid.h"
#include "forms/drawing/scene_drawing.h"

// One KeyPress per character typed, auto-repeat included: a key whose value is one character
// ("4" from the main row and from the keypad with Num Lock alike), not a shortcut with Ctrl or
// the system key (AltGr, which some systems report as Ctrl and Alt, still types); and Escape,
// which ends the watching of a recording.
//
// The touch buttons (the module's `page.touchKeys`) type their character when a finger or the
// pointer goes down on them and, held, repeat it as a keyboard does, until it lifts or leaves
// the button; each finger on its own. The implicit capture of a touch is released so that
// leaving the button is seen. They never take the focus, so the keyboard goes on reaching the
// game, and a press never selects, zooms or opens a menu.
using TypedCallback = int (*)(void*, int);

// clang-format off
EM_JS(void, lapkor_listen_for_keys, (TypedCallback typed, void* window), {
    const type = (text) => wasmTable.get(typed)(window, text.charCodeAt(0)) !== 0;
    addEventListener("keydown", (event) => {
        const shortcut = (event.ctrlKey && !event.getModifierState("AltGraph")) || event.metaKey;
        const key = event.key === "Escape" ? String.fromCharCode(27) : event.key;
        if (key.length === 1 && !shortcut && !event.isComposing && type(key)) {
            event.preventDefault();
        }
    });
    const firstRepeatMs = 500, repeatMs = 1000 / 30;
    const held = new Map();  // pointer id: the timer of its next repeat
    const lift = (event) => {
        clearTimeout(held.get(event.pointerId));
        held.delete(event.pointerId);
    };
    for (const button of Module["page"]["touchKeys"]) {
        const key = button.dataset.key;
        button.addEventListener("pointerdown", (event) => {
            event.preventDefault();
            if (button.hasPointerCapture(event.pointerId)) {
                button.releasePointerCapture(event.pointerId);
            }
            lift(event);
            type(key);
            held.set(event.pointerId, setTimeout(() => {
                type(key);
                held.set(event.pointerId, setInterval(() => type(key), repeatMs));
            }, firstRepeatMs));
        });
        for (const end of ["pointerup", "pointercancel", "pointerleave"]) {
            button.addEventListener(end, lift);
        }
        button.addEventListener("contextmenu", (event) => event.preventDefault());
    }
    document.addEventListener("visibilitychange", () => {
        held.forEach((timer) => clearTimeout(timer));
        held.clear();
    });
});
// While the page is hidden its clock stands still (see BrowserClock); the window says when.
using VisibilityCallback = void (*)(void*, int);
EM_JS(int, lapkor_listen_for_visibility, (VisibilityCallback changed, void* window), {
    document.addEventListener("visibilitychange",
                              () => wasmTable.get(changed)(window, document.hidden ? 1 : 0));
    return document.hidden ? 1 : 0;
});
// clang-format on

namespace forms::web {

PageWindow::PageWindow(const FormDesign& design, BrowserClock& clock)
    : clock_(clock), canvas_(design, [this] {
          // A new backing store is blank.
          if (started_) {
              draw({});
          }
      }) {
    lapkor_listen_for_keys(&PageWindow::typed, this);
    if (lapkor_listen_for_visibility(&PageWindow::visibilityChanged, this) != 0) {
        clock_.hide();
    }
}

void PageWindow::show(drawing::ShownForm shown, std::function<void()> changed) {
    started_ = false;
    timers_.reset();
    shown_.emplace(std::move(shown));
    changed_ = std::move(changed);
    timers_.emplace(shown_->wakeUps(), clock_, [this] { afterEvent(); });
}

void PageWindow::start() {
    shown_->form().restartTimers();
    run();
}

void PageWindow::run() {
    started_ = true;
    shown_->drawnWhole(canvas_.clientSize());
    draw({});
    changed_();
    timers_->rearm();
}

int PageWindow::typed(void* window, int character) {
    auto& self = *static_cast<PageWindow*>(window);
    if (!self.started_) {
        return 0;
    }
    const bool taken = self.shown_->type(static_cast<std::int16_t>(character));
    self.afterEvent();
    return taken ? 1 : 0;
}

void PageWindow::visibilityChanged(void* window, int hidden) {
    auto& self = *static_cast<PageWindow*>(window);
    if (hidden != 0) {
        self.clock_.hide();
    } else {
        self.clock_.show();
    }
    // Still at its box, the play has no timer running to follow the clock.
    if (self.started_) {
        self.timers_->rearm();
    }
}

void PageWindow::afterEvent() {
    if (const auto damage = shown_->takeDamage(canvas_.clientSize())) {
        draw(*damage);
        changed_();
    }
    timers_->rearm();
}

void PageWindow::draw(const drawing::Region& region) {
    const double ratio = canvas_.ratio();
    if (ratio <= 0) {
        return;  // not laid out yet: drawn when it is
    }
    const drawing::Size& area = canvas_.clientSize();
    drawing::View view{.ratio = ratio, .area = area};
    for (const drawing::Rect& rect : region.rects()) {
        // Out to whole device pixels.
        const int left = static_cast<int>(std::floor(rect.x * ratio));
        const int top = static_cast<int>(std::floor(rect.y * ratio));
        const int right = static_cast<int>(std::ceil((rect.x + rect.width) * ratio));
        const int bottom = static_cast<int>(std::ceil((rect.y + rect.height) * ratio));
        view.toDraw.add({left, top, right - left, bottom - top});
    }
    if (!region.empty()) {
        canvas_.clip(view.toDraw);
    } else {
        // A row the browser's snapping may add under the drawing takes the back colour, with
        // the lines that run through the window's bottom edge drawn over it.
        const drawing::Size device = canvas_.deviceSize();
        const int rows = drawing::DeviceGrid(ratio).scaled(area.height);
        if (device.height > rows) {
            canvas_.fillRect({0, rows, device.width, device.height - rows},
                             shown_->form().scene().window().backColour);
        }
    }
    drawing::drawScene(canvas_, shown_->form().scene(), canvas_.pictureSizes(), view);
    if (!region.empty()) {
        canvas_.unclip();
    }
}

}  // namespace forms::web
