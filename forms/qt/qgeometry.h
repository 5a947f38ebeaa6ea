// The drawing's plain rectangles and regions as Qt's.
#pragma once

#include <QRect>
#include <QRegion>
#include <QSize>

#include "forms/drawing/geometry.h"

namespace forms::qt {

inline QRect toQRect(const drawing::Rect& rect) {
    // Built from position and size, not corners: QRect's right() is x + width - 1, so x 10 and
    // width 5 give 14.
    return QRect(rect.x, rect.y, rect.width, rect.height);
}

inline QRegion toQRegion(const drawing::Region& region) {
    QRegion qregion;
    for (const drawing::Rect& rect : region.rects()) {
        qregion += toQRect(rect);
    }
    return qregion;
}

// An empty QRegion adds no rectangles; paint passes such a region on when its paint engine has no
// system clip, as for an image.
inline drawing::Region fromQRegion(const QRegion& qregion) {
    drawing::Region region;
    for (const QRect& rect : qregion) {
        region.add({rect.x(), rect.y(), rect.width(), rect.height()});
    }
    return region;
}

inline QSize toQSize(drawing::Size size) {
    return QSize(size.width, size.height);
}

inline drawing::Size fromQSize(QSize size) {
    return drawing::Size{size.width(), size.height()};
}

}  // namespace forms::qt
