// The display check's questions put to the machine: Qt's plugin folders, the Wayland socket,
// the X server.
#include <wayland-client.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QSet>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "forms/qt/display_check.h"

namespace forms::qt {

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

void silent(const char*, va_list) {}
void toStandardError(const char* format, va_list arguments) {
    std::vfprintf(stderr, format, arguments);
}

bool compositorAnswers() {
    // A socket handed over by number can be taken only once, and it is Qt's to take.
    if (std::getenv("WAYLAND_SOCKET") != nullptr) {
        return true;
    }
    // The library's own complaints would be lines beside the one the program prints; Qt's
    // connection later gets them as the library would print them.
    wl_log_set_handler_client(silent);
    wl_display* display = wl_display_connect(nullptr);
    const bool answers = display != nullptr && wl_display_roundtrip(display) >= 0;
    if (display != nullptr) {
        wl_display_disconnect(display);
    }
    wl_log_set_handler_client(toStandardError);
    return answers;
}

bool displayAnswers(const char* display) {
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    const bool connected = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return connected;
}

}  // namespace

DisplayProbes machineProbes(const std::optional<std::string>& pluginPath) {
    return {
        [](const char* name) -> const char* { return std::getenv(name); },
        // The folders are read once, however many platforms are tried.
        [names = pluginNames(pluginFolders(pluginPath))](std::string_view name) {
            return names.contains(QString::fromUtf8(name.data(), qsizetype(name.size())).toLower());
        },
        compositorAnswers, displayAnswers};
}

}  // namespace forms::qt
