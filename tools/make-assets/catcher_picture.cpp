#include "catcher_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace make_assets {
namespace {

constexpr int kWidth = 93;
constexpr int kHeight = 14;
constexpr int kShades = 19;
constexpr Rgb kDarkest{214, 189, 123};
constexpr Rgb kLightest{239, 214, 156};

// A 4 x 4 ordered-dither threshold matrix, values 0..15.
constexpr std::array<std::array<int, 4>, 4> kBayer = {{
    {0, 8, 2, 10},
    {12, 4, 14, 6},
    {3, 11, 1, 9},
    {15, 7, 13, 5},
}};

// A fixed pseudo-random grain in [-0.5, 0.5) per pixel, the same on every run.
double grain(int x, int y) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 73856093U ^ static_cast<std::uint32_t>(y) * 19349663U;
    h ^= h >> 13;
    h *= 0x5bd1e995U;
    h ^= h >> 15;
    return static_cast<double>(h % 1024U) / 1024.0 - 0.5;
}

std::uint8_t channel(std::uint8_t from, std::uint8_t to, int shade) {
    return static_cast<std::uint8_t>(
        std::lround(from + (to - from) * static_cast<double>(shade) / (kShades - 1)));
}

}  // namespace

IndexedPicture catcherPicture() {
    IndexedPicture picture{kWidth, kHeight, {}};
    for (int y = 0; y < kHeight; ++y) {
        // From shade 15 under the top edge down to shade 4 above the bottom edge; the grain and
        // the dither spread each row over a few neighbouring shades.
        const double rowShade = 15.0 - 11.0 * y / (kHeight - 1);
        for (int x = 0; x < kWidth; ++x) {
            const double threshold = (kBayer[y % 4][x % 4] + 0.5) / 16.0;
            const double level = rowShade + 3.0 * grain(x, y) + threshold - 0.5;
            // A light top edge and a dark bottom edge give the flat bar its outline.
            const int edge = y == 0 ? 4 : y == kHeight - 1 ? -4 : 0;
            const int shade =
                std::clamp(static_cast<int>(std::lround(level)) + edge, 0, kShades - 1);
            picture.pixels.push_back(static_cast<std::uint8_t>(shade));
        }
    }
    return picture;
}

GifLayout catcherLayout() {
    GifLayout layout{.palette = std::vector<Rgb>(256, Rgb{0, 0, 0}),
                     .backgroundIndex = 0,
                     .transparentIndex = std::nullopt};
    for (int shade = 0; shade < kShades; ++shade) {
        layout.palette[static_cast<std::size_t>(shade)] = {
            channel(kDarkest.red, kLightest.red, shade),
            channel(kDarkest.green, kLightest.green, shade),
            channel(kDarkest.blue, kLightest.blue, shade),
        };
    }
    return layout;
}

}  // namespace make_assets
