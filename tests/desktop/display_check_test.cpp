// Which platform the game hands to Qt, or the one line that says what is missing: Qt's own
// choice for every kind of session, on a machine of the test's making, and the machine's
// real answers to the check's questions.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-server.h>

#include <QDir>
#include <QTemporaryDir>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <thread>

#include "forms/qt/display_check.h"

namespace desktop_test {
namespace {

using forms::qt::choosePlatform;
using forms::qt::MissingDisplay;

using forms::qt::Reply;

struct Machine {
    std::map<std::string, std::string> environment;
    std::set<std::string, std::less<>> plugins{"xcb", "wayland", "offscreen"};
    Reply compositor = Reply::cannotConnect;
    std::set<std::string, std::less<>> liveDisplays;
    std::set<std::string, std::less<>> silentDisplays;
    // Framebuffers by device, with why the plugin could not draw there; those not named are
    // missing.
    std::map<std::string, std::optional<std::string>, std::less<>> framebuffers;
    std::set<int> takenPorts;
    // How many times a compositor or an X server was asked.
    mutable int calls = 0;

    forms::qt::DisplayProbes probes() const {
        return {[this](const char* name) -> const char* {
                    const auto found = environment.find(name);
                    return found == environment.end() ? nullptr : found->second.c_str();
                },
                [this](std::string_view name) { return plugins.contains(name); },
                [this] {
                    ++calls;
                    return compositor;
                },
                [this](const char* display) {
                    ++calls;
                    const auto fromEnvironment = environment.find("DISPLAY");
                    const char* name = display != nullptr ? display
                                       : fromEnvironment != environment.end()
                                           ? fromEnvironment->second.c_str()
                                           : "";
                    return liveDisplays.contains(name)     ? Reply::answers
                           : silentDisplays.contains(name) ? Reply::doesNotAnswer
                                                           : Reply::cannotConnect;
                },
                [this](const std::string& device) -> std::optional<std::string> {
                    const auto found = framebuffers.find(device);
                    return found == framebuffers.end() ? "No such file or directory"
                                                       : found->second;
                },
                [this](int port) -> std::optional<std::string> {
                    if (takenPorts.contains(port)) {
                        return "Address already in use";
                    }
                    return std::nullopt;
                }};
    }
};

Machine waylandSession(bool answers) {
    Machine machine;
    machine.environment = {{"WAYLAND_DISPLAY", "wayland-1"}, {"XDG_RUNTIME_DIR", "/run/user/7"}};
    machine.compositor = answers ? Reply::answers : Reply::cannotConnect;
    return machine;
}
Machine xSession() {
    Machine machine;
    machine.environment = {{"DISPLAY", ":1"}};
    machine.liveDisplays = {":1"};
    return machine;
}
Machine bothSessions(bool compositorAnswers) {
    Machine machine = waylandSession(compositorAnswers);
    machine.environment["DISPLAY"] = ":1";
    machine.liveDisplays = {":1"};
    return machine;
}
Machine with(Machine machine, const std::string& name, const std::string& value) {
    machine.environment[name] = value;
    return machine;
}
Machine withoutWaylandPlugin(Machine machine) {
    machine.plugins.erase("wayland");
    return machine;
}

constexpr const char* kNoX = "no X display to open the window on (DISPLAY is not set)";
constexpr const char* kDeadSocket = "cannot connect to the Wayland compositor 'wayland-1'";

TEST(ChoosePlatform, FollowsQtsChoiceOrSaysInOneLineWhatIsMissing) {
    const struct {
        const char* what;
        Machine machine;
        std::optional<std::string> platform;  // -platform
        std::optional<std::string> display;   // -display
        std::string expected;                 // the platform, or the line after "lapkor: "
        bool missing;
    } cases[] = {
        {"Wayland only", waylandSession(true), {}, {}, "wayland", false},
        {"X11 only", xSession(), {}, {}, "xcb", false},
        {"both: Wayland first", bothSessions(true), {}, {}, "wayland", false},
        {"both, the compositor gone: X11, as Qt falls back",
         bothSessions(false),
         {},
         {},
         "xcb",
         false},
        {"both, no Wayland plugin: X11",
         withoutWaylandPlugin(bothSessions(true)),
         {},
         {},
         "xcb",
         false},
        {"a Wayland session by its type, on the default socket",
         [] {
             Machine machine;
             machine.environment = {{"XDG_SESSION_TYPE", "wayland"}};
             machine.compositor = Reply::answers;
             return machine;
         }(),
         {},
         {},
         "wayland",
         false},
        {"neither",
         Machine{},
         {},
         {},
         "no display to open the window on (neither WAYLAND_DISPLAY nor DISPLAY is set)",
         true},
        {"Wayland only, no plugin",
         withoutWaylandPlugin(waylandSession(true)),
         {},
         {},
         "Qt's platform plugin wayland is not installed (Debian's package qt6-wayland has it); " +
             std::string(kNoX),
         true},
        {"Wayland only, a dead socket",
         waylandSession(false),
         {},
         {},
         kDeadSocket + std::string("; ") + kNoX,
         true},
        {"a relative socket without XDG_RUNTIME_DIR",
         [] {
             Machine machine = waylandSession(false);
             machine.environment.erase("XDG_RUNTIME_DIR");
             return machine;
         }(),
         {"wayland"},
         {},
         kDeadSocket + std::string(" (XDG_RUNTIME_DIR is not set)"),
         true},
        {"X11 only, the server gone",
         with(xSession(), "DISPLAY", ":2"),
         {},
         {},
         "cannot connect to the display ':2'",
         true},
        {"-display wins over DISPLAY",
         xSession(),
         {},
         {":5"},
         "cannot connect to the display ':5'",
         true},
        {"-platform wayland: no falling back",
         bothSessions(false),
         {"wayland"},
         {},
         kDeadSocket,
         true},
        {"-platform wayland without WAYLAND_DISPLAY",
         xSession(),
         {"wayland"},
         {},
         "no Wayland compositor to open the window on (WAYLAND_DISPLAY is not set)",
         true},
        {"-platform xcb in a Wayland session", waylandSession(true), {"xcb"}, {}, kNoX, true},
        {"-platform wins over QT_QPA_PLATFORM",
         with(bothSessions(true), "QT_QPA_PLATFORM", "xcb"),
         {"wayland"},
         {},
         "wayland",
         false},
        {"QT_QPA_PLATFORM over the session",
         with(bothSessions(true), "QT_QPA_PLATFORM", "xcb"),
         {},
         {},
         "xcb",
         false},
        {"QT_QPA_PLATFORM's list, tried in turn",
         with(bothSessions(false), "QT_QPA_PLATFORM", "wayland;xcb"),
         {},
         {},
         "xcb",
         false},
        {"a platform that needs no display, with its options",
         Machine{},
         {"offscreen:size=800x600"},
         {},
         "offscreen:size=800x600",
         false},
        {"names in any case, as Qt matches them",
         waylandSession(true),
         {"Wayland"},
         {},
         "Wayland",
         false},
        {"a plugin of another package",
         Machine{},
         {"vnc"},
         {},
         "Qt's platform plugin vnc is not installed (Debian's package qt6-qpa-plugins has it)",
         true},
        // The name as typed, without its options, made safe for a terminal.
        {"an unknown platform",
         xSession(),
         {"bogus\x1b[2J:option"},
         {},
         "Qt has no platform plugin 'bogus\\x1b[2J'",
         true},
    };
    for (const auto& c : cases) {
        const auto chosen = choosePlatform(c.platform, c.display, c.machine.probes());
        if (c.missing) {
            ASSERT_TRUE(std::holds_alternative<MissingDisplay>(chosen)) << c.what;
            const std::string& line = std::get<MissingDisplay>(chosen).what;
            EXPECT_EQ(line, c.expected) << c.what;
            EXPECT_EQ(line.find('\n'), std::string::npos) << c.what;
        } else {
            ASSERT_TRUE(std::holds_alternative<forms::qt::ChosenPlatform>(chosen)) << c.what;
            EXPECT_EQ(std::get<forms::qt::ChosenPlatform>(chosen).platform, c.expected) << c.what;
            EXPECT_EQ(std::get<forms::qt::ChosenPlatform>(chosen).notice, "") << c.what;
        }
    }
}

// A compositor that answers the protocol's round trip and nothing more, on its own thread.
class FakeCompositor {
  public:
    explicit FakeCompositor(const char* socket) : display_(wl_display_create()) {
        added_ = wl_display_add_socket(display_, socket) == 0;
        thread_ = std::thread([this] {
            while (!stop_) {
                wl_event_loop_dispatch(wl_display_get_event_loop(display_), 20);
                wl_display_flush_clients(display_);
            }
        });
    }
    ~FakeCompositor() {
        stop_ = true;
        thread_.join();
        // A probe's hang-up may not have been dispatched yet: its client goes with the display.
        wl_display_destroy_clients(display_);
        wl_display_destroy(display_);
    }
    bool added() const { return added_; }

