#include "png_file.h"

#include <png.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace make_assets {
namespace {

// Back from premultiplied to straight alpha with rounding to the nearest level, in integers of
// our own: Qt's conversion takes processor-specific paths that round partly transparent edge
// pixels differently from one processor to the next, and the files must be the same bytes on
// every machine.
std::uint8_t unpremultiplied(int channel, int alpha) {
    return static_cast<std::uint8_t>(alpha == 0 ? 0 : (channel * 255 + alpha / 2) / alpha);
}

std::vector<std::uint8_t> straightRgba(const QImage& picture) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(picture.width()) * picture.height() * 4);
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const int alpha = qAlpha(row[x]);
            rgba.push_back(unpremultiplied(qRed(row[x]), alpha));
            rgba.push_back(unpremultiplied(qGreen(row[x]), alpha));
            rgba.push_back(unpremultiplied(qBlue(row[x]), alpha));
            rgba.push_back(static_cast<std::uint8_t>(alpha));
        }
    }
    return rgba;
}

}  // namespace

void writePng(const std::filesystem::path& file, const QImage& picture) {
    if (picture.format() != QImage::Format_ARGB32_Premultiplied) {
        throw std::invalid_argument(file.string() + ": the picture is not premultiplied ARGB32");
    }
    const std::vector<std::uint8_t> rgba = straightRgba(picture);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width());
    image.height = static_cast<png_uint_32>(picture.height());
    image.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&image, file.c_str(), 0, rgba.data(), 0, nullptr) == 0) {
        throw std::runtime_error(file.string() + ": " + image.message);
    }
}

}  // namespace make_assets
