// The display check's questions put to the machine: Qt's plugin folders, the Wayland socket,
// the X server, the framebuffer, a TCP port.
#include <fcntl.h>
#include <linux/fb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "display_check.h"

namespace app {

namespace {

// Where Qt looks for platform plugins, in its order.
QStringList pluginFolders(const std::optional<std::string>& pluginPath) {
    QStringList folders;
    if (pluginPath) {
        folders << QString::fromLocal8Bit(pluginPath->c_str());
    }
    if (const char* fromEnvironment = std::getenv("QT_QPA_PLATFORM_PLUGIN_PATH")) {
        folders << QString::fromLocal8Bit(fromEnvironment);
    }
    for (const QString& library : QCoreApplication::libraryPaths()) {
        folders << library + QStringLiteral("/platforms");
    }
    return folders;
}

// The names of every plugin in `folders`, in lower case, as Qt matches them in any case. Read
// from each plugin's metadata, which Qt keeps apart from its code: nothing is loaded.
QSet<QString> pluginNames(const QStringList& folders) {
    QSet<QString> names;
    for (const QString& folder : folders) {
        const QDir directory(folder);
        for (const QString& file : directory.entryList(QDir::Files)) {
            const QJsonObject metaData = QPluginLoader(directory.absoluteFilePath(file)).metaData();
            for (const auto key : metaData.value(QStringLiteral("MetaData"))
                                      .toObject()
                                      .value(QStringLiteral("Keys"))
                                      .toArray()) {
                names.insert(key.toString().toLower());
            }
        }
    }
    return names;
}

// A server that takes the connection and then says nothing would keep a call waiting for
// good, and neither library can be told to give up. So the call is made in a child process,
// which is killed when it has not answered by then. A live server answers in milliseconds.
constexpr int kDeadlineMs = 2000;

// How `call` went in a child process: `call` says whether the server answered.
template <typename Call>
Reply askWithDeadline(const Call& call) {
    // Where no child can be made, the call is made here, with no deadline.
    const auto here = [&call] { return call() ? Reply::answers : Reply::cannotConnect; };
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) {
        return here();
    }
    // The check runs before Qt starts, so the program has no other thread for the child to
    // miss; the child ends with _exit and runs none of the parent's handlers.
    const pid_t child = fork();
    if (child == 0) {
        // The connection goes with the child.
        close(channel[0]);
        const char answer = call() ? 'y' : 'n';
        [[maybe_unused]] const ssize_t written = write(channel[1], &answer, 1);
        _exit(0);
    }
    close(channel[1]);
    char answer = '\0';
    if (child > 0) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd ready{channel[0], POLLIN, 0};
            const int polled = poll(&ready, 1, int(std::max<long>(left.count(), 0)));
            if (polled > 0) {
                // Nothing to read is a child that died without answering.
                if (read(channel[0], &answer, 1) != 1) {
                    answer = 'n';
                }
                break;
            }
            if (polled == 0 || errno != EINTR) {
                kill(child, SIGKILL);
                break;
            }
        }
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    close(channel[0]);
    if (child < 0) {
        return here();
    }
    return answer == 'y'   ? Reply::answers
           : answer == 'n' ? Reply::cannotConnect
                           : Reply::doesNotAnswer;
}

void silent(const char*, va_list) {}

Reply compositorAnswers() {
    // A socket handed over by number can be taken only once, and it is Qt's to take.
    if (std::getenv("WAYLAND_SOCKET") != nullptr) {
        return Reply::answers;
    }
    return askWithDeadline([] {
        // The library's own complaints would be lines beside the one the program prints.
        wl_log_set_handler_client(silent);
        wl_display* display = wl_display_connect(nullptr);
        return display != nullptr && wl_display_roundtrip(display) >= 0;
    });
}

Reply displayAnswers(const char* display) {
    return askWithDeadline([display] {
        // The connection's setup is the server's first answer.
        xcb_connection_t* connection = xcb_connect(display, nullptr);
        return xcb_connection_has_error(connection) == 0;
    });
}

std::optional<std::string> framebufferProblem(const std::string& device) {
    // Asked what the plugin asks first; without blocking, whatever the path names.
    int fd = open(device.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        fd = open(device.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    }
    if (fd < 0) {
        return std::strerror(errno);
    }
    fb_fix_screeninfo fixed{};
    fb_var_screeninfo variable{};
    const bool framebuffer = ioctl(fd, FBIOGET_FSCREENINFO, &fixed) == 0 &&
                             ioctl(fd, FBIOGET_VSCREENINFO, &variable) == 0;
    close(fd);
    if (!framebuffer) {
        return std::string("not a framebuffer");
    }
    return std::nullopt;
}

std::optional<std::string> portProblem(int port) {
    // As the plugin listens: on every address, IPv6 and IPv4 at once where the machine has both,
    // with SO_REUSEADDR, as Qt's server sockets have it.
    int fd = socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int bound = -1;
    const int on = 1, off = 0;
    if (fd >= 0) {
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_addr = in6addr_any;
        address.sin6_port = htons(uint16_t(port));
        bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } else {
        fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            return std::strerror(errno);
        }
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        address.sin_port = htons(uint16_t(port));
        bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    const int error = errno;
    close(fd);
    if (bound != 0) {
        return std::strerror(error);
    }
    return std::nullopt;
}

}  // namespace

DisplayProbes machineProbes(const std::optional<std::string>& pluginPath) {
    return {
        [](const char* name) -> const char* { return std::getenv(name); },
        // The folders are read once, however many platforms are tried.
        [names = pluginNames(pluginFolders(pluginPath))](std::string_view name) {
            return names.contains(QString::fromUtf8(name.data(), qsizetype(name.size())).toLower());
        },
        compositorAnswers, displayAnswers, framebufferProblem, portProblem};
}

}  // namespace app
