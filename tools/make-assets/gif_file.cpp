/*
 * Writes an indexed picture as a GIF with a single image, using giflib. The parts go out in the
 * order the format needs: screen and global colour table, transparency if there is one, image
 * header, then the pixel rows. The first step that fails stops the later ones, but the file is
 * still closed before the error is thrown.
 */
#include "gif_file.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <bit>
#include <stdexcept>
#include <string>

namespace make_assets {
namespace {

// GifErrorString gives null for a code it doesn't know, hence the fallback text.
[[noreturn]] void fail(const std::filesystem::path& file, int error) {
    const char* reason = GifErrorString(error);
    throw std::runtime_error(file.string() + ": " + (reason != nullptr ? reason : "GIF error"));
}

}  // namespace

// The picture must hold width x height palette indices, row after row from the top; the count is
// not checked here.
void writeGif(const std::filesystem::path& file, const IndexedPicture& picture,
              const GifLayout& layout) {
    const auto colourCount = static_cast<int>(layout.palette.size());
    // A table of 8 or 256 colours passes; one of 19 is refused and must be padded by the caller.
    if (!std::has_single_bit(layout.palette.size()) || colourCount < 2 || colourCount > 256) {
        throw std::invalid_argument("a GIF colour table holds 2, 4, ... or 256 entries");
    }
    std::vector<GifColorType> colours;
    for (const Rgb& colour : layout.palette) {
        colours.push_back({colour.red, colour.green, colour.blue});
    }
    ColorMapObject* colourMap = GifMakeMapObject(colourCount, colours.data());

    int error = 0;
    // Opened here rather than by giflib, which would make the file readable by its owner only.
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (descriptor < 0) {
        GifFreeMapObject(colourMap);
        throw std::runtime_error(file.string() + ": cannot be written");
    }
    GifFileType* gif = EGifOpenFileHandle(descriptor, &error);
    if (gif == nullptr) {
        ::close(descriptor);
        GifFreeMapObject(colourMap);
        fail(file, error);
    }
    // Without extensions giflib would stamp the file GIF87a.
    EGifSetGifVersion(gif, true);
    bool written = EGifPutScreenDesc(gif, picture.width, picture.height, 8, layout.backgroundIndex,
                                     colourMap) == GIF_OK;
    // The screen description keeps its own copy of the map, so this one can go whether or not the
    // write succeeded.
    GifFreeMapObject(colourMap);
    // A graphics control block applies to the image that follows it, so it has to be written
    // before the image header.
    if (written && layout.transparentIndex) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.UserInputFlag = false;
        control.DelayTime = 0;
        control.TransparentColor = *layout.transparentIndex;
        GifByteType extension[4];
        const auto length = EGifGCBToExtension(&control, extension);
        written = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length),
                                   extension) == GIF_OK;
    }
    // The null colour map makes the image use the global table written with the screen.
    written = written &&
              EGifPutImageDesc(gif, 0, 0, picture.width, picture.height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> row(static_cast<std::size_t>(picture.width));
    for (int y = 0; written && y < picture.height; ++y) {
        // In a picture 15 pixels wide, row 2 starts at index 30. The row is copied because
        // EGifPutLine takes a pointer to pixels it may change, while the picture is const.
        const auto start = picture.pixels.begin() + std::ptrdiff_t{y} * picture.width;
        row.assign(start, start + picture.width);
        written = EGifPutLine(gif, row.data(), picture.width) == GIF_OK;
    }
    // Read before closing, which frees gif.
    const int writeError = gif->Error;
    if (EGifCloseFile(gif, &error) != GIF_OK) {
        fail(file, error);
    }
    if (!written) {
        fail(file, writeError);
    }
}

}  // namespace make_assets
