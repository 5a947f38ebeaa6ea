/*
 * Builds a Windows icon file in memory and writes it in one go. Each image is first turned into a
 * complete bitmap block: a header, a colour table, packed colour rows and a one-bit transparency
 * mask. Only then is the directory laid out, since its entries need each block's size and offset,
 * and the blocks follow in the same order. Multi-byte numbers go through two helpers that store
 * the low byte first. Unsuitable pixels raise an exception in the first stage, before the output
 * file is opened.
 */
#include "ico_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace make_assets {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The standard 16-colour palette in its usual order, as red, green, blue.
constexpr std::array<QRgb, 16> kStandard16 = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
constexpr std::array<QRgb, 2> kBlackAndWhite = {0x000000, 0xFFFFFF};

// Low byte first; bits above the sixteenth are dropped.
void put16(Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void put32(Bytes& out, std::uint32_t value) {
    put16(out, value & 0xFFFFU);
    put16(out, value >> 16);
}

// Rounds a row up to whole 32-bit words: 16 pixels at 4 bits make 64 bits, (64 + 31) / 32 = 2
// words, 8 bytes; at 1 bit they still take 4 bytes.
int rowBytes(int width, int bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

// Packs rows bottom-up, as bitmaps store them, `bits` per pixel, each row padded to 4 bytes.
template <typename PixelValue>
void putRows(Bytes& out, const QImage& picture, int bits, PixelValue value) {
    for (int y = picture.height() - 1; y >= 0; --y) {
        Bytes row(static_cast<std::size_t>(rowBytes(picture.width(), bits)), 0);
        for (int x = 0; x < picture.width(); ++x) {
            const int bit = x * bits;
            // The leftmost pixel takes the highest bits: at 4 bits, pixel 0 shifts by 4 and pixel
            // 1 by 0 within byte 0. OR works because the row starts zeroed; a value wider than
            // `bits` would spill into its neighbour.
            row[static_cast<std::size_t>(bit / 8)] |=
                static_cast<std::uint8_t>(value(picture.pixel(x, y)) << (8 - bits - bit % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

Bytes deviceIndependentBitmap(const IconImage& image) {
    if (image.bitsPerPixel != 1 && image.bitsPerPixel != 4) {
        throw std::invalid_argument("icon images have 1 or 4 bits per pixel");
    }
    const std::vector<QRgb> palette =
        image.bitsPerPixel == 1 ? std::vector<QRgb>(kBlackAndWhite.begin(), kBlackAndWhite.end())
                                : std::vector<QRgb>(kStandard16.begin(), kStandard16.end());
    const QImage& picture = image.picture;
    const int bits = image.bitsPerPixel;
    // For 32 x 32 at 4 bits: 16 * 32 = 512 colour bytes and 4 * 32 = 128 mask bytes.
    const auto colourBytes = rowBytes(picture.width(), bits) * picture.height();
    const auto maskBytes = rowBytes(picture.width(), 1) * picture.height();

    Bytes out;
    put32(out, 40);  // BITMAPINFOHEADER
    put32(out, static_cast<std::uint32_t>(picture.width()));
    put32(out, static_cast<std::uint32_t>(2 * picture.height()));  // colour rows, then mask rows
    put16(out, 1);
    put16(out, static_cast<unsigned>(bits));
    put32(out, 0);  // uncompressed
    put32(out, static_cast<std::uint32_t>(colourBytes + maskBytes));
    for (int unused = 0; unused < 4; ++unused) {
        put32(out, 0);  // no resolution, every palette entry used and important
    }
    for (QRgb colour : palette) {
        out.insert(out.end(), {static_cast<std::uint8_t>(qBlue(colour)),
                               static_cast<std::uint8_t>(qGreen(colour)),
                               static_cast<std::uint8_t>(qRed(colour)), 0});
    }
    putRows(out, picture, bits, [&palette](QRgb pixel) {
        if (qAlpha(pixel) == 0) {
            return 0U;  // black under a set mask bit leaves the screen unchanged
        }
        // Palette entries carry no alpha byte, so the pixel's is masked off before the search.
        const auto entry = std::find(palette.begin(), palette.end(), pixel & 0xFFFFFFU);
        if (qAlpha(pixel) != 255 || entry == palette.end()) {
            throw std::invalid_argument("an icon pixel is not a colour of its palette");
        }
        return static_cast<unsigned>(entry - palette.begin());
    });
    putRows(out, picture, 1, [](QRgb pixel) { return qAlpha(pixel) == 0 ? 1U : 0U; });
    return out;
}

}  // namespace

void writeIco(const std::filesystem::path& file, const std::vector<IconImage>& images) {
    std::vector<Bytes> bitmaps;
    std::ranges::transform(images, std::back_inserter(bitmaps), deviceIndependentBitmap);

    Bytes out;
    put16(out, 0);
    put16(out, 1);  // an icon, not a cursor
    put16(out, static_cast<unsigned>(images.size()));
    // The first bitmap starts after the 6-byte header and 16 bytes per entry, at 54 for three
    // images.
    auto offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const QImage& picture = images[i].picture;
        out.push_back(static_cast<std::uint8_t>(picture.width()));  // 0 would mean 256
        out.push_back(static_cast<std::uint8_t>(picture.height()));
        out.push_back(static_cast<std::uint8_t>(1U << images[i].bitsPerPixel));  // colours
        out.push_back(0);
        put16(out, 1);  // planes
        put16(out, static_cast<unsigned>(images[i].bitsPerPixel));
        put32(out, static_cast<std::uint32_t>(bitmaps[i].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(bitmaps[i].size());
    }
    for (const Bytes& bitmap : bitmaps) {
        out.insert(out.end(), bitmap.begin(), bitmap.end());
    }
    std::ofstream stream(file, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(out.data()),
                 static_cast<std::streamsize>(out.size()));
    // A failed open leaves the stream in a failed state, so this one check covers opening too.
    if (!stream) {
        throw std::runtime_error(file.string() + ": cannot be written");
    }
}

}  // namespace make_assets
