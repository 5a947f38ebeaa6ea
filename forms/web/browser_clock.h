// The real clock of the page: the browser's monotonic milliseconds since the page was opened,
// so changing the system time never moves a timer, less the time the page spent hidden, so
// that the play stands still while nobody sees it and goes on from there.
#pragma once

#include <emscripten.h>

#include <cmath>

#include "forms/form.h"

namespace forms::web {

class BrowserClock final : public Clock {
  public:
    Millis now() const override { return static_cast<Millis>(std::floor(exactNow())); }
    // To the browser clock's own precision.
    double exactNow() const { return (hidden() ? hiddenAt_ : emscripten_get_now()) - hiddenMs_; }

    bool hidden() const { return hiddenAt_ >= 0; }
    void hide() {
        if (!hidden()) {
            hiddenAt_ = emscripten_get_now();
        }
    }
    void show() {
        if (hidden()) {
            hiddenMs_ += emscripten_get_now() - hiddenAt_;
            hiddenAt_ = -1;
        }
    }

  private:
    double hiddenMs_ = 0;
    double hiddenAt_ = -1;  // when the page was hidden, while it is
};

}  // namespace forms::web
