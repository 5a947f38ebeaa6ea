// A scene drawn into an image the size of the window's client area: for screenshots, tests
// and benchmarks, without a window or a display.
#pragma once

#include <QImage>

#include "forms/qt/pictures.h"
#include "forms/scene.h"

namespace forms::qt {

// `ratio` is the device pixel ratio: 2 gives an image twice as wide and high.
QImage renderScene(const Scene& scene, const Pictures& pictures, double ratio = 1);

}  // namespace forms::qt
