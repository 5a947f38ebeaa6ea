// The real clock of the page: the browser's monotonic milliseconds since the page was opened,
// so changing the system time never moves a timer.
#pragma once

#include <emscripten.h>

#include <cmath>

#include "forms/form.h"

namespace forms::web {

class BrowserClock final : public Clock {
  public:
    Millis now() const override { return static_cast<Millis>(std::floor(emscripten_get_now())); }
};

}  // namespace forms::web
