#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "indexed_picture.h"

namespace make_assets {

struct GifLayout {
    std::vector<Rgb> palette;  // the global colour table: 2, 4, ... or 256 entries
    int backgroundIndex = 0;
    // Written as a graphic control extension (delay 0, no disposal); none when empty.
    std::optional<int> transparentIndex;
};

// Writes a one-frame GIF89a: logical screen and image of the picture's size at 0, 0, global
// colour table only, not interlaced, no looping extension. Throws std::runtime_error on failure.
void writeGif(const std::filesystem::path& file, const IndexedPicture& picture,
              const GifLayout& layout);

}  // namespace make_assets
