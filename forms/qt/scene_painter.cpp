#include "forms/qt/scene_painter.h"

#include <QColor>
#include <QPaintEngine>
#include <QRect>
#include <QRegion>
#include <algorithm>
#include <cmath>

#include "forms/qt/drops_in_sight.h"
#include "forms/qt/fonts.h"
#include "forms/qt/qstring.h"

namespace forms::qt {

namespace {

QColor toQColor(Colour colour) {
    return QColor(redOf(colour), greenOf(colour), blueOf(colour));
}

// Twips to device pixels.
class DeviceGrid {
  public:
    explicit DeviceGrid(double ratio) : ratio_(ratio) {}
    double ratio() const { return ratio_; }
    int pixels(double twips) const {
        return static_cast<int>(std::lround(twips * ratio_ / kTwipsPerPixel));
    }
    // Position and size are rounded apart, so that every drop and every label keeps its size
    // wherever it stands.
    QRect rect(Twips left, Twips top, Twips width, Twips height) const {
        return QRect(pixels(left), pixels(top), pixels(width), pixels(height));
    }
    // A picture's own pixels are logical pixels.
    int scaled(int logicalPixels) const {
        return static_cast<int>(std::lround(logicalPixels * ratio_));
    }

  private:
    double ratio_;
};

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

void paintLabel(QPainter& painter, const ElementDesign& design, const Element& label,
                std::string_view face, const DeviceGrid& grid) {
    const QRect rect = grid.rect(label.left(), label.top(), label.width(), label.height());
    if (design.opaque) {
        painter.fillRect(rect, toQColor(design.backColour));
    }
    if (label.caption().empty() || design.font.pixels == 0) {
        return;
    }
    painter.setFont(labelFont(design.font, face, grid.ratio()));
    painter.setPen(toQColor(design.foreColour));
    // Without Qt::TextDontClip the text is clipped to the rectangle.
    painter.drawText(rect, Qt::AlignTop | toQtAlignment(design.alignment),
                     toQString(label.caption()));
}

// A one-pixel outline inside the rectangle; dotted is every other pixel, starting at each
// corner.
void paintShape(QPainter& painter, const ElementDesign& design, const Element& shape,
                const DeviceGrid& grid) {
    const QRect rect = grid.rect(shape.left(), shape.top(), shape.width(), shape.height());
    const QColor colour = toQColor(design.borderColour);
    const int line = std::max(1, grid.scaled(1));
    if (design.borderStyle == BorderStyle::Solid) {
        painter.fillRect(rect.left(), rect.top(), rect.width(), line, colour);
        painter.fillRect(rect.left(), rect.bottom() + 1 - line, rect.width(), line, colour);
        painter.fillRect(rect.left(), rect.top(), line, rect.height(), colour);
        painter.fillRect(rect.right() + 1 - line, rect.top(), line, rect.height(), colour);
        return;
    }
    for (int x = rect.left(); x + line <= rect.right() + 1; x += 2 * line) {
        painter.fillRect(x, rect.top(), line, line, colour);
        painter.fillRect(x, rect.bottom() + 1 - line, line, line, colour);
    }
    for (int y = rect.top(); y + line <= rect.bottom() + 1; y += 2 * line) {
        painter.fillRect(rect.left(), y, line, line, colour);
        painter.fillRect(rect.right() + 1 - line, y, line, line, colour);
    }
}

// Without a smooth transform the painter scales by the nearest pixel, which keeps the
// picture's edges sharp and its transparent pixels transparent.
void paintPicture(QPainter& painter, const QImage& picture, bool stretch, const QRect& rect,
                  const DeviceGrid& grid) {
    if (stretch) {
        painter.drawImage(rect, picture);
        return;
    }
    // At natural size from the top-left corner, cut off at the element's edges.
    const int shownWidth =
        std::clamp(static_cast<int>(std::lround(rect.width() / grid.ratio())), 0, picture.width());
    const int shownHeight = std::clamp(static_cast<int>(std::lround(rect.height() / grid.ratio())),
                                       0, picture.height());
    if (shownWidth == 0 || shownHeight == 0) {
        return;
    }
    painter.drawImage(
        QRect(rect.left(), rect.top(), grid.scaled(shownWidth), grid.scaled(shownHeight)), picture,
        QRect(0, 0, shownWidth, shownHeight));
}

// Elements 1 and up of an image array, those in sight only.
void paintArray(QPainter& painter, const ImageArray& array, const ElementDesign& design,
                const Element& element0, const QImage& picture, QSize area,
                const DeviceGrid& grid) {
    forEachDropInSight(array, element0, area, [&](Twips left, Twips top) {
        paintPicture(painter, picture, design.stretch,
                     grid.rect(left, top, element0.width(), element0.height()), grid);
    });
}

}  // namespace

void paint(QPainter& painter, const Scene& scene, const Pictures& pictures, QSize area) {
    const FormDesign& design = scene.design();
    const double ratio = painter.device()->devicePixelRatioF();
    const DeviceGrid grid(ratio);
    painter.save();
    // From here on the painter works in device pixels.
    painter.scale(1 / ratio, 1 / ratio);
    painter.fillRect(QRect(0, 0, grid.scaled(area.width()), grid.scaled(area.height())),
                     toQColor(scene.window().backColour));

    // A window asks for the parts an event changed, in device pixels; every element draws
    // within its rectangle, so one that misses them costs nothing, above all a label's text.
    // Into an image, with no such limit, all is drawn.
    const QRegion toDraw = painter.paintEngine()->systemClip();
    const auto missed = [&toDraw](const QRect& rect) {
        return !toDraw.isEmpty() && !toDraw.intersects(rect);
    };

    // The design lists the elements front first.
    for (std::size_t row = design.elements.size(); row-- > 0;) {
        const ElementDesign& element = design.elements[row];
        const Element& live = scene.element(row);
        // The copies of an array's element 0 lie elsewhere and pass their own test.
        if (!element.indexed &&
            missed(grid.rect(live.left(), live.top(), live.width(), live.height()))) {
            continue;
        }
        switch (element.kind) {
            case Kind::Label:
                if (live.visible()) {
                    paintLabel(painter, element, live, design.window.fontFace, grid);
                }
                break;
            case Kind::Shape:
                if (live.visible()) {
                    paintShape(painter, element, live, grid);
                }
                break;
            case Kind::Image:
                // The array's copies stand behind their element 0.
                if (element.indexed) {
                    paintArray(painter, scene.array(ImageId{static_cast<std::uint8_t>(row)}),
                               element, live, pictures.byRow[row], area, grid);
                }
                if (live.visible()) {
                    paintPicture(painter, pictures.byRow[row], element.stretch,
                                 grid.rect(live.left(), live.top(), live.width(), live.height()),
                                 grid);
                }
                break;
            case Kind::Timer:
                break;
        }
    }
    painter.restore();
}

}  // namespace forms::qt
