// The window icon: three bitmaps with AND masks, read byte by byte.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "asset_path.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Low byte first: 28 00 in the file is 40. at() throws past the end, so a file cut short fails the
// test instead of reading stray memory.
unsigned read16(const Bytes& bytes, std::size_t at) {
    return static_cast<unsigned>(bytes.at(at) | bytes.at(at + 1) << 8);
}
std::uint32_t read32(const Bytes& bytes, std::size_t at) {
    return read16(bytes, at) | static_cast<std::uint32_t>(read16(bytes, at + 2)) << 16;
}

constexpr std::uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kCyan = 0x00FFFF, kGrey = 0x808080;
// The order matters, since the stored palettes are compared with this entry by entry.
constexpr std::array<std::uint32_t, 16> kStandard16 = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// One image of the icon, decoded: colours as 0xRRGGBB, rows top first.
struct IconBitmap {
    // The pixel at x, y is element y * size + x of both colour and transparent.
    int size = 0;
    int bits = 0;
    std::vector<std::uint32_t> palette;
    std::vector<std::uint32_t> colour;
    std::vector<bool> transparent;

    bool opaqueAt(int x, int y) const {
        return !transparent[static_cast<std::size_t>(y * size + x)];
    }
};

// Reads the image whose header starts at offset `at`: 40 bytes of header, the palette, the colour
// rows, then the mask rows. The caller's size and depth steer the decoding; the header's own are
// only compared with them.
IconBitmap decode(const Bytes& file, std::size_t at, int size, int bits) {
    IconBitmap icon{size, bits, {}, {}, {}};
    EXPECT_EQ(read32(file, at), 40U) << "BITMAPINFOHEADER";
    EXPECT_EQ(read32(file, at + 4), static_cast<std::uint32_t>(size));
    // The header counts the colour rows and the mask rows together, so a 32-pixel image says 64.
    EXPECT_EQ(read32(file, at + 8), static_cast<std::uint32_t>(2 * size)) << "colours and mask";
    EXPECT_EQ(read16(file, at + 12), 1U);
    EXPECT_EQ(read16(file, at + 14), static_cast<unsigned>(bits));
    EXPECT_EQ(read32(file, at + 16), 0U) << "uncompressed";
    std::size_t next = at + 40;
    for (int entry = 0; entry < 1 << bits; ++entry, next += 4) {
        // An entry is stored as blue, green, red and an unused byte, so 00 00 80 00 becomes
        // 0x800000.
        icon.palette.push_back(file.at(next + 2) << 16 | file.at(next + 1) << 8 | file.at(next));
    }
    // Rows are padded to whole groups of 4 bytes. 32 pixels of 4 bits take 16 bytes; a mask row of
    // 16 pixels needs 2 bytes but takes 4.
    const std::size_t colourRow = (size * bits + 31) / 32 * 4, maskRow = (size + 31) / 32 * 4;
    const std::size_t mask = next + colourRow * size;
    icon.colour.resize(static_cast<std::size_t>(size * size));
    icon.transparent.resize(icon.colour.size());
    for (int y = 0; y < size; ++y) {
        const std::size_t row = static_cast<std::size_t>(size - 1 - y);  // stored bottom-up
        for (int x = 0; x < size; ++x) {
            const std::size_t bit = static_cast<std::size_t>(x * bits);
            // The leftmost pixel sits in the highest bits. With 4 bits, x = 0 shifts by 4 for the
            // upper half of the byte and x = 1 by 0 for the lower; with 1 bit, x = 0 shifts by 7.
            const int index = file.at(next + row * colourRow + bit / 8) >> (8 - bits - bit % 8) &
                              ((1 << bits) - 1);
            const auto pixel = static_cast<std::size_t>(y * size + x);
            icon.colour[pixel] = icon.palette.at(static_cast<std::size_t>(index));
            // A set mask bit leaves the background showing. The mask has one bit per pixel
            // whatever the colour depth, so its row and shift are worked out separately.
            icon.transparent[pixel] =
                (file.at(mask + row * maskRow + static_cast<std::size_t>(x / 8)) >> (7 - x % 8) &
                 1) != 0;
        }
    }
    return icon;
}

struct Expected {
    int size, bits, colours;
    std::uint32_t bytes;
};
// The byte counts are header + palette + colours + mask: 40 + 8 + 128 + 128 = 304, 40 + 64 + 512 +
// 128 = 744 and 40 + 64 + 128 + 64 = 296.
constexpr std::array<Expected, 3> kImages = {{{32, 1, 2, 304}, {32, 4, 16, 744}, {16, 4, 16, 296}}};

