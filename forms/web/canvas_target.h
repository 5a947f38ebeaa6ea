// The drawing calls carried out on the page's <canvas> through its 2D context, in the pixels
// of its backing store (the device pixels) with the context's transform left as it is made.
// Captions are drawn in Lapkor Sans, the page's cut-down Liberation Sans, which the page loads
// before the first frame; pictures are the page's own decoded images, copied by the nearest
// pixel.
#pragma once

#include <vector>

#include "forms/design.h"
#include "forms/drawing/canvas.h"

namespace forms::web {

class CanvasTarget final : public drawing::Canvas {
  public:
    // `canvasId` is the id of the <canvas> element. Every picture the design names must be in
    // the module's `pictures` object under its file name ("drop.gif"), as an HTMLImageElement
    // that has been decoded or an ImageBitmap; a missing one throws a JavaScript Error.
    CanvasTarget(const FormDesign& design, const char* canvasId);

    // The pictures' natural sizes by row of the design, for drawing::drawScene.
    const std::vector<drawing::Size>& pictureSizes() const { return pictureSizes_; }

    void fillRect(const drawing::Rect& rect, Colour colour) override;
    void drawText(const drawing::Rect& rect, std::string_view text, const drawing::TextFont& font,
                  Colour colour, Alignment alignment) override;
    void drawPicture(std::size_t row, const drawing::Rect& destination,
                     const drawing::Rect& source) override;

  private:
    std::vector<drawing::Size> pictureSizes_;
};

}  // namespace forms::web
