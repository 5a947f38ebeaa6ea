// The Qt font of a label: the design's face, with the fallback named explicitly after it.
#pragma once

#include <QFont>

#include "forms/drawing/canvas.h"

namespace forms::qt {

QFont labelFont(const drawing::TextFont& font);

}  // namespace forms::qt
