// The pictures of a design, decoded once when the window is made.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>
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
};

// Loads every picture the design names, and its icon, from `directory` (a folder or a resource
// prefix, ending in "/"). Throws std::runtime_error for a picture that cannot be decoded.
Pictures loadPictures(const FormDesign& design, const QString& directory);

}  // namespace forms::qt
