// Draws a scene with a QPainter, through the shared scene drawing.
#pragma once

#include <QPainter>
#include <QSize>
#include <optional>

#include "forms/drawing/scene_drawing.h"
#include "forms/qt/pictures.h"
#include "forms/scene.h"

namespace forms::qt {

// `area` is the part of the device to cover, in logical pixels: the back colour fills it and
// only drops inside it are drawn. `ghost` is another play's catcher to show, if any.
void paint(QPainter& painter, const Scene& scene, const Pictures& pictures, QSize area,
           std::optional<drawing::Ghost> ghost = std::nullopt);

}  // namespace forms::qt
