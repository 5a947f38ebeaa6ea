#include "x11_frames.h"

namespace app {

namespace {

// ":0", "unix:0" and a socket's path are this machine's server; "host:0" is reached over the
// network, where no memory is shared and Qt sends the requests anyway.
bool localDisplay(std::string_view display) {
    return display.starts_with(':') || display.starts_with("unix:") || display.starts_with('/');
}

}  // namespace

bool framesInRequests(std::string_view platform, std::string_view display, long width, long height,
                      bool chosen) {
    const bool x11 = platform == "xcb" || platform.starts_with("xcb:");
    return x11 && !chosen && localDisplay(display) &&
           width * height <= kLargestWindowSentInRequests;
}

}  // namespace app
