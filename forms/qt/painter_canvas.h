// The drawing calls carried out by a QPainter that works in device pixels.
#pragma once

#include <QPainter>

#include "forms/drawing/canvas.h"
#include "forms/qt/pictures.h"

namespace forms::qt {

class PainterCanvas final : public drawing::Canvas {
  public:
    PainterCanvas(QPainter& painter, const Pictures& pictures)
        : painter_(painter), pictures_(pictures) {}

    void fillRect(const drawing::Rect& rect, Colour colour) override;
    void drawText(const drawing::Rect& rect, std::string_view text, const drawing::TextFont& font,
                  Colour colour, Alignment alignment) override;
    void drawPicture(std::size_t row, const drawing::Rect& destination,
                     const drawing::Rect& source) override;

  private:
    QPainter& painter_;
    const Pictures& pictures_;
};

}  // namespace forms::qt
