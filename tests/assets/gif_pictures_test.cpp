// The drop and the catcher pictures, decoded with giflib.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "asset_path.h"

namespace {

// unique_ptr calls this only for a non-null pointer, so no check is needed here. Closing also
// frees the frames and colour tables, so nothing taken from a Gif may outlive it.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using Gif = std::unique_ptr<GifFileType, GifCloser>;

// Gives null after recording a failure, which is why each caller asserts the result before using
// it. The error code comes from `error` when opening failed, as there is no handle yet, and from
// the handle itself when decoding failed.
Gif slurp(const std::string& name) {
    int error = 0;
    Gif gif(DGifOpenFileName(assetPath(name).c_str(), &error));
    if (!gif || DGifSlurp(gif.get()) != GIF_OK) {
        ADD_FAILURE() << name << ": " << GifErrorString(gif ? gif->Error : error);
        return nullptr;
    }
    return gif;
}

using Colour = std::tuple<int, int, int>;

// The index must lie below the table's ColorCount, and the global table must exist; neither is
// checked here.
Colour colourAt(const GifFileType& gif, int index) {
    const GifColorType& entry = gif.SColorMap->Colors[index];
    return {entry.Red, entry.Green, entry.Blue};
}

// An index that no pixel uses gets no entry, so comparing the whole map also proves that no other
// index occurs.
std::map<int, int> pixelsPerIndex(const SavedImage& image) {
    std::map<int, int> counts;
    const int size = image.ImageDesc.Width * image.ImageDesc.Height;
    for (int i = 0; i < size; ++i) {
        ++counts[image.RasterBits[i]];
    }
    return counts;
}

// What both pictures share: a GIF89a with a global table, one full-size frame at the origin.
void expectSingleFrame(const std::string& name, const GifFileType& gif, int width, int height,
                       int bitsPerPixel) {
    SCOPED_TRACE(name);
    const auto bytes = readAsset(name);
    // giflib has already decoded the file by now, so these six signature bytes are there to be
    // read.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a");
    EXPECT_EQ(gif.SWidth, width);
    EXPECT_EQ(gif.SHeight, height);
    ASSERT_NE(gif.SColorMap, nullptr);
    EXPECT_EQ(gif.SColorMap->BitsPerPixel, bitsPerPixel);
    // 3 bits give 8 entries, 8 bits give 256.
    EXPECT_EQ(gif.SColorMap->ColorCount, 1 << bitsPerPixel);
    ASSERT_EQ(gif.ImageCount, 1);
    const GifImageDesc& frame = gif.SavedImages[0].ImageDesc;
    EXPECT_EQ(std::tie(frame.Left, frame.Top, frame.Width, frame.Height),
              std::make_tuple(0, 0, width, height));
    EXPECT_EQ(frame.ColorMap, nullptr);
    EXPECT_FALSE(frame.Interlace);
    // giflib keeps blocks that come before a frame with that frame, and only those after the last
    // one here.
    EXPECT_EQ(gif.ExtensionBlockCount, 0) << "no blocks after the frame";
}

TEST(DropPicture, IsOneFrameWithTheEightColourPalette) {
    const Gif gif = slurp("drop.gif");
    ASSERT_TRUE(gif);
    expectSingleFrame("drop.gif", *gif, 15, 15, 3);
    EXPECT_EQ(gif->SBackGroundColor, 4);
    // Entries 3 and 4 are the same white, so foam and transparency differ by index alone. That is
    // why the other drop tests compare indices, not colours.
    const std::array<Colour, 8> palette = {{{252, 199, 14},
                                            {0, 0, 0},
                                            {255, 255, 0},
                                            {255, 255, 255},
                                            {255, 255, 255},
                                            {0, 0, 0},
                                            {0, 0, 0},
                                            {0, 0, 0}}};
    for (int index = 0; index < 8; ++index) {
        EXPECT_EQ(colourAt(*gif, index), palette[static_cast<std::size_t>(index)])
            << "entry " << index;
    }
}

TEST(DropPicture, IsTransparentByIndexFourThroughOneControlExtension) {
    const Gif gif = slurp("drop.gif");
    ASSERT_TRUE(gif);
    // Exactly one block before the frame: the control extension, and no looping extension.
    ASSERT_EQ(gif->SavedImages[0].ExtensionBlockCount, 1);
    EXPECT_EQ(gif->SavedImages[0].ExtensionBlocks[0].Function, GRAPHICS_EXT_FUNC_CODE);
    GraphicsControlBlock control{};
    ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), 0, &control), GIF_OK);
    EXPECT_EQ(control.TransparentColor, 4);
    EXPECT_EQ(control.DelayTime, 0);
    EXPECT_EQ(control.DisposalMode, DISPOSAL_UNSPECIFIED);
    EXPECT_FALSE(control.UserInputFlag);
}

