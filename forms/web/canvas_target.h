// The drawing calls carried out on the page's <canvas> through its 2D context, in the pixels
// of its backing store (the device pixels) with the context's transform left as it is made.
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
    // (the page's style scales it from there) and calls `resized` whenever its backing store
    // has been made anew. Every picture the design names must be in the module's
    // `page.pictures` object under its file name ("drop.gif"), as an HTMLImageElement that has
    // been decoded or an ImageBitmap; a missing one throws a JavaScript Error.
    CanvasTarget(const FormDesign& design, std::function<void()> resized);
    CanvasTarget(const CanvasTarget&) = delete;
    CanvasTarget& operator=(const CanvasTarget&) = delete;

    // The pictures' natural sizes by row of the design, for drawing::drawScene.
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

    void fillRect(const drawing::Rect& rect, Colour colour) override;
    void drawText(const drawing::Rect& rect, std::string_view text, const drawing::TextFont& font,
                  Colour colour, Alignment alignment) override;
    void drawPicture(std::size_t row, const drawing::Rect& destination,
                     const drawing::Rect& source) override;

  private:
    // A PageCallback: the backing store has been made anew.
    static int onResized(void* target, int);
    // deviceSize() from the backing store as it is now.
    void readDeviceSize();

    std::vector<drawing::Size> pictureSizes_;
    drawing::Size client_;  // the window's client area, in logical pixels
    drawing::Size device_;
    std::function<void()> resized_;
};

}  // namespace forms::web
