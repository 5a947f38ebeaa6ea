#include "platform_start.h"

#include <QString>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace app {

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

// Qt's message handler is a plain function, so what it holds is global.
std::vector<HeldMessage>& held() {
    static std::vector<HeldMessage> messages;
    return messages;
}

void hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::cerr << "lapkor: Qt could not start its platform plugin for the window\n";
        std::_Exit(1);
    }
    held().push_back({type, context.category != nullptr ? context.category : "", text});
}

}  // namespace

PlatformStart::PlatformStart() : previous_(qInstallMessageHandler(hold)) {}

void PlatformStart::fail(std::string_view line) const {
    std::cerr << "lapkor: " << line << '\n';
    std::_Exit(1);
}

PlatformStart::~PlatformStart() {
    qInstallMessageHandler(previous_);
    for (const HeldMessage& message : held()) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        // Through whichever handler is installed again, Qt's own or one set before.
        qt_message_output(message.type, context, message.text);
    }
    held().clear();
}

}  // namespace app
