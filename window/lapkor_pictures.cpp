#include "window/lapkor_pictures.h"

namespace window {

// The prefix given to qt_add_resources in CMakeLists.txt.
const char* const kPictureDirectory = ":/lapkor/";

}  // namespace window
