#include "drop_picture.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace make_assets {
namespace {

// One character a pixel: A amber beer, # black outline and stripes, W white foam and handle,
// . transparent (the corners, the hole of the handle, the space around it).
constexpr std::array<std::string_view, 15> kMug = {
    ".WWWW.WWWWW....",  //
    "#WWWWWWWWWWW#..",  //
    "#WWWWWWWWWWW#..",  //
    "#AA#AA#AA######",  //
    "#AA#AA#AA#WWWW#",  //
    "#AA#AA#AA####W#",  //
    "#AA#AA#AA#.##W#",  //
    "#AA#AA#AA#.##W#",  //
    "#AA#AA#AA#.##W#",  //
    "#AA#AA#AA####W#",  //
    "#AA#AA#AA#WWWW#",  //
    "#AA#AA#AA######",  //
    "#AA#AA#AA##....",  //
    "#AA#AA#AA#.....",  //
    ".##########....",  //
};

constexpr std::uint8_t kAmber = 0;
constexpr std::uint8_t kBlack = 1;
constexpr std::uint8_t kWhite = 3;
constexpr std::uint8_t kTransparent = 4;

std::uint8_t indexOf(char pixel) {
    switch (pixel) {
        case 'A':
            return kAmber;
        case '#':
            return kBlack;
        case 'W':
            return kWhite;
        case '.':
            return kTransparent;
        default:
            throw std::logic_error(std::string("unknown pixel in the mug: ") + pixel);
    }
}

}  // namespace

IndexedPicture dropPicture() {
    IndexedPicture picture{15, 15, {}};
    for (std::string_view row : kMug) {
        if (row.size() != 15) {
            throw std::logic_error("every row of the mug is 15 pixels wide");
        }
        for (char pixel : row) {
            picture.pixels.push_back(indexOf(pixel));
        }
    }
    return picture;
}

GifLayout dropLayout() {
    constexpr Rgb black{0, 0, 0};
    constexpr Rgb white{255, 255, 255};
    // Index 2 (yellow) and 5 to 7 fill the table; no pixel uses them. Index 4 repeats white so
    // that a viewer ignoring transparency still shows a white background.
    return GifLayout{
        .palette = {{252, 199, 14}, black, {255, 255, 0}, white, white, black, black, black},
        .backgroundIndex = kTransparent,
        .transparentIndex = kTransparent,
    };
}

}  // namespace make_assets
