/*
 * Picks the first Qt platform that can open a window, or gathers the reasons why none can.
 * choosePlatform lists the candidates, then puts each through missingPlugin and, for Wayland and
 * xcb, through a connection check. These helpers return nothing when all is well and a line of
 * text when not. The machine is reached only through DisplayProbes, so the outcome depends on the
 * arguments and the probes' answers alone.
 */
#include "forms/qt/display_check.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "forms/quoted.h"

namespace forms::qt {

namespace {

// Every platform plugin of Debian's Qt 6, with the package that brings it, so that a missing
// one can be named with what to install.
struct KnownPlugin {
    std::string_view name;
    std::string_view package;
};
// Used only to word the message: whether a plugin is there is asked of the probes, so one not
// listed here still works. The names must be lower case, as they are compared with nameOf's
// result.
constexpr std::array kKnownPlugins = {
    KnownPlugin{"xcb", "libqt6gui6"},          KnownPlugin{"wayland", "qt6-wayland"},
    KnownPlugin{"wayland-egl", "qt6-wayland"}, KnownPlugin{"offscreen", "libqt6gui6"},
    KnownPlugin{"minimal", "libqt6gui6"},      KnownPlugin{"linuxfb", "libqt6gui6"},
    KnownPlugin{"vkkhrdisplay", "libqt6gui6"}, KnownPlugin{"vnc", "qt6-qpa-plugins"},
    KnownPlugin{"eglfs", "libqt6opengl6"},     KnownPlugin{"minimalegl", "libqt6opengl6"}};

// An empty variable counts as not set, so an empty QT_QPA_PLATFORM leads to the default platforms.
bool isSet(const char* value) {
    return value != nullptr && *value != '\0';
}

// "wayland;xcb" as Qt reads it: platforms to try in turn, each with its options after a colon.
std::vector<std::string> split(std::string_view list) {
    std::vector<std::string> platforms;
    while (!list.empty()) {
        const std::size_t end = std::min(list.find(';'), list.size());
        // Empty entries are skipped: ";xcb;" gives just "xcb", and ";" gives no platform at all.
        if (end > 0) {
            platforms.emplace_back(list.substr(0, end));
        }
        // The last entry may have no semicolon after it: for "xcb", end + 1 is 4 but only 3
        // characters can be removed.
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return platforms;
}

// The plugin's name as Qt matches it: in any case.
std::string nameOf(std::string_view given) {
    std::string name(given);
    // std::tolower is undefined for negative values other than EOF, so each character goes in as
    // unsigned char.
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

std::optional<std::string> missingCompositor(const DisplayProbes& probes) {
    if (probes.compositorAnswers()) {
        return std::nullopt;
    }
    const char* socket = probes.environment("WAYLAND_DISPLAY");
    if (!isSet(socket)) {
        return "no Wayland compositor to open the window on (WAYLAND_DISPLAY is not set)";
    }
    const std::string problem =
        "cannot connect to the Wayland compositor " + quotedWord(socket, kQuotedPathCharacters);
    // Only a relative socket name is looked up in XDG_RUNTIME_DIR; for an absolute path the hint
    // would mislead.
    if (*socket != '/' && !isSet(probes.environment("XDG_RUNTIME_DIR"))) {
        return problem + " (XDG_RUNTIME_DIR is not set)";
    }
    return problem;
}

// A display given explicitly is the only one tried. `defaulted` says that the user named no
// platform, and affects only the wording.
std::optional<std::string> missingX(const std::optional<std::string>& display, bool defaulted,
                                    const DisplayProbes& probes) {
    if (display) {
        if (probes.displayAnswers(display->c_str())) {
            return std::nullopt;
        }
        return "cannot connect to the display " + quotedWord(*display, kQuotedPathCharacters);
    }
    if (probes.displayAnswers(nullptr)) {
        return std::nullopt;
    }
    const char* fromEnvironment = probes.environment("DISPLAY");
    if (isSet(fromEnvironment)) {
        return "cannot connect to the display " +
               quotedWord(fromEnvironment, kQuotedPathCharacters);
    }
    // When the user named the platforms, Wayland may not be among them, so only DISPLAY is
    // mentioned.
    if (defaulted && !isSet(probes.environment("WAYLAND_DISPLAY"))) {
        return std::string(
            "no display to open the window on (neither WAYLAND_DISPLAY nor DISPLAY is set)");
    }
    return std::string("no X display to open the window on (DISPLAY is not set)");
}

}  // namespace

std::variant<std::string, MissingDisplay> choosePlatform(const std::optional<std::string>& platform,
                                                         const std::optional<std::string>& display,
                                                         const DisplayProbes& probes) {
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
    // Reached when the list given holds no name, such as an empty -platform; the defaults do not
    // step in then.
    if (platforms.empty()) {
        return MissingDisplay{"no Qt platform named with -platform or QT_QPA_PLATFORM"};
    }

    std::string problems;
    for (const std::string& candidate : platforms) {
        // Options are cut off for the checks only: "XCB:option" is checked as "xcb" but returned
        // whole. Without a colon, substr keeps everything.
        const std::string_view given = std::string_view(candidate).substr(0, candidate.find(':'));
        const std::string name = nameOf(given);
        std::optional<std::string> problem = missingPlugin(given, name, probes);
        // The prefix also covers "wayland-egl". Platforms other than Wayland and xcb need only
        // their plugin.
        if (!problem && name.starts_with("wayland")) {
            problem = missingCompositor(probes);
        } else if (!problem && name == "xcb") {
            problem = missingX(display, defaulted, probes);
        }
        if (!problem) {
            return candidate;
        }
        // With "wayland;wayland-egl" and no compositor, both candidates fail with the same line,
        // which is reported once.
        if (problems.find(*problem) == std::string::npos) {
            problems += (problems.empty() ? "" : "; ") + *problem;
        }
    }
    return MissingDisplay{problems};
}

}  // namespace forms::qt
