// Makes the game's pictures and icon: the drop, the catcher, the reward picture, the window icon
// and the desktop icons, all drawn here, into the assets folder given as the only argument.
//
// Re-run after changing a picture, then commit assets/:
//   cmake -S . -B build-assets -DLAPKOR_ASSET_TOOLS=ON
//   cmake --build build-assets --target make-assets

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "catcher_picture.h"
#include "drop_picture.h"
#include "gif_file.h"
#include "ico_file.h"
#include "icon_design.h"
#include "jpeg_file.h"
#include "png_file.h"
#include "reward_picture.h"

namespace {

namespace fs = std::filesystem;
using namespace make_assets;

constexpr const char* kGeneratorName = "lapkor-make-assets";

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream stream(file, std::ios::binary);
    stream << text;
    if (!stream) {
        throw std::runtime_error(file.string() + ": cannot be written");
    }
}

void makeAssets(const fs::path& assets) {
    fs::create_directories(assets);
    writeGif(assets / "drop.gif", dropPicture(), dropLayout());
    writeGif(assets / "catcher.gif", catcherPicture(), catcherLayout());
    writeJpeg(assets / "reward.jpg", rewardPicture(), 85, kGeneratorName);
    writeIco(assets / "lapkor.ico", {
                                        {drawIcon(32, IconColours::BlackAndWhite, false), 1},
                                        {drawIcon(32, IconColours::Full, false), 4},
                                        {drawIcon(16, IconColours::Full, false), 4},
                                    });

    const fs::path hicolor = assets / "icons" / "hicolor";
    for (int size : {16, 32, 48, 64, 128}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        fs::create_directories(hicolor / name / "apps");
        // Pixel steps look crisper than smoothed edges at the two smallest sizes.
        writePng(hicolor / name / "apps" / "lapkor.png",
                 drawIcon(size, IconColours::Full, size > 32));
    }
    fs::create_directories(hicolor / "scalable" / "apps");
    writeText(hicolor / "scalable" / "apps" / "lapkor.svg", iconSvg());

    // For the web page installed as an app: the sizes launchers ask for, and a maskable one on
    // the window's light blue.
    const fs::path web = assets / "web";
    fs::create_directories(web);
    for (int size : {192, 512}) {
        writePng(web / ("icon-" + std::to_string(size) + ".png"),
                 drawIcon(size, IconColours::Full, true));
    }
    writePng(web / "icon-maskable-512.png", drawMaskableIcon(512, QColor(183, 216, 241)));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ASSETS-DIRECTORY\n", kGeneratorName);
        return 2;
    }
    try {
        makeAssets(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", kGeneratorName, error.what());
        return 1;
    }
    return 0;
}
