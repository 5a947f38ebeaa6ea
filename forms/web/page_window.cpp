#include "forms/web/page_window.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "forms/drawing/device_grid.h"
#include "forms/drawing/scene_drawing.h"

// One KeyPress per character typed, auto-repeat included: a key whose value is one character
// ("4" from the main row and from the keypad with Num Lock alike), not a shortcut with Ctrl or
// the system key (AltGr, which some systems report as Ctrl and Alt, still types). The four
// buttons under the canvas, shown on touch screens, type their character; they never take the
// focus, so the keyboard goes on reaching the game.
using TypedCallback = int (*)(void*, int);

// clang-format off
EM_JS(void, lapkor_listen_for_keys, (TypedCallback typed, void* window), {
    const type = (text) => wasmTable.get(typed)(window, text.charCodeAt(0)) !== 0;
    const listening = new AbortController();
    const listen = {signal: listening.signal};
    const windows = Module["lapkorWindows"] || (Module["lapkorWindows"] = new Map());
    windows.set(window, listening);
    addEventListener("keydown", (event) => {
        const shortcut = (event.ctrlKey && !event.getModifierState("AltGraph")) || event.metaKey;
        const key = event.key === "Escape" ? String.fromCharCode(27) : event.key;
        if (key.length === 1 && !shortcut && !event.isComposing && type(key)) {
            event.preventDefault();
        }
    }, listen);
    for (const button of document.querySelectorAll("#touch-keys button")) {
        button.addEventListener("pointerdown", (event) => event.preventDefault(), listen);
        button.addEventListener("click", () => type(button.dataset.key), listen);
    }
});
EM_JS(void, lapkor_stop_listening, (void* window), {
    Module["lapkorWindows"].get(window).abort();
    Module["lapkorWindows"].delete(window);
});

// A partial redraw is clipped to the damaged rectangles, as a window system clips a paint
// event, since the drawing starts by filling the back colour over everything it covers.
EM_JS(void, lapkor_clip_begin, (), {
    const context = document.getElementById("lapkor").getContext("2d");
    context.save();
    context.beginPath();
});
EM_JS(void, lapkor_clip_rect, (int x, int y, int width, int height), {
    document.getElementById("lapkor").getContext("2d").rect(x, y, width, height);
});
EM_JS(void, lapkor_clip_end, (), {
    document.getElementById("lapkor").getContext("2d").clip();
});
EM_JS(void, lapkor_unclip, (), {
    document.getElementById("lapkor").getContext("2d").restore();
});
// clang-format on

namespace forms::web {

PageWindow::PageWindow(Form& form, std::span<const std::int16_t> commandKeys, double ratio)
    : PageWindow(
          form, form,
          [&form, commandKeys](std::int16_t character) {
              form.keyPress(character);
              return std::find(commandKeys.begin(), commandKeys.end(), character) !=
                     commandKeys.end();
          },
          [] {}, ratio) {}

PageWindow::PageWindow(Form& form, WakeUps& wakeUps, Typed typed, std::function<void()> afterWakeUp,
                       double ratio)
    : form_(form),
      typed_(std::move(typed)),
      afterWakeUp_(std::move(afterWakeUp)),
      ratio_(ratio),
      area_(drawing::clientSize(form.scene().design())),
      canvas_(form.scene().design(), "lapkor"),
      damage_(form.scene(), area_),
      timers_(wakeUps, [this] {
          afterEvent();
          afterWakeUp_();
      }) {
    lapkor_listen_for_keys(&PageWindow::typed, this);
}

PageWindow::~PageWindow() {
    lapkor_stop_listening(this);
}

void PageWindow::start() {
    form_.restartTimers();
    show();
}

void PageWindow::show() {
    started_ = true;
    form_.scene().takeChanged();
    damage_.take(form_.scene(), area_);
    draw({});
    timers_.rearm();
}

int PageWindow::typed(void* window, int character) {
    auto& self = *static_cast<PageWindow*>(window);
    const auto code = static_cast<std::int16_t>(character);
    if (!self.started_) {
        return 0;
    }
    const bool taken = self.typed_(code);
    self.afterEvent();
    return taken ? 1 : 0;
}

void PageWindow::afterEvent() {
    if (form_.scene().takeChanged()) {
        draw(damage_.take(form_.scene(), area_));
    }
    timers_.rearm();
}

void PageWindow::draw(const drawing::Region& region) {
    drawing::View view{.ratio = ratio_, .area = area_};
    if (!region.empty()) {
        lapkor_clip_begin();
        for (const drawing::Rect& rect : region.rects()) {
            // Out to whole device pixels.
            const int left = static_cast<int>(std::floor(rect.x * ratio_));
            const int top = static_cast<int>(std::floor(rect.y * ratio_));
            const int right = static_cast<int>(std::ceil((rect.x + rect.width) * ratio_));
            const int bottom = static_cast<int>(std::ceil((rect.y + rect.height) * ratio_));
            view.toDraw.add({left, top, right - left, bottom - top});
            lapkor_clip_rect(left, top, right - left, bottom - top);
        }
        lapkor_clip_end();
    }
    drawing::drawScene(canvas_, form_.scene(), canvas_.pictureSizes(), view);
    if (!region.empty()) {
        lapkor_unclip();
    }
}

}  // namespace forms::web
