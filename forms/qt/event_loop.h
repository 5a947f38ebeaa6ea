// Qt's event loop must not be unwound by an exception: Qt does not support it, and the C
// frames of the dispatcher below it may have no unwind tables. A handler's failure is kept
// instead and the loop asked to end, and whoever ran the loop gets the exception back.
#pragma once

#include <functional>

namespace forms::qt {

// Runs `handler`, called by Qt's event loop; an exception from it ends the loop, to be
// rethrown by runEventLoop.
void runHandler(const std::function<void()>& handler);

// QApplication::exec(), rethrowing the exception of a handler that ended it.
int runEventLoop();

}  // namespace forms::qt
