// How Qt's X11 window hands its frames to the X server. Through memory shared with a local
// server (MIT-SHM) Qt waits for the server's answer after every flush (a GetInputFocus round
// trip) before it draws into that memory again; for a small window, whose frames are a few
// squares, the wait costs more than copying those squares into the requests, and the server
// reads them no more slowly.
#pragma once

#include <string_view>

namespace app {

// The largest window, in logical pixels, whose frames go in the requests: a megapixel.
inline constexpr long kLargestWindowSentInRequests = 1024L * 1024L;

// Whether to tell Qt (QT_XCB_NO_MITSHM=1) to send the frames in the requests: on the X11
// platform (`platform` as -platform takes it), to a local X server (`display`, Qt's -display or
// else DISPLAY), for a window of `width` × `height` logical pixels; never when the variable is
// set already (`chosen`), since then it is the user's choice.
bool framesInRequests(std::string_view platform, std::string_view display, long width, long height,
                      bool chosen);

}  // namespace app
