#pragma once

#include <QImage>

#include <filesystem>

namespace make_assets {

// Writes a picture painted in premultiplied ARGB32 as an 8-bit straight-alpha RGBA PNG. Throws
// std::invalid_argument for another format and std::runtime_error on failure.
void writePng(const std::filesystem::path& file, const QImage& picture);

}  // namespace make_assets