TEST(DropPicture, HasTheMugsPixelCounts) {
    const Gif gif = slurp("drop.gif");
    ASSERT_TRUE(gif);
    // The counts add up to the whole picture: 66 + 88 + 44 + 27 = 225 = 15 * 15. Indices 2, 5, 6
    // and 7 are in the table but not in the pixels.
    const std::map<int, int> amberBlackWhiteTransparent = {{0, 66}, {1, 88}, {3, 44}, {4, 27}};
    EXPECT_EQ(pixelsPerIndex(gif->SavedImages[0]), amberBlackWhiteTransparent);
}

TEST(DropPicture, HasTransparentCornersAndAnEnclosedHoleInTheHandle) {
    const Gif gif = slurp("drop.gif");
    ASSERT_TRUE(gif);
    const GifByteType* pixels = gif->SavedImages[0].RasterBits;
    const auto at = [pixels](int x, int y) { return pixels[y * 15 + x]; };
    for (const auto& [x, y] : {std::pair{0, 0}, {14, 0}, {0, 14}, {14, 14}}) {
        EXPECT_EQ(at(x, y), 4) << "corner " << x << "," << y;
    }
    // Flood the transparent pixels from the border; the hole is what the flood cannot reach.
    std::set<std::pair<int, int>> reached;
    std::vector<std::pair<int, int>> pending;
    // The seeds hold each corner twice and opaque border pixels too; the loop below drops both
    // when it takes them off the stack.
    for (int i = 0; i < 15; ++i) {
        pending.insert(pending.end(), {{i, 0}, {i, 14}, {0, i}, {14, i}});
    }
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        // The bounds come first because at() does not check them. The insert comes last, so only
        // transparent pixels are recorded, and its false for a pixel seen before is what makes the
        // flood end.
        if (x < 0 || y < 0 || x > 14 || y > 14 || at(x, y) != 4 || !reached.insert({x, y}).second) {
            continue;
        }
        // Only the four direct neighbours: the flood must not slip diagonally through a one-pixel
        // outline into the hole.
        pending.insert(pending.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    // 27 is the number of transparent pixels in the whole picture, as the pixel count test has it.
    const auto hole = 27 - static_cast<int>(reached.size());
    EXPECT_GT(hole, 0);
    EXPECT_LE(hole, 6) << "a small hole";
}

TEST(CatcherPicture, IsOneOpaqueFrameWithA256ColourTable) {
    const Gif gif = slurp("catcher.gif");
    ASSERT_TRUE(gif);
    expectSingleFrame("catcher.gif", *gif, 93, 14, 8);
    EXPECT_EQ(gif->SBackGroundColor, 0);
    EXPECT_EQ(gif->SavedImages[0].ExtensionBlockCount, 0) << "no control extension: opaque";
}

TEST(CatcherPicture, UsesNineteenTanShadesLighterAtTheTop) {
    const Gif gif = slurp("catcher.gif");
    ASSERT_TRUE(gif);
    // A set of colours, not of indices: two table entries with the same colour count as one shade.
    std::set<Colour> shades;
    for (const auto& [index, count] : pixelsPerIndex(gif->SavedImages[0])) {
        shades.insert(colourAt(*gif, index));
    }
    ASSERT_EQ(shades.size(), 19U);
    // Tuples are ordered by red first, so the ends of the set fix the darkest and lightest red.
    // Green and blue could still stray in between, hence the check of each channel below.
    EXPECT_EQ(*shades.begin(), Colour(214, 189, 123));
    EXPECT_EQ(*shades.rbegin(), Colour(239, 214, 156));
    for (const auto& [red, green, blue] : shades) {
        EXPECT_TRUE(red >= 214 && red <= 239 && green >= 189 && green <= 214 && blue >= 123 &&
                    blue <= 156)
            << red << "," << green << "," << blue;
    }

    const GifByteType* pixels = gif->SavedImages[0].RasterBits;
    // The mean green of the rows from first up to, but not including, last; each half is 7 * 93 =
    // 651 pixels.
    const auto greenOfRows = [&](int first, int last) {
        long sum = 0;
        for (int i = first * 93; i < last * 93; ++i) {
            sum += gif->SColorMap->Colors[pixels[i]].Green;
        }
        return static_cast<double>(sum) / ((last - first) * 93);
    };
    // The margin of 2 keeps a nearly even picture from passing.
    EXPECT_GT(greenOfRows(0, 7), greenOfRows(7, 14) + 2);
}

}  // namespace
