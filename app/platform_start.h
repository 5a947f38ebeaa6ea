// Qt aborts, with a page of its own text, when the platform plugin it was told to use cannot
// start after all: a plugin that is installed but broken, a library it needs missing. While it
// starts, the program holds Qt's messages back and turns such an abort into one line.
#pragma once

#include <QtGlobal>
#include <string_view>

namespace app {

// From construction to destruction, a fatal message from Qt ends the program with one line on
// standard error and exit status 1; the other messages are let through at the end.
class PlatformStart {
  public:
    PlatformStart();
    ~PlatformStart();
    // Ends the program with `line` on standard error and exit status 1; the messages held
    // back go with it, as they would only say the same at length.
    [[noreturn]] void fail(std::string_view line) const;

    PlatformStart(const PlatformStart&) = delete;
    PlatformStart& operator=(const PlatformStart&) = delete;

  private:
    QtMessageHandler previous_;
};

}  // namespace app
