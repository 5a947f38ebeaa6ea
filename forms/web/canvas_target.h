// The drawing calls carried out on the page's <canvas> through its 2D context (an
// OffscreenCanvas's that the canvas shows, where the browser has one), in the pixels of its
// backing store (the device pixels) with the context's transform left as it is made.
// The backing store always has exactly the device pixels the canvas covers on the screen, so
// the browser never scales the game's pixels: a new size or pixel ratio (zoom, another monitor,
// a resized window, a phone turned) makes it anew, blank, at the new ratio. Captions are drawn
// in Lapkor Sans, the page's cut-down Liberation Sans, which the page loads before the first
// frame; pictures are the page's own decoded images, copied by the nearest pixel.
#pragma once

#include <functional>
#include <vector>

#include "forms/design.h"
#include "forms/drawing/canvas.h"
#include "forms/drawing/geometry.h"

namespace forms::web {

class CanvasTarget final : public drawing::Canvas {
  public:
    // The canvas is the module's `page.canvas`; the target gives it the window's client size
    // (the page's style scales it from there) and calls `redraw` whenever what it shows must be
    // drawn whole anew: its backing store has been made anew, or a picture has come. Every
    // picture the design names must be in the module's `page.pictures` object under its file
    // name ("drop.gif"), as an HTMLImageElement that has been decoded or an ImageBitmap, or as a
    // promise of one for a picture that the first frame does not show (it is drawn as nothing,
    // of size 0, until it has come); a missing one throws a JavaScript Error.
    CanvasTarget(const FormDesign& design, std::function<void()> redraw);
    CanvasTarget(const CanvasTarget&) = delete;
    CanvasTarget& operator=(const CanvasTarget&) = delete;

    // The pictures' natural sizes by row of the design, for drawing::drawScene; 0 × 0 for one
    // that has not come yet.
    const std::vector<drawing::Size>& pictureSizes() const { return pictureSizes_; }
    // The backing store's device pixels to a logical pixel of the window, by its width; 0 until
    // the browser has laid the canvas out.
    double ratio() const { return static_cast<double>(device_.width) / client_.width; }
    // The window's client area, in logical pixels.
    const drawing::Size& clientSize() const { return client_; }
    // The backing store's size. Its height is the drawing's at ratio() but where the browser
    // snapped the canvas's edges onto a row more.
    const drawing::Size& deviceSize() const { return device_; }

    // Until unclip(), every call draws inside `region` only (device pixels), as a window
    // system clips a paint event.
    void clip(const drawing::Region& region);
    void unclip();
    // A whole frame is on the backing store: the page shows the canvas from now on (before, it
    // shows its own background where the blank store would be black).
    void drawnWhole();

    void fillRect(const drawing::Rect& rect, Colour colour) override;
    void drawText(const drawing::Rect& rect, std::string_view text, const drawing::TextFont& font,
                  Colour colour, Alignment alignment) override;
    void drawPicture(std::size_t row, const drawing::Rect& destination,
                     const drawing::Rect& source) override;

  private:
    // A PageCallback: the backing store has been made anew.
    static int onResized(void* target, int);
    // A PageCallback: the picture of design row `row` has come.
    static int onPictureArrived(void* target, int row);
    // deviceSize() from the backing store as it is now.
    void readDeviceSize();
    // pictureSizes()[row] from the page's picture as it is now.
    void readPictureSize(std::size_t row);

    std::vector<drawing::Size> pictureSizes_;
    drawing::Size client_;  // the window's client area, in logical pixels
    drawing::Size device_;
    std::function<void()> redraw_;
    bool shown_ = false;
};

}  // namespace forms::web
