// The pictures of a design, decoded once when the window is made.
#pragma once

#include <QIcon>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstddef>
#include <vector>

#include "forms/design.h"
#include "forms/drawing/geometry.h"

namespace forms::qt {

struct Pictures {
    // By row of the design; null where the element shows no picture. Kept premultiplied, the
    // format the painter blends fastest, with the transparent pixels of a GIF kept transparent.
    std::vector<QImage> byRow;
    // Their sizes, for the drawing to lay them out.
    std::vector<drawing::Size> sizes;
    QIcon icon;

    // The part `source` of the picture of `row` stretched to `size` by the nearest pixel, as
    // the painter stretches it while drawing; made once and kept while the same is asked for.
    // Every drop is drawn stretched at every step, and blending a copy of the right size
    // costs a fraction of stretching while blending.
    const QImage& stretched(std::size_t row, QRect source, QSize size) const;

  private:
    struct Stretched {
        QRect source;
        QImage image;
    };
    // By row, as byRow; the window's buffers all have one pixel ratio at a time, so one size
    // a picture is kept at is enough.
    mutable std::vector<Stretched> stretched_;
};

// Loads every picture the design names, and its icon, from `directory` (a folder or a resource
// prefix, ending in "/"). Throws std::runtime_error for a picture that cannot be decoded.
Pictures loadPictures(const FormDesign& design, const QString& directory);

}  // namespace forms::qt
