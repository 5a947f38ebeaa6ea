#include "jpeg_file.h"

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <cstdio>

#include <memory>
#include <stdexcept>

namespace make_assets {

void writeJpeg(const std::filesystem::path& file, const QImage& picture, int quality,
               const std::string& comment) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(file.c_str(), "wb"), &std::fclose);
    if (!out) {
        throw std::runtime_error(file.string() + ": cannot be written");
    }
    // libjpeg's default error handler prints the reason and ends the program, which suits a
    // generator run by hand.
    jpeg_compress_struct jpeg{};
    jpeg_error_mgr errors{};
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    jpeg_stdio_dest(&jpeg, out.get());

    jpeg.image_width = static_cast<JDIMENSION>(rgb.width());
    jpeg.image_height = static_cast<JDIMENSION>(rgb.height());
    jpeg.input_components = 3;
    jpeg.in_color_space = JCS_RGB;
    // The defaults already give YCbCr with 2 x 2 luminance sampling, one table each for
    // luminance and chrominance and no restart markers.
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, quality, TRUE);
    jpeg.optimize_coding = TRUE;  // smaller Huffman tables, still baseline
    jpeg.write_JFIF_header = TRUE;
    jpeg.JFIF_major_version = 1;
    jpeg.JFIF_minor_version = 2;
    jpeg.density_unit = 0;
    jpeg.X_density = 1;
    jpeg.Y_density = 1;

    jpeg_start_compress(&jpeg, TRUE);
    jpeg_write_marker(&jpeg, JPEG_COM, reinterpret_cast<const JOCTET*>(comment.data()),
                      static_cast<unsigned>(comment.size()));
    while (jpeg.next_scanline < jpeg.image_height) {
        // libjpeg takes non-const rows but only reads them.
        auto* row = const_cast<JSAMPLE*>(rgb.constScanLine(static_cast<int>(jpeg.next_scanline)));
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    if (std::ferror(out.get()) != 0) {
        throw std::runtime_error(file.string() + ": write failed");
    }
}

}  // namespace make_assets
