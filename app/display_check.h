// Qt aborts with a backtrace when its platform cannot open a window: no compositor or X server
// to talk to, or no plugin for the platform. The program first works out which platform Qt
// would use, looks whether it can work, and gives up with one plain line instead.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace app {

// How a compositor or an X server met the check's call. One that takes the connection and then
// says nothing would keep the program waiting for good, so the probe gives up after a deadline.
enum class Reply { answers, cannotConnect, doesNotAnswer };

// What the check asks of the machine; `machineProbes` gives the real answers.
struct DisplayProbes {
    // An environment variable, or nullptr when it is not set.
    std::function<const char*(const char* name)> environment;
    // Whether a Qt platform plugin answers to `name` ("xcb", "wayland", ...).
    std::function<bool(std::string_view name)> hasPlugin;
    // How the Wayland compositor that WAYLAND_DISPLAY names met a round trip.
    std::function<Reply()> compositorAnswers;
    // How the X server `display` met a connection; nullptr stands for DISPLAY.
    std::function<Reply(const char* display)> displayAnswers;
    // Why the plugin linuxfb could not draw on the framebuffer `device` ("No such file or
    // directory", "not a framebuffer"), or nothing when it could.
    std::function<std::optional<std::string>(const std::string& device)> framebufferProblem;
    // Why the plugin vnc could not listen on the TCP port `port`, or nothing when it could.
    std::function<std::optional<std::string>(int port)> portProblem;
};

// `pluginPath` is Qt's -platformpluginpath, searched before Qt's own plugin folders.
DisplayProbes machineProbes(const std::optional<std::string>& pluginPath = std::nullopt);

// The one line that says what is missing.
struct MissingDisplay {
    std::string what;
};

// The platform that can work, as -platform takes it (options included), and what was waited
// for in vain on the way to it.
struct ChosenPlatform {
    std::string platform;
    // The line to show before Qt starts, or "" for none: a compositor or an X server that
    // did not answer made the start slower, so the player is told why and what comes instead.
    std::string notice;
};

// The platform for Qt to open the window on, or what is missing. It is Qt's own choice: the
// platforms named by `platform` (Qt's -platform option) or else QT_QPA_PLATFORM, or else Wayland
// when WAYLAND_DISPLAY is set (or the session says it is Wayland's) and then X11; the first
// that can work is taken. `display` is Qt's -display.
std::variant<ChosenPlatform, MissingDisplay> choosePlatform(
    const std::optional<std::string>& platform, const std::optional<std::string>& display,
    const DisplayProbes& probes);

}  // namespace app
