// Which platform the game hands to Qt, or the one line that says what is missing: Qt's own
// choice for every kind of session, on a machine of the test's making, and the machine's
// real answers to the check's questions.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-server.h>

#include <QDir>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "display_check.h"

namespace desktop_test {
namespace {

using app::choosePlatform;
using app::MissingDisplay;

using app::Reply;

// A made-up machine as plain data, which probes() turns into the questions choosePlatform asks. By
// default nothing is set in the environment, the three usual plugins are there, no compositor or X
// server can be reached, no framebuffer exists and all ports are free, so a case states only what
// differs.
struct Machine {
    std::map<std::string, std::string> environment;
    // The transparent comparison lets the probe look up a std::string_view as it comes; with the
    // default one, contains() would take nothing but a std::string and the probe would not
    // compile.
    std::set<std::string, std::less<>> plugins{"xcb", "wayland", "offscreen"};
    Reply compositor = Reply::cannotConnect;
    // Displays that answer, then those that take the connection and stay silent. A name in neither
    // set cannot be connected to, and one in both counts as live, since the probe looks here
    // first.
    std::set<std::string, std::less<>> liveDisplays;
    std::set<std::string, std::less<>> silentDisplays;
    // Framebuffers by device, with why the plugin could not draw there; those not named are
    // missing.
    std::map<std::string, std::optional<std::string>, std::less<>> framebuffers;
    std::set<int> takenPorts;
    // How many times a compositor or an X server was asked.
    mutable int calls = 0;

