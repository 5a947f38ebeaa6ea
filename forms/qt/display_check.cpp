#include "forms/qt/display_check.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

namespace forms::qt {

namespace {

// `display` as X11 names it, or nullptr for the one in DISPLAY.
bool reachable(const char* display) {
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    const bool connected = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return connected;
}

}  // namespace

std::optional<std::string> missingDisplay(const std::optional<std::string>& platform,
                                          const std::optional<std::string>& display) {
    const char* environment = std::getenv("QT_QPA_PLATFORM");
    const std::string_view chosen = platform      ? std::string_view(*platform)
                                    : environment ? environment
                                                  : "";
    if (!chosen.empty() && !chosen.starts_with("xcb")) {
        return std::nullopt;
    }
    if (display) {
        if (reachable(display->c_str())) {
            return std::nullopt;
        }
        return "cannot connect to the display " + *display;
    }
    if (reachable(nullptr)) {
        return std::nullopt;
    }
    const char* fromEnvironment = std::getenv("DISPLAY");
    if (fromEnvironment == nullptr || *fromEnvironment == '\0') {
        return "no display to open the window on (DISPLAY is not set)";
    }
    return "cannot connect to the display " + std::string(fromEnvironment);
}

}  // namespace forms::qt
