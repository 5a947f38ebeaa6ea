// A scene drawn into an image the size of the window's client area: for screenshots, tests
// and benchmarks, without a window or a display.
#pragma once

#include <QImage>
#include <optional>

#include "forms/drawing/scene_drawing.h"
#include "forms/qt/pictures.h"
#include "forms/scene.h"

namespace forms::qt {

// `ratio` is the device pixel ratio: 2 gives an image twice as wide and high. `ghost` is another
// play's catcher to show, if any.
QImage renderScene(const Scene& scene, const Pictures& pictures, double ratio = 1,
                   std::optional<drawing::Ghost> ghost = std::nullopt);

}  // namespace forms::qt
