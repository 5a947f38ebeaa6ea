#include "forms/web/page_window.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "forms/drawing/device_grid.h"
#include "forms/drawing/scene_drawing.h"

// One KeyPress per character typed, auto-repeat included: a key whose value is one character
// ("4" from the main row and from the keypad with Num Lock alike), not a shortcut with Ctrl or
// the system key (AltGr, which some systems report as Ctrl and Alt, still types).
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
        if (event.key.length === 1 && !shortcut && !event.isComposing && type(event.key)) {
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
// clang-format on

namespace forms::web {

PageWindow::PageWindow(Form& form, BrowserClock& clock, std::span<const std::int16_t> commandKeys,
                       std::function<void()> changed)
    : form_(form),
      commandKeys_(commandKeys),
      changed_(std::move(changed)),
      area_(drawing::clientSize(form.scene().design())),
      canvas_(form.scene().design(),
              [this] {
                  // A new backing store is blank.
                  if (started_) {
                      draw({});
                  }
              }),
      damage_(form.scene(), area_),
      timers_(form, clock, [this] { afterEvent(); }) {
    lapkor_listen_for_keys(&PageWindow::typed, this);
}

void PageWindow::start() {
    form_.restartTimers();
    started_ = true;
    form_.scene().takeChanged();
    damage_.take(form_.scene(), area_);
    draw({});
    changed_();
    timers_.rearm();
}

int PageWindow::typed(void* window, int character) {
    auto& self = *static_cast<PageWindow*>(window);
    const auto code = static_cast<std::int16_t>(character);
    if (!self.started_) {
        return 0;
    }
    self.form_.keyPress(code);
    self.afterEvent();
    return std::find(self.commandKeys_.begin(), self.commandKeys_.end(), code) !=
                   self.commandKeys_.end()
               ? 1
               : 0;
}

void PageWindow::afterEvent() {
    if (form_.scene().takeChanged()) {
        draw(damage_.take(form_.scene(), area_));
        changed_();
    }
    timers_.rearm();
}

void PageWindow::draw(const drawing::Region& region) {
    const double ratio = canvas_.ratio();
    if (ratio <= 0) {
        return;  // not laid out yet: drawn when it is
    }
    drawing::View view{.ratio = ratio, .area = area_};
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
    }
    drawing::drawScene(canvas_, form_.scene(), canvas_.pictureSizes(), view);
    if (!region.empty()) {
        canvas_.unclip();
    }
}

}  // namespace forms::web
