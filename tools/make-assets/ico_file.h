#pragma once

#include <QImage>

#include <filesystem>
#include <vector>

namespace make_assets {

struct IconImage {
    QImage picture;    // transparent pixels go to the AND mask
    int bitsPerPixel;  // 1 (black and white) or 4 (the standard 16-colour palette)
};

// Writes an icon file holding one device-independent bitmap with an AND mask per image, in the
// order given. Every opaque pixel must be exactly a colour of its image's palette. Throws
// std::invalid_argument or std::runtime_error on failure.
void writeIco(const std::filesystem::path& file, const std::vector<IconImage>& images);

}  // namespace make_assets
