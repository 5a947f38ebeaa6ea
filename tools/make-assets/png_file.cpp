#include "png_file.h"

#include <png.h>

#include <stdexcept>

namespace make_assets {

void writePng(const std::filesystem::path& file, const QImage& picture) {
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(rgba.width());
    image.height = static_cast<png_uint_32>(rgba.height());
    image.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&image, file.c_str(), 0, rgba.constBits(),
                                static_cast<png_int_32>(rgba.bytesPerLine()), nullptr) == 0) {
        throw std::runtime_error(file.string() + ": " + image.message);
    }
}

}  // namespace make_assets
