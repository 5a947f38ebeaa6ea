#include "icon_design.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

namespace make_assets {
namespace {

// A parallelogram with horizontal top and bottom edges whose top is pushed right by `slant`.
struct SlantedBox {
    double top;
    double bottom;
    double left;  // at the bottom edge
    double right;
    double slant;

    double shiftAt(double y) const { return slant * (bottom - y) / (bottom - top); }

    // The horizontal band of this box between y0 and y1.
    SlantedBox band(double y0, double y1) const {
        return {y0, y1, left + shiftAt(y1), right + shiftAt(y1), shiftAt(y0) - shiftAt(y1)};
    }
    SlantedBox inset(double by) const {
        const SlantedBox inner = band(top + by, bottom - by);
        return {inner.top, inner.bottom, inner.left + by, inner.right - by, inner.slant};
    }
    SlantedBox moved(double dx, double dy) const {
        return {top + dy, bottom + dy, left + dx, right + dx, slant};
    }
    // The pixel columns [first, last) of row y, judged at the row's middle.
    std::pair<int, int> rowSpan(int y) const {
        const double middle = y + 0.5;
        return {static_cast<int>(std::lround(left + shiftAt(middle))),
                static_cast<int>(std::lround(right + shiftAt(middle)))};
    }
    QPolygonF polygon() const {
        return QPolygonF({QPointF(left + slant, top), QPointF(right + slant, top),
                          QPointF(right, bottom), QPointF(left, bottom)});
    }
};

struct IconShape {
    SlantedBox box;
    QBrush fill;
};

// The design on a grid of 32 units, scaled to `size` pixels with every length rounded to whole
// pixels, so that the horizontal edges fall on pixel boundaries at any size.
std::vector<IconShape> iconShapes(int size, IconColours colours) {
    const double unit = size / 32.0;
    const auto px = [unit](double units) { return std::round(units * unit); };
    const double line = std::max(1.0, px(1));

    const SlantedBox pane{px(4), px(24), px(2), px(22), px(6)};
    const SlantedBox shadow = pane.moved(px(3), px(3));
    const SlantedBox inner = pane.inset(line);
    const double titleBottom = inner.top + std::max(2.0, px(5));
    const SlantedBox title = inner.band(inner.top, titleBottom);
    const SlantedBox page = inner.band(titleBottom + line, inner.bottom);

    const bool full = colours == IconColours::Full;
    return {
        {shadow, full ? QBrush(QColor(128, 128, 128)) : QBrush(Qt::black, Qt::Dense4Pattern)},
        {pane, QBrush(Qt::black)},
        {title, QBrush(full ? QColor(0, 255, 255) : QColor(Qt::black))},
        {page, QBrush(Qt::white)},
    };
}

}  // namespace

namespace {

// The icon's shapes at `size` pixels, from the painter's origin.
void paintIcon(QPainter& painter, int size, IconColours colours, bool antialiased) {
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    painter.setPen(Qt::NoPen);
    for (const IconShape& shape : iconShapes(size, colours)) {
        if (antialiased) {
            painter.setBrush(shape.fill);
            painter.drawPolygon(shape.box.polygon());
            continue;
        }
        // Row by row, so that each slanted edge steps by whole pixels and every outline keeps
        // its full width in every row.
        const auto top = static_cast<int>(shape.box.top);
        for (int y = top; y < static_cast<int>(shape.box.bottom); ++y) {
            const auto [first, last] = shape.box.rowSpan(y);
            painter.fillRect(first, y, last - first, 1, shape.fill);
        }
    }
}

// Painted premultiplied, the format the painter blends in, so that no conversion of Qt's
// touches the partly transparent edges (see writePng).
QImage blankIcon(int size, QColor background) {
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(background);
    return icon;
}

}  // namespace

QImage drawIcon(int size, IconColours colours, bool antialiased) {
    QImage icon = blankIcon(size, Qt::transparent);
    QPainter painter(&icon);
    paintIcon(painter, size, colours, antialiased);
    return icon;
}

QImage drawMaskableIcon(int size, QColor background) {
    QImage icon = blankIcon(size, background);
    // The design's far corners lie 18.5 of its 32 units from its middle; at 5/8 of the size they
    // stay well inside the circle of 2/5 of the size that every mask keeps. The offset is whole,
    // so the edges stay on whole pixels.
    const int inner = size * 5 / 8;
    QPainter painter(&icon);
    painter.translate((size - inner) / 2, (size - inner) / 2);
    paintIcon(painter, inner, IconColours::Full, true);
    return icon;
}

std::string iconSvg() {
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" "
           "viewBox=\"0 0 32 32\">\n";
    for (const IconShape& shape : iconShapes(32, IconColours::Full)) {
        svg << "  <polygon points=\"";
        const QPolygonF corners = shape.box.polygon();
        for (const QPointF& corner : corners) {
            svg << (&corner == corners.data() ? "" : " ") << corner.x() << ',' << corner.y();
        }
        svg << "\" fill=\"" << shape.fill.color().name().toStdString() << "\"/>\n";
    }
    svg << "</svg>\n";
    return svg.str();
}

}  // namespace make_assets
