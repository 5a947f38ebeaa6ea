#pragma once

#include <QImage>

#include <filesystem>
#include <string>

namespace make_assets {

// Writes a baseline JFIF 1.02 JPEG: YCbCr sampled 4:2:0, two quantisation tables, no restart
// interval, no thumbnail, no physical resolution (density unit 0, aspect 1:1), and one comment
// segment holding `comment`. Throws std::runtime_error on failure.
void writeJpeg(const std::filesystem::path& file, const QImage& picture, int quality,
               const std::string& comment);

}  // namespace make_assets
