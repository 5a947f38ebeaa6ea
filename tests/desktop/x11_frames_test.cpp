// Qt is told to send the window's frames in the X requests only for a small window on a local X
// server, and never against a choice the user made.
#include "x11_frames.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(X11Frames, GoInTheRequestsForASmallWindowOnALocalServerUnlessChosen) {
    const struct {
        const char* platform;
        const char* display;
        long width, height;
        bool chosen;
        bool inRequests;
    } cases[] = {
        {"xcb", ":0", 795, 440, false, true},
        {"xcb", ":12.0", 795, 440, false, true},
        {"xcb", "unix:0", 795, 440, false, true},
        {"xcb", "/tmp/launch-x/org.x:0", 795, 440, false, true},
        {"xcb:nograb", ":0", 795, 440, false, true},
        {"xcb", ":0", 1024, 1024, false, true},
        {"xcb", ":0", 1025, 1024, false, false},
        {"xcb", ":0", 795, 440, true, false},
        {"xcb", "remote:0", 795, 440, false, false},
        {"xcb", "localhost:10.0", 795, 440, false, false},
        {"xcb", "", 795, 440, false, false},
        {"wayland", ":0", 795, 440, false, false},
        {"offscreen", ":0", 795, 440, false, false},
        {"xcbx", ":0", 795, 440, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(framesInRequests(c.platform, c.display, c.width, c.height, c.chosen),
                  c.inRequests)
            << c.platform << " " << c.display << " " << c.width << "x" << c.height
            << (c.chosen ? " chosen" : "");
    }
}

}  // namespace
}  // namespace app
