#include "display_check.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "forms/quoted.h"

namespace app {

namespace {

using forms::kQuotedPathCharacters;
using forms::quotedWord;

// Every platform plugin of Debian's Qt 6, with the package that brings it, so that a missing
// one can be named with what to install.
struct KnownPlugin {
    std::string_view name;
    std::string_view package;
};
constexpr std::array kKnownPlugins = {
    KnownPlugin{"xcb", "libqt6gui6"},          KnownPlugin{"wayland", "qt6-wayland"},
    KnownPlugin{"wayland-egl", "qt6-wayland"}, KnownPlugin{"offscreen", "libqt6gui6"},
    KnownPlugin{"minimal", "libqt6gui6"},      KnownPlugin{"linuxfb", "libqt6gui6"},
    KnownPlugin{"vkkhrdisplay", "libqt6gui6"}, KnownPlugin{"vnc", "qt6-qpa-plugins"},
    KnownPlugin{"eglfs", "libqt6opengl6"},     KnownPlugin{"minimalegl", "libqt6opengl6"}};

bool isSet(const char* value) {
    return value != nullptr && *value != '\0';
}

// "wayland;xcb" as Qt reads it: platforms to try in turn, each with its options after a colon.
std::vector<std::string> split(std::string_view list) {
    std::vector<std::string> platforms;
    while (!list.empty()) {
        const std::size_t end = std::min(list.find(';'), list.size());
        if (end > 0) {
            platforms.emplace_back(list.substr(0, end));
        }
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return platforms;
}

// The plugin's name as Qt matches it: in any case.
std::string nameOf(std::string_view given) {
    std::string name(given);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return name;
}

// `given` is the name as typed, `name` as Qt matches it.
std::optional<std::string> missingPlugin(std::string_view given, const std::string& name,
                                         const DisplayProbes& probes) {
    if (probes.hasPlugin(name)) {
        return std::nullopt;
    }
    for (const KnownPlugin& known : kKnownPlugins) {
        if (known.name == name) {
            return "Qt's platform plugin " + std::string(known.name) +
                   " is not installed (Debian's package " + std::string(known.package) + " has it)";
        }
    }
    return "Qt has no platform plugin " + quotedWord(given);
}

// Why a platform cannot work; `waited` when the program waited for an answer until its deadline.
struct Problem {
    std::string what;
    bool waited = false;
};

std::optional<Problem> missingCompositor(const DisplayProbes& probes) {
    const Reply reply = probes.compositorAnswers();
    if (reply == Reply::answers) {
        return std::nullopt;
    }
    const char* socket = probes.environment("WAYLAND_DISPLAY");
    if (reply == Reply::doesNotAnswer) {
        // Without WAYLAND_DISPLAY the library takes the socket wayland-0.
        return Problem{"the Wayland compositor " +
                           quotedWord(isSet(socket) ? socket : "wayland-0", kQuotedPathCharacters) +
                           " does not answer",
                       true};
    }
    if (!isSet(socket)) {
        return Problem{"no Wayland compositor to open the window on (WAYLAND_DISPLAY is not set)"};
    }
    const std::string problem =
        "cannot connect to the Wayland compositor " + quotedWord(socket, kQuotedPathCharacters);
    if (*socket != '/' && !isSet(probes.environment("XDG_RUNTIME_DIR"))) {
        return Problem{problem + " (XDG_RUNTIME_DIR is not set)"};
    }
    return Problem{problem};
}

std::optional<Problem> missingX(const std::optional<std::string>& display, bool defaulted,
                                const DisplayProbes& probes) {
    const Reply reply = probes.displayAnswers(display ? display->c_str() : nullptr);
    if (reply == Reply::answers) {
        return std::nullopt;
    }
    const char* fromEnvironment = probes.environment("DISPLAY");
    const char* name = display                  ? display->c_str()
                       : isSet(fromEnvironment) ? fromEnvironment
                                                : nullptr;
    if (reply == Reply::doesNotAnswer) {
        return Problem{name != nullptr ? "the X server " + quotedWord(name, kQuotedPathCharacters) +
                                             " does not answer"
                                       : "the X server does not answer",
                       true};
    }
    if (name != nullptr) {
        return Problem{"cannot connect to the display " + quotedWord(name, kQuotedPathCharacters)};
    }
    if (defaulted && !isSet(probes.environment("WAYLAND_DISPLAY"))) {
        return Problem{
            "no display to open the window on (neither WAYLAND_DISPLAY nor DISPLAY is set)"};
    }
    return Problem{"no X display to open the window on (DISPLAY is not set)"};
}

// The options after the platform's name, as Qt hands them to the plugin: "linuxfb:fb=/dev/fb1".
std::vector<std::string_view> optionsOf(std::string_view candidate) {
    std::vector<std::string_view> options;
    for (std::size_t colon = candidate.find(':'); colon != std::string_view::npos;
         colon = candidate.find(':')) {
        candidate.remove_prefix(colon + 1);
        options.push_back(candidate.substr(0, candidate.find(':')));
    }
    return options;
}

// As Qt reads a number from the environment: in C's notations, 0 when it is none.
long numberIn(const char* value) {
    if (!isSet(value)) {
        return 0;
    }
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(value, &end, 0);
    while (std::isspace(static_cast<unsigned char>(*end)) != 0) {
        ++end;
    }
    return errno == 0 && end != value && *end == '\0' ? number : 0;
}

std::optional<Problem> missingFramebuffer(const std::vector<std::string_view>& options,
                                          const DisplayProbes& probes) {
    // With QT_QPA_FB_DRM the plugin draws through a DRM device it picks itself; when it finds
    // none, Qt starts without a screen, and the program stops there.
    if (numberIn(probes.environment("QT_QPA_FB_DRM")) != 0) {
        return std::nullopt;
    }
    std::string device;
    for (const std::string_view option : options) {
        if (option.starts_with("fb=")) {
            device = option.substr(3);
        }
    }
    std::optional<std::string> problem;
    if (device.empty()) {
        // The plugin's own default, and the place Android keeps it.
        device = "/dev/fb0";
        problem = probes.framebufferProblem(device);
        if (problem && !probes.framebufferProblem("/dev/graphics/fb0")) {
            return std::nullopt;
        }
    } else {
        problem = probes.framebufferProblem(device);
    }
    if (!problem) {
        return std::nullopt;
    }
    return Problem{"Qt's platform plugin linuxfb cannot draw on the framebuffer " +
                   quotedWord(device, kQuotedPathCharacters) + ": " + *problem};
}

std::optional<Problem> missingPort(const std::vector<std::string_view>& options,
                                   const DisplayProbes& probes) {
    // The plugin takes the digits after the last "port=", as a 16-bit number.
    long port = 5900;
    for (const std::string_view option : options) {
        const std::size_t at = option.find("port=");
        if (at != std::string_view::npos && at + 5 < option.size() &&
            std::isdigit(static_cast<unsigned char>(option[at + 5])) != 0) {
            const std::string digits(option.substr(at + 5));
            errno = 0;
            const long number = std::strtol(digits.c_str(), nullptr, 10);
            port = errno == 0 && number <= 0x7fffffff ? number & 0xffff : 0;
        }
    }
    // Port 0 is any free one.
    const std::optional<std::string> problem =
        port == 0 ? std::nullopt : probes.portProblem(int(port));
    if (!problem) {
        return std::nullopt;
    }
    return Problem{"Qt's platform plugin vnc cannot listen on port " + std::to_string(port) + ": " +
                   *problem};
}

// What a plugin needs besides a compositor or an X server. Such a plugin that misses it either
// aborts Qt or starts and shows the window nowhere.
std::optional<Problem> missingNeeds(const std::string& name,
                                    const std::vector<std::string_view>& options,
                                    const DisplayProbes& probes) {
    if (name == "linuxfb") {
        return missingFramebuffer(options, probes);
    }
    if (name == "vnc") {
        return missingPort(options, probes);
    }
    if (name == "vkkhrdisplay") {
        return Problem{
            "Qt's platform plugin vkkhrdisplay shows only Vulkan windows, not the game's"};
    }
    return std::nullopt;
}

// The platform as the notice names it.
std::string spoken(const std::string& name, std::string_view given) {
    if (name == "xcb") {
        return "X11";
    }
    if (name.starts_with("wayland")) {
        return "Wayland";
    }
    return quotedWord(given);
}

// `ask`, asked at most once: a list may name the same server twice, and each call may wait.
template <typename Result, typename... Arguments>
std::function<Result(Arguments...)> once(std::function<Result(Arguments...)> ask) {
    return
        [ask = std::move(ask), answer = std::optional<Result>()](Arguments... arguments) mutable {
            if (!answer) {
                answer = ask(arguments...);
            }
            return *answer;
        };
}

}  // namespace

std::variant<ChosenPlatform, MissingDisplay> choosePlatform(
    const std::optional<std::string>& platform, const std::optional<std::string>& display,
    const DisplayProbes& machine) {
    DisplayProbes probes = machine;
    probes.compositorAnswers = once(machine.compositorAnswers);
    // Always asked about the same display: -display's or DISPLAY.
    probes.displayAnswers = once(machine.displayAnswers);

    const char* fromEnvironment = probes.environment("QT_QPA_PLATFORM");
    const bool defaulted = !platform && !isSet(fromEnvironment);
    std::vector<std::string> platforms;
    if (platform) {
        platforms = split(*platform);
    } else if (!defaulted) {
        platforms = split(fromEnvironment);
    } else {
        // Debian's Qt takes Wayland first in a Wayland session and falls back on X11.
        const char* session = probes.environment("XDG_SESSION_TYPE");
        if (isSet(probes.environment("WAYLAND_DISPLAY")) ||
            (session != nullptr && std::string_view(session) == "wayland")) {
            platforms.emplace_back("wayland");
        }
        platforms.emplace_back("xcb");
    }
    if (platforms.empty()) {
        return MissingDisplay{"no Qt platform named with -platform or QT_QPA_PLATFORM"};
    }

    std::string problems, waited;
    const auto add = [](std::string& to, const std::string& problem) {
        if (to.find(problem) == std::string::npos) {
            to += (to.empty() ? "" : "; ") + problem;
        }
    };
    for (const std::string& candidate : platforms) {
        const std::string_view given = std::string_view(candidate).substr(0, candidate.find(':'));
        const std::string name = nameOf(given);
        std::optional<Problem> problem;
        if (auto missing = missingPlugin(given, name, probes)) {
            problem = Problem{std::move(*missing)};
        } else if (name.starts_with("wayland")) {
            problem = missingCompositor(probes);
        } else if (name == "xcb") {
            problem = missingX(display, defaulted, probes);
        } else {
            problem = missingNeeds(name, optionsOf(candidate), probes);
        }
        if (!problem) {
            return ChosenPlatform{candidate,
                                  waited.empty() ? "" : waited + "; trying " + spoken(name, given)};
        }
        add(problems, problem->what);
        if (problem->waited) {
            add(waited, problem->what);
        }
    }
    return MissingDisplay{problems};
}

}  // namespace app