// Checks the directory against kImages and decodes each image it points to. The checks do not stop
// at a mismatch, so one run reports every field that differs.
std::vector<IconBitmap> readIcon() {
    const Bytes file = readAsset("lapkor.ico");
    EXPECT_EQ(read16(file, 0), 0U);
    EXPECT_EQ(read16(file, 2), 1U) << "an icon, not a cursor";
    EXPECT_EQ(read16(file, 4), 3U);
    std::vector<IconBitmap> images;
    // Where the next image has to start: at first just past the 6-byte header and three 16-byte
    // entries, at 54. With the expected lengths it moves on to 358, 1102 and 1398.
    std::uint32_t end = 6 + 16 * 3;
    for (std::size_t i = 0; i < kImages.size(); ++i) {
        SCOPED_TRACE("image " + std::to_string(i + 1));
        const std::size_t entry = 6 + 16 * i;
        const Expected& expected = kImages[i];
        EXPECT_EQ(file.at(entry), expected.size);
        EXPECT_EQ(file.at(entry + 1), expected.size);
        EXPECT_EQ(file.at(entry + 2), expected.colours);
        EXPECT_EQ(read16(file, entry + 4), 1U) << "planes";
        EXPECT_EQ(read16(file, entry + 6), static_cast<unsigned>(expected.bits));
        EXPECT_EQ(read32(file, entry + 8), expected.bytes);
        EXPECT_EQ(read32(file, entry + 12), end) << "images follow each other";
        images.push_back(decode(file, read32(file, entry + 12), expected.size, expected.bits));
        end += read32(file, entry + 8);
    }
    // Nothing may follow the last image.
    EXPECT_EQ(file.size(), end);
    return images;
}

TEST(ProgramIcon, HoldsThreeBitmapsOfTheirSizesAndDepthsWithTheirPalettes) {
    const auto images = readIcon();
    ASSERT_EQ(images.size(), 3U);
    EXPECT_EQ(images[0].palette, (std::vector<std::uint32_t>{kBlack, kWhite}));
    for (const IconBitmap* icon : {&images[1], &images[2]}) {
        EXPECT_EQ(icon->palette,
                  std::vector<std::uint32_t>(kStandard16.begin(), kStandard16.end()));
    }
}

// The average position of the opaque pixels of one colour.
struct Centre {
    // These hold sums while centreOf() runs and become averages only at its end.
    double x = 0, y = 0;
    int pixels = 0;
};
Centre centreOf(const IconBitmap& icon, std::uint32_t colour) {
    Centre centre;
    for (int y = 0; y < icon.size; ++y) {
        for (int x = 0; x < icon.size; ++x) {
            if (icon.opaqueAt(x, y) &&
                icon.colour[static_cast<std::size_t>(y * icon.size + x)] == colour) {
                centre.x += x;
                centre.y += y;
                ++centre.pixels;
            }
        }
    }
    // A colour that does not occur leaves the centre at 0, 0 with no pixels, so pixels has to be
    // looked at before the position means anything.
    if (centre.pixels > 0) {
        centre.x /= centre.pixels;
        centre.y /= centre.pixels;
    }
    return centre;
}

// Gives icon.size, one past the last column, for a row without opaque pixels; the loops that look
// for the pane's top and bottom rows rely on it.
int leftmostOpaque(const IconBitmap& icon, int y) {
    for (int x = 0; x < icon.size; ++x) {
        if (icon.opaqueAt(x, y)) {
            return x;
        }
    }
    return icon.size;
}

TEST(ProgramIcon, ShowsASlantedWindowOnTransparentSurroundings) {
    for (const IconBitmap& icon : readIcon()) {
        SCOPED_TRACE(std::to_string(icon.size) + " pixels at " + std::to_string(icon.bits) +
                     " bits");
        const int last = icon.size - 1;
        EXPECT_FALSE(icon.opaqueAt(0, 0) || icon.opaqueAt(last, 0) || icon.opaqueAt(0, last) ||
                     icon.opaqueAt(last, last));
        EXPECT_TRUE(icon.opaqueAt(icon.size / 2, icon.size / 2));
        // The pane leans right: its top row starts further right than its bottom row.
        int top = 0, bottom = last;
        while (leftmostOpaque(icon, top) == icon.size) {
            ++top;
        }
        while (leftmostOpaque(icon, bottom) == icon.size) {
            --bottom;
        }
        EXPECT_GT(leftmostOpaque(icon, top), leftmostOpaque(icon, bottom));

        const Centre pane = centreOf(icon, kWhite);
        // A tenth of the area: more than 102 pixels at size 32, more than 25 at size 16.
        EXPECT_GT(pane.pixels, icon.size * icon.size / 10) << "a white pane";
        EXPECT_GT(centreOf(icon, kBlack).pixels, 0) << "an outline";
        // The one-bit image has only black and white, so it has no title bar or shadow colour to
        // look for.
        if (icon.bits == 4) {
            const Centre title = centreOf(icon, kCyan);
            const Centre shadow = centreOf(icon, kGrey);
            ASSERT_GT(title.pixels, 0);
            ASSERT_GT(shadow.pixels, 0);
            // decode() puts the top row first, so a smaller y is higher up.
            EXPECT_LT(title.y, pane.y) << "the title bar is on top";
            EXPECT_GT(shadow.x, pane.x) << "the shadow is at the lower right";
            EXPECT_GT(shadow.y, pane.y) << "the shadow is at the lower right";
        }
    }
}

}  // namespace