  private:
    wl_display* display_;
    bool added_ = false;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

// A socket file that nothing listens on, as a compositor that crashed leaves behind.
void leaveDeadSocket(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(fd);
}

class MachineProbes : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(runtime_.isValid());
        setenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit().constData(), 1);
        unsetenv("WAYLAND_SOCKET");
    }
    bool answersAt(const char* socket) {
        setenv("WAYLAND_DISPLAY", socket, 1);
        return forms::qt::machineProbes().compositorAnswers() == Reply::answers;
    }
    QTemporaryDir runtime_;
};

TEST_F(MachineProbes, TheCompositorAnswersOnlyWhereOneListens) {
    const FakeCompositor compositor("wayland-live");
    ASSERT_TRUE(compositor.added());
    leaveDeadSocket(runtime_.filePath("wayland-dead").toStdString());
    EXPECT_TRUE(answersAt("wayland-live"));
    EXPECT_TRUE(answersAt(runtime_.filePath("wayland-live").toLocal8Bit().constData()));
    EXPECT_FALSE(answersAt("wayland-dead"));
    EXPECT_FALSE(answersAt("wayland-none"));
}

TEST_F(MachineProbes, PluginsAreFoundByTheirNamesAndNoXServerByAName) {
    const forms::qt::DisplayProbes probes = forms::qt::machineProbes(runtime_.path().toStdString());
    // Debian's Qt brings these; the test packages bring the Wayland plugin.
    for (const char* name : {"xcb", "offscreen", "wayland", "wayland-egl", "XCB"}) {
        EXPECT_TRUE(probes.hasPlugin(name)) << name;
    }
    EXPECT_FALSE(probes.hasPlugin("bogus"));
    // A folder of -platformpluginpath, as given, relative to the working folder or not.
    const QString folder = QStringLiteral(LAPKOR_BROKEN_PLATFORMS);
    for (const QString& path : {folder, QDir::current().relativeFilePath(folder)}) {
        EXPECT_TRUE(forms::qt::machineProbes(path.toStdString()).hasPlugin("lapkor-broken"))
            << path.toStdString();
    }
    EXPECT_FALSE(probes.hasPlugin("lapkor-broken"));
    EXPECT_FALSE(probes.hasPlugin("wayland-")) << "a name is matched whole";
    EXPECT_EQ(probes.displayAnswers(":9999"), Reply::cannotConnect);
}

}  // namespace
}  // namespace desktop_test
