#include "forms/web/page_window.h"

#include <emscripten.h>

#include <algorithm>

// One KeyPress per character typed, auto-repeat included: a key whose value is one character
// ("4" from the main row and from the keypad with Num Lock alike), not a shortcut with Ctrl or
// the system key (AltGr, which some systems report as Ctrl and Alt, still types). The four
// buttons under the canvas, shown on touch screens, type their character; they never take the
// focus, so the keyboard goes on reaching the game.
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
    for (const button of document.querySelectorAll("#touch-keys button")) {
        button.addEventListener("pointerdown", (event) => event.preventDefault());
        button.addEventListener("click", () => type(button.dataset.key));
    }
});

EM_JS(void, lapkor_placeholder_fill, (int color), {
    const canvas = document.getElementById("lapkor");
    const context = canvas.getContext("2d");
    context.fillStyle = "rgb(" + (color & 255) + "," + ((color >> 8) & 255) + "," +
                        ((color >> 16) & 255) + ")";
    context.fillRect(0, 0, canvas.width, canvas.height);
});
// clang-format on

namespace forms::web {

PageWindow::PageWindow(Form& form, const Clock& clock, std::span<const std::int16_t> commandKeys)
    : form_(form), commandKeys_(commandKeys), timers_(form, clock, [this] { afterEvent(); }) {
    lapkor_listen_for_keys(&PageWindow::typed, this);
}

void PageWindow::start() {
    form_.restartTimers();
    started_ = true;
    draw();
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
        draw();
    }
    timers_.rearm();
}

void PageWindow::draw() {
    lapkor_placeholder_fill(static_cast<int>(form_.scene().window().backColour));
}

}  // namespace forms::web
