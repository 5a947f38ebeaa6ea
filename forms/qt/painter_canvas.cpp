#include "forms/qt/painter_canvas.h"

#include <QColor>

#include "forms/qt/fonts.h"
#include "forms/qt/qgeometry.h"
#include "forms/qt/qstring.h"

namespace forms::qt {

namespace {

QColor toQColor(Colour colour) {
    return QColor(redOf(colour), greenOf(colour), blueOf(colour));
}

Qt::Alignment toQtAlignment(Alignment alignment) {
    switch (alignment) {
        case Alignment::Left:
            return Qt::AlignLeft;
        case Alignment::Right:
            return Qt::AlignRight;
        case Alignment::Centre:
            return Qt::AlignHCenter;
    }
    return Qt::AlignLeft;
}

}  // namespace

void PainterCanvas::fillRect(const drawing::Rect& rect, Colour colour) {
    painter_.fillRect(toQRect(rect), toQColor(colour));
}

void PainterCanvas::drawText(const drawing::Rect& rect, std::string_view text,
                             const drawing::TextFont& font, Colour colour, Alignment alignment) {
    painter_.setFont(labelFont(font));
    painter_.setPen(toQColor(colour));
    // Without Qt::TextDontClip the text is clipped to the rectangle.
    painter_.drawText(toQRect(rect), Qt::AlignTop | toQtAlignment(alignment), toQString(text));
}

// Without a smooth transform the painter scales by the nearest pixel, which keeps the
// picture's edges sharp and its transparent pixels transparent.
void PainterCanvas::drawPicture(std::size_t row, const drawing::Rect& destination,
                                const drawing::Rect& source) {
    const QRect to = toQRect(destination), from = toQRect(source);
    if (to.size() == from.size()) {
        painter_.drawImage(to, pictures_.byRow[row], from);
    } else {
        painter_.drawImage(to.topLeft(), pictures_.stretched(row, from, to.size()));
    }
}

}  // namespace forms::qt
