#pragma once

#include "gif_file.h"
#include "indexed_picture.h"

namespace make_assets {

// The catcher: a flat light tan bar of 93 x 14 with a fine dithered texture, lighter at the
// top, on a 256-entry palette of which the first 19 entries are its shades, darkest first.
IndexedPicture catcherPicture();
GifLayout catcherLayout();

}  // namespace make_assets
