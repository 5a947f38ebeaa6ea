// Where the window's pictures and icon are found: built into the program by Qt's resource
// system from assets/, under the names the design gives them. Linking lapkor_window_pictures
// brings the resources in.
#pragma once

namespace window {

extern const char* const kPictureDirectory;

}  // namespace window
