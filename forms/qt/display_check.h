// Qt aborts with a backtrace when its platform cannot open a window: no compositor or X server
// to talk to, or no plugin for the platform. The program first works out which platform Qt
// would use, looks whether it can work, and gives up with one plain line instead.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace forms::qt {

// What the check asks of the machine; `machineProbes` gives the real answers.
struct DisplayProbes {
    // An environment variable, or nullptr when it is not set.
    std::function<const char*(const char* name)> environment;
    // Whether a Qt platform plugin answers to `name` ("xcb", "wayland", ...).
    std::function<bool(std::string_view name)> hasPlugin;
    // Whether the Wayland compositor that WAYLAND_DISPLAY names answers.
    std::function<bool()> compositorAnswers;
    // Whether the X server `display` answers; nullptr stands for DISPLAY.
    std::function<bool(const char* display)> displayAnswers;
};

// `pluginPath` is Qt's -platformpluginpath, searched before Qt's own plugin folders.
DisplayProbes machineProbes(const std::optional<std::string>& pluginPath = std::nullopt);

// The one line that says what is missing.
struct MissingDisplay {
    std::string what;
};

// The platform for Qt to open the window on (as -platform takes it, options included), or what
// is missing. It is Qt's own choice: the platforms named by `platform` (Qt's -platform option)
// or else QT_QPA_PLATFORM, or else Wayland when WAYLAND_DISPLAY is set (or the session says it
// is Wayland's) and then X11; the first that can work is taken. `display` is Qt's -display.
std::variant<std::string, MissingDisplay> choosePlatform(const std::optional<std::string>& platform,
                                                         const std::optional<std::string>& display,
                                                         const DisplayProbes& probes);

}  // namespace forms::qt
