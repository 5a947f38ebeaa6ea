#include "forms/qt/event_loop.h"

#include <QApplication>
#include <exception>
#include <utility>

namespace forms::qt {

namespace {

// Qt's widgets live on one thread, and so does their event loop.
std::exception_ptr handlerFailure;

}  // namespace

void runHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        if (!handlerFailure) {
            handlerFailure = std::current_exception();
        }
        QCoreApplication::exit(1);
    }
}

int runEventLoop() {
    const int status = QApplication::exec();
    if (std::exception_ptr failure = std::exchange(handlerFailure, nullptr)) {
        std::rethrow_exception(failure);
    }
    return status;
}

}  // namespace forms::qt
