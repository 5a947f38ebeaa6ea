// Qt aborts with a backtrace when its X11 platform cannot reach a display. The program looks
// first and gives up with a plain message instead.
#pragma once

#include <optional>
#include <string>

namespace forms::qt {

// What keeps Qt from opening a window, or nothing. Only the X11 platform is probed, the one
// Qt uses unless `platform` (Qt's -platform option) or QT_QPA_PLATFORM names another; another
// platform reports its own failures. `display` is Qt's -display option, if given.
std::optional<std::string> missingDisplay(const std::optional<std::string>& platform,
                                          const std::optional<std::string>& display);

}  // namespace forms::qt
