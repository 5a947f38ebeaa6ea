#pragma once

#include <QImage>

#include <filesystem>

namespace make_assets {

// Writes the picture as an 8-bit RGBA PNG. Throws std::runtime_error on failure.
void writePng(const std::filesystem::path& file, const QImage& picture);

}  // namespace make_assets