    // The functions keep a pointer to this Machine and copy nothing, so it must stay in place
    // while they are used, and a change made to it later shows in their answers. Their order is
    // that of the members of DisplayProbes. They run on a const Machine, which is why the count of
    // calls is mutable.
    app::DisplayProbes probes() const {
        return {[this](const char* name) -> const char* {
                    const auto found = environment.find(name);
                    // A variable that is not set gives null, which is not the same as one set to
                    // nothing. The pointer leads into the map's own string and holds until that
                    // entry is changed or removed.
                    return found == environment.end() ? nullptr : found->second.c_str();
                },
                [this](std::string_view name) { return plugins.contains(name); },
                [this] {
                    // Counted before the answer, so that a call that fails to connect counts as
                    // much as one that succeeds.
                    ++calls;
                    return compositor;
                },
                [this](const char* display) {
                    ++calls;
                    const auto fromEnvironment = environment.find("DISPLAY");
                    // A name given by the caller wins, and null stands for the one in DISPLAY, as
                    // for the X library: asked for ":5" with DISPLAY at ":1", the probe looks up
                    // ":5".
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
                    // Three outcomes: a device not in the map does not exist, one mapped to
                    // nullopt can be drawn on, and one mapped to a text fails with that text.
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

// With `answers` false the variables still name a compositor and only the connection fails, as
// after a crash. The session then looks like a Wayland one until the compositor is asked.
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
// The X server is live in both forms, so the flag alone decides whether there is a compositor to
// prefer to it.
Machine bothSessions(bool compositorAnswers) {
    Machine machine = waylandSession(compositorAnswers);
    machine.environment["DISPLAY"] = ":1";
    machine.liveDisplays = {":1"};
    return machine;
}
// Takes its machine by value and returns the changed copy, so a machine shared by several cases
// stays as it was. An old value is replaced, and the displays are left alone: xSession() with
// DISPLAY at ":2" still has only ":1" live, so connecting to ":2" fails.
Machine with(Machine machine, const std::string& name, const std::string& value) {
    machine.environment[name] = value;
    return machine;
}
Machine withoutWaylandPlugin(Machine machine) {
    machine.plugins.erase("wayland");
    return machine;
}

// The parts of the expected lines that several cases share. They are plain character pointers, so
// one of two joined with + has to be made a std::string first.
constexpr const char* kNoX = "no X display to open the window on (DISPLAY is not set)";
constexpr const char* kDeadSocket = "cannot connect to the Wayland compositor 'wayland-1'";

// Each row is a machine, the two command-line options and the outcome. `missing` tells how to read
// `expected`: as the platform handed to Qt, options and letter case kept as typed, or as the whole
// line that says why there is none.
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
             // WAYLAND_DISPLAY is left out on purpose: the session's type alone has to lead to
             // Wayland, and the compositor is there to answer.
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
             // The socket's name is still "wayland-1", which has no folder to be looked up in once
             // XDG_RUNTIME_DIR is gone. The line must give that as the cause after the failed
             // connection.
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
    // The rows stay in the array for the whole loop, so the pointer that probes() takes to
    // c.machine is good throughout choosePlatform.
    for (const auto& c : cases) {
        const auto chosen = choosePlatform(c.platform, c.display, c.machine.probes());
        if (c.missing) {
            // Checked with ASSERT because std::get on the other alternative throws. A failure here
            // ends the whole test, so the rows after it are not tried.
            ASSERT_TRUE(std::holds_alternative<MissingDisplay>(chosen)) << c.what;
            const std::string& line = std::get<MissingDisplay>(chosen).what;
            EXPECT_EQ(line, c.expected) << c.what;
            EXPECT_EQ(line.find('\n'), std::string::npos) << c.what;
        } else {
            ASSERT_TRUE(std::holds_alternative<app::ChosenPlatform>(chosen)) << c.what;
            EXPECT_EQ(std::get<app::ChosenPlatform>(chosen).platform, c.expected) << c.what;
            // No server in this table is silent, so nothing was waited for and there is nothing to
            // tell the player, even where the first choice was dropped for X11.
            EXPECT_EQ(std::get<app::ChosenPlatform>(chosen).notice, "") << c.what;
        }
    }
}

// Turns every server of the machine from live to silent. The live set has to be emptied after the
// copy, because the display probe looks there first and would go on answering.
Machine silent(Machine machine) {
    machine.compositor = Reply::doesNotAnswer;
    machine.silentDisplays = machine.liveDisplays;
    machine.liveDisplays.clear();
    return machine;
}
// Without a `problem` the device is one that can be drawn on; with one it exists but fails with
// that text. Leaving the device out of the map altogether is the third state, a missing file.
Machine withFramebuffer(Machine machine, const std::string& device,
                        std::optional<std::string> problem = std::nullopt) {
    machine.framebuffers[device] = std::move(problem);
    return machine;
}
// Adds to the plugins the machine has already, so a case built on Machine{} still has xcb, wayland
// and offscreen besides the names given here.
Machine withPlugins(Machine machine, std::initializer_list<const char*> names) {
    machine.plugins.insert(names.begin(), names.end());
    return machine;
}

constexpr const char* kSilentCompositor = "the Wayland compositor 'wayland-1' does not answer";
constexpr const char* kNoFramebuffer =
    "Qt's platform plugin linuxfb cannot draw on the framebuffer '/dev/fb0': No such file or "
    "directory";

// A compositor or an X server that does not answer is waited for once, until the probe's
// deadline, and then the next platform is tried, with a notice; a plugin that needs a device or
// a port of its own is taken only where it has it.
TEST(ChoosePlatform, LeavesASilentServerForTheNextPlatformAndLooksForWhatAPluginNeeds) {
    // The two machines the rows start from: one where both servers answer and one with no session
    // at all. Both have the extra plugins, so a refusal in these rows comes from what the plugin
    // needs and not from its absence. The rows take copies, and so each has a count of calls
    // starting at 0.
    const Machine both = withPlugins(bothSessions(true), {"linuxfb", "vnc", "vkkhrdisplay"});
    const Machine none = withPlugins(Machine{}, {"linuxfb", "vnc", "vkkhrdisplay", "minimal"});
    const struct {
        const char* what;
        Machine machine;
        std::optional<std::string> platform;  // -platform
        std::optional<std::string> display;   // -display
        std::string expected;                 // the platform, or the line after "lapkor: "
        std::string notice;                   // the line before Qt starts, for a platform
        int calls;                            // how many times a server was asked
    } cases[] = {
        {"both, the compositor silent: X11, with a notice",
         [&] {
             // Only the compositor goes silent; the X server of `both` stays live. That makes two
             // calls, one to each, and a notice that names the one given up.
             Machine machine = both;
             machine.compositor = Reply::doesNotAnswer;
             return machine;
         }(),
         {},
         {},
         "xcb",
         kSilentCompositor + std::string("; trying X11"),
         2},
        {"Wayland only, the compositor silent",
         silent(waylandSession(true)),
         {},
         {},
         kSilentCompositor + std::string("; ") + kNoX,
         "",
         2},
        {"X11 only, the server silent",
         silent(xSession()),
         {},
         {},
         "the X server ':1' does not answer",
         "",
         1},
        {"-display names the silent server",
         [] {
             // ":1" stays live and in DISPLAY, so an answer from it would show that -display was
             // passed over. Only ":5" may be asked, hence the single call.
             Machine machine = xSession();
             machine.silentDisplays = {":5"};
             return machine;
         }(),
         {},
         {":5"},
         "the X server ':5' does not answer",
         "",
         1},
        {"both silent, a list: each asked once, both named",
         with(silent(both), "QT_QPA_PLATFORM", "wayland;xcb;wayland-egl;xcb;offscreen"),
         {},
         {},
         "offscreen",
         kSilentCompositor + std::string("; the X server ':1' does not answer; trying 'offscreen'"),
         2},
        {"the X server silent, then Wayland",
         [&] {
             // The list puts X first, against the usual order, so here the X server is the one
             // waited for and Wayland the one fallen back to. Clearing the live set is what makes
             // ":1" silent.
             Machine machine = with(both, "QT_QPA_PLATFORM", "xcb;wayland");
             machine.silentDisplays = {":1"};
             machine.liveDisplays.clear();
             return machine;
         }(),
         {},
         {},
         "wayland",
         "the X server ':1' does not answer; trying Wayland",
         2},
        {"-platform wayland, silent: no falling back",
         silent(both),
         {"wayland"},
         {},
         kSilentCompositor,
         "",
         1},
        {"a Wayland session by its type: the default socket silent",
         [] {
             // No WAYLAND_DISPLAY is set, so the notice has to name the default socket,
             // "wayland-0". DISPLAY is still ":1" and live, which gives the second call and the
             // platform.
             Machine machine = xSession();
             machine.environment["XDG_SESSION_TYPE"] = "wayland";
             machine.compositor = Reply::doesNotAnswer;
             return machine;
         }(),
         {},
         {},
         "xcb",
         "the Wayland compositor 'wayland-0' does not answer; trying X11",
         2},
        {"a dead socket, then X11: no notice, nothing was waited for",
         bothSessions(false),
         {},
         {},
         "xcb",
         "",
         2},
        {"linuxfb without a framebuffer", none, {"linuxfb"}, {}, kNoFramebuffer, "", 0},
        {"linuxfb on /dev/fb0",
         withFramebuffer(none, "/dev/fb0"),
         {"linuxfb"},
         {},
         "linuxfb",
         "",
         0},
        {"linuxfb on Android's place for it",
         withFramebuffer(none, "/dev/graphics/fb0"),
         {"linuxfb"},
         {},
         "linuxfb",
         "",
         0},
        {"linuxfb's fb option, in any case of the name",
         withFramebuffer(none, "/dev/fb1"),
         {"LinuxFB:size=800x600:fb=/dev/fb1"},
         {},
         "LinuxFB:size=800x600:fb=/dev/fb1",
         "",
         0},
        {"linuxfb's fb option names what is not there",
         withFramebuffer(none, "/dev/fb0"),
         {"linuxfb:fb=/dev/fb1"},
         {},
         "Qt's platform plugin linuxfb cannot draw on the framebuffer '/dev/fb1': No such file or "
         "directory",
         "",
         0},
        {"linuxfb on what is no framebuffer, named safely",
         withFramebuffer(none, "/dev/\x1b[2J", "not a framebuffer"),
         {"linuxfb:fb=/dev/\x1b[2J"},
         {},
         "Qt's platform plugin linuxfb cannot draw on the framebuffer '/dev/\\x1b[2J': not a "
         "framebuffer",
         "",
         0},
        {"linuxfb on DRM: left to Qt",
         with(none, "QT_QPA_FB_DRM", "1"),
         {"linuxfb"},
         {},
         "linuxfb",
         "",
         0},
        {"QT_QPA_FB_DRM=0 is the framebuffer",
         with(none, "QT_QPA_FB_DRM", "0"),
         {"linuxfb"},
         {},
         kNoFramebuffer,
         "",
         0},
        {"linuxfb without a framebuffer, then X11: as a missing plugin, no notice",
         with(both, "QT_QPA_PLATFORM", "linuxfb;xcb"),
         {},
         {},
         "xcb",
         "",
         1},
        {"vnc on its port", none, {"vnc"}, {}, "vnc", "", 0},
        {"vnc, its port taken",
         [&] {
             Machine machine = none;
             machine.takenPorts = {5900};
             return machine;
         }(),
         {"vnc"},
         {},
         "Qt's platform plugin vnc cannot listen on port 5900: Address already in use",
         "",
         0},
        {"vnc on a port of its option",
         [&] {
             // Port 5900 is taken here too, so the row passes only if the port comes from the
             // option: 5901 is free, while a check of 5900 would refuse the plugin.
             Machine machine = none;
             machine.takenPorts = {5900};
             return machine;
         }(),
         {"vnc:size=640x480:port=5901"},
         {},
         "vnc:size=640x480:port=5901",
         "",
         0},
        {"vkkhrdisplay cannot show the window",
         none,
         {"vkkhrdisplay"},
         {},
         "Qt's platform plugin vkkhrdisplay shows only Vulkan windows, not the game's",
         "",
         0},
        {"minimal needs nothing", none, {"minimal"}, {}, "minimal", "", 0},
    };
    // As `notice` is empty both for a refusal and for a platform chosen quietly, the result picks
    // the branch. A row that gets the wrong kind still fails: a refusal's line is compared with a
    // platform's name, or a platform with the expected line, and the message shows both.
    for (const auto& c : cases) {
        const auto chosen = choosePlatform(c.platform, c.display, c.machine.probes());
        if (c.notice.empty() && !std::holds_alternative<app::ChosenPlatform>(chosen)) {
            ASSERT_TRUE(std::holds_alternative<MissingDisplay>(chosen)) << c.what;
            EXPECT_EQ(std::get<MissingDisplay>(chosen).what, c.expected) << c.what;
        } else {
            // The text after << is evaluated only when the assertion fails, and then the variant
            // does hold a MissingDisplay, so this std::get cannot throw on a passing row.
            ASSERT_TRUE(std::holds_alternative<app::ChosenPlatform>(chosen))
                << c.what << ": " << std::get<MissingDisplay>(chosen).what;
            EXPECT_EQ(std::get<app::ChosenPlatform>(chosen).platform, c.expected) << c.what;
            EXPECT_EQ(std::get<app::ChosenPlatform>(chosen).notice, c.notice) << c.what;
        }
        // Shows that an answer is remembered. In "wayland;xcb;wayland-egl;xcb;offscreen" with both
        // silent, four entries need a server, yet the count is 2: the compositor's answer serves
        // both Wayland names and the X server's both xcb entries. Asking again would mean waiting
        // out the deadline again.
        EXPECT_EQ(c.machine.calls, c.calls) << c.what;
    }
}

// A compositor that answers the protocol's round trip and nothing more, on its own thread.
class FakeCompositor {
  public:
    // The socket is made in XDG_RUNTIME_DIR, so that must be set before. It is added before the
    // thread starts, so a client can connect as soon as the constructor returns, and from then
    // until the join only the thread touches the display. Whether adding worked is kept for
    // added(), as a constructor cannot use ASSERT.
    explicit FakeCompositor(const char* socket) : display_(wl_display_create()) {
        added_ = wl_display_add_socket(display_, socket) == 0;
        thread_ = std::thread([this] {
            while (!stop_) {
                // Waits at most 20 ms for a request, which bounds how long the destructor waits
                // for the thread to see stop_. The flush is needed because replies are only
                // buffered by the dispatch: without it the client would wait for the end of its
                // round trip in vain.
                wl_event_loop_dispatch(wl_display_get_event_loop(display_), 20);
                wl_display_flush_clients(display_);
            }
        });
    }
    ~FakeCompositor() {
        // The order matters: the thread uses display_ until it has been joined, so the display may
        // be destroyed only after that, and its clients before it.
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
    // Written by the test's thread and read by the compositor's, hence atomic.
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

// A socket file that nothing listens on, as a compositor that crashed leaves behind.
void leaveDeadSocket(const std::string& path) {
    // bind() creates the file and close() leaves it there. As listen() is never called, a later
    // connection finds the file and is refused, which is a different failure from finding no file.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(fd);
}

// A server that takes every connection and never says a word: a listening socket that nothing
// reads. `path` names a socket file or, after a leading '@', an abstract socket.
class SilentServer {
  public:
    // The server never accepts: the kernel itself completes a connection to a listening socket and
    // keeps it in the queue, so the client connects and then waits for a reply that does not come.
    explicit SilentServer(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // An abstract name begins with a zero byte where the path has its '@', so the copy skips
        // the first character on both sides and leaves that byte of the zeroed address alone.
        const bool abstract = path.starts_with('@');
        std::strncpy(address.sun_path + (abstract ? 1 : 0), path.c_str() + (abstract ? 1 : 0),
                     sizeof address.sun_path - 2);
        // An abstract name is as long as it is said to be.
        const auto length =
            socklen_t(abstract ? offsetof(sockaddr_un, sun_path) + path.size() : sizeof address);
        // For an abstract socket all bytes within the length belong to the name.
        // "@/tmp/.X11-unix/X6000" has 21 characters, the '@' standing for the zero byte, so 21
        // bytes follow the offset of sun_path; with the full size the trailing zeros would make it
        // another name, which the X library would not find. A name already in use fails in bind(),
        // and listen() is then not tried.
        listening_ = bind(fd_, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                     listen(fd_, 16) == 0;
    }
    ~SilentServer() { close(fd_); }
    // Not copyable, since two owners would close the same descriptor.
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    bool listening() const { return listening_; }

  private:
    int fd_;
    bool listening_ = false;
};

// A silent X server on the first free display from :6000, where the X library looks first (the
// abstract socket), so no file is left behind; gives the display's name.
std::string silentXServer(std::unique_ptr<SilentServer>& server) {
    // A display whose socket file exists is passed over even if its abstract name is free, because
    // it may belong to a real server. The name is also tried by binding it, so a display in use
    // without a file is passed over as well.
    for (int number = 6000; number < 7000; ++number) {
        const std::string socketFile = "/tmp/.X11-unix/X" + std::to_string(number);
        if (access(socketFile.c_str(), F_OK) == 0) {
            continue;
        }
        // The caller's pointer owns the server and must be kept as long as the display is to be
        // silent. One that could not bind is closed when the next attempt replaces it.
        server = std::make_unique<SilentServer>("@" + socketFile);
        if (server->listening()) {
            return ":" + std::to_string(number);
        }
    }
    return "";
}

// These tests put the same questions to the real machine. The environment belongs to the whole
// process, so each test first points XDG_RUNTIME_DIR at a temporary folder of its own, where the
// sockets it makes cannot meet those of the user's session.
class MachineProbes : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(runtime_.isValid());
        setenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit().constData(), 1);
        // The Wayland client library takes an inherited connection from WAYLAND_SOCKET before it
        // looks at WAYLAND_DISPLAY, so with it set the tests would not reach their own sockets.
        unsetenv("WAYLAND_SOCKET");
    }
    // The variable is set before the probes are made, so they see this socket whether they read it
    // at once or when asked. It keeps this value afterwards.
    Reply replyAt(const char* socket) {
        setenv("WAYLAND_DISPLAY", socket, 1);
        return app::machineProbes().compositorAnswers();
    }
    QTemporaryDir runtime_;
};

TEST_F(MachineProbes, TheCompositorAnswersOnlyWhereOneListens) {
    const FakeCompositor compositor("wayland-live");
    ASSERT_TRUE(compositor.added());
    leaveDeadSocket(runtime_.filePath("wayland-dead").toStdString());
    EXPECT_EQ(replyAt("wayland-live"), Reply::answers);
    // An absolute path is taken as it is, without XDG_RUNTIME_DIR, and leads to the same socket as
    // the bare name above.
    EXPECT_EQ(replyAt(runtime_.filePath("wayland-live").toLocal8Bit().constData()), Reply::answers);
    EXPECT_EQ(replyAt("wayland-dead"), Reply::cannotConnect);
    EXPECT_EQ(replyAt("wayland-none"), Reply::cannotConnect);
}

// Given up at the probe's deadline of a second or two, whatever the server does meanwhile; the
// bound here leaves room for a loaded machine.
TEST_F(MachineProbes, AServerThatTakesTheCallAndSaysNothingIsGivenUpInGoodTime) {
    const SilentServer compositor(runtime_.filePath("wayland-silent").toStdString());
    ASSERT_TRUE(compositor.listening());
    std::unique_ptr<SilentServer> xServer;
    const std::string display = silentXServer(xServer);
    ASSERT_NE(display, "") << "no free display";
    const app::DisplayProbes probes = app::machineProbes();
    // Copied into a string below, because a later setenv may invalidate the pointer getenv gave.
    const char* given = std::getenv("DISPLAY");
    const std::optional<std::string> outerDisplay =
        given != nullptr ? std::optional<std::string>(given) : std::nullopt;
    const struct {
        const char* what;
        std::function<Reply()> ask;
    } cases[] = {
        {"the compositor", [&] { return replyAt("wayland-silent"); }},
        {"the X server", [&] { return probes.displayAnswers(display.c_str()); }},
        {"the X server in DISPLAY",
         [&] {
             // Null makes the probe take the display from the environment, so DISPLAY has to be
             // changed for this case. The value from outside is put back after the loop, which is
             // reached even when a case fails, as the loop uses only EXPECT.
             setenv("DISPLAY", display.c_str(), 1);
             return probes.displayAnswers(nullptr);
         }},
    };
    for (const auto& c : cases) {
        // The steady clock, so that a change of the system's time during the wait cannot spoil the
        // measurement.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(c.ask(), Reply::doesNotAnswer) << c.what;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << c.what;
    }
    if (outerDisplay) {
        setenv("DISPLAY", outerDisplay->c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}

// The framebuffer as linuxfb first asks it, and a port as vnc listens on it.
TEST_F(MachineProbes, AFramebufferIsOneThatAnswersAsOneAndAPortOneThatIsFree) {
    const std::string fifo = runtime_.filePath("fifo").toStdString();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const app::DisplayProbes probes = app::machineProbes();
    const struct {
        std::string device;
        const char* problem;
    } cases[] = {
        {runtime_.filePath("fb0").toStdString(), "No such file or directory"},
        {"/dev/null", "not a framebuffer"},
        {runtime_.path().toStdString(), "not a framebuffer"},
        // Opened without waiting for a writer.
        {fifo, "not a framebuffer"},
    };
    for (const auto& c : cases) {
        // The probe's answer is an optional, and an empty one equals no text, so a device wrongly
        // taken for a framebuffer fails here too.
        EXPECT_EQ(probes.framebufferProblem(c.device), c.problem) << c.device;
    }

    // The zeroed address means every IPv4 address and port 0, for which the kernel picks a free
    // port. getsockname then tells which, in network byte order, so no fixed port has to be free
    // on the machine.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), length), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int port = ntohs(address.sin_port);
    EXPECT_EQ(probes.portProblem(port), "Address already in use") << "IPv4's, on every address";
    close(listener);
    // The listener never had a connection, so closing it leaves nothing behind that would hold the
    // port.
    EXPECT_EQ(probes.portProblem(port), std::nullopt) << "free again";
}

TEST_F(MachineProbes, PluginsAreFoundByTheirNamesAndNoXServerByAName) {
    // The folder given here has no plugins in it, so the names found below come from Qt's own
    // places: a folder given is searched besides those, not in their stead.
    const app::DisplayProbes probes = app::machineProbes(runtime_.path().toStdString());
    // Debian's Qt brings these; the test packages bring the Wayland plugin.
    for (const char* name : {"xcb", "offscreen", "wayland", "wayland-egl", "XCB"}) {
        EXPECT_TRUE(probes.hasPlugin(name)) << name;
    }
    EXPECT_FALSE(probes.hasPlugin("bogus"));
    // A folder of -platformpluginpath, as given, relative to the working folder or not.
    const QString folder = QStringLiteral(LAPKOR_BROKEN_PLATFORMS);
    for (const QString& path : {folder, QDir::current().relativeFilePath(folder)}) {
        EXPECT_TRUE(app::machineProbes(path.toStdString()).hasPlugin("lapkor-broken"))
            << path.toStdString();
    }
    // These probes were made with another folder, so finding the plugin here would mean that the
    // search above had left its folder behind for others.
    EXPECT_FALSE(probes.hasPlugin("lapkor-broken"));
    EXPECT_FALSE(probes.hasPlugin("wayland-")) << "a name is matched whole";
    EXPECT_EQ(probes.displayAnswers(":9999"), Reply::cannotConnect);
}

}  // namespace
}  // namespace desktop_test
