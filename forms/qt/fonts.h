// The fonts of the labels. The design asks for "MS Sans Serif", which a free system does not
// have; Liberation Sans stands in for it explicitly, because it covers the Czech letters and
// its widths let every caption of the layout fit its label.
#pragma once

#include <QFont>
#include <string_view>

#include "forms/design.h"

namespace forms::qt {

inline constexpr std::string_view kFallbackFace = "Liberation Sans";

// The design's face, bold, at the design's pixel size times `scale` (the device pixel ratio
// when drawing in device pixels).
QFont labelFont(const Font& font, std::string_view face, double scale = 1);

}  // namespace forms::qt
