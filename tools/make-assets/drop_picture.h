#pragma once

#include "gif_file.h"
#include "indexed_picture.h"

namespace make_assets {

// The falling drop: a beer mug seen from the side, 15 x 15 on an 8-entry palette whose index 4
// is transparent.
IndexedPicture dropPicture();
GifLayout dropLayout();

}  // namespace make_assets
