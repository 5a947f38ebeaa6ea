// Draws a scene: the window's back colour, then every element from the back to the front,
// from the live properties of the scene and the static look of its design. Twips become
// pixels at 15 a logical pixel; every edge is rounded to a whole device pixel, so that lines,
// text and pictures stay sharp at any device pixel ratio.
#pragma once

#include <QPainter>
#include <QSize>

#include "forms/qt/pictures.h"
#include "forms/scene.h"

namespace forms::qt {

// `area` is the part of the device to cover, in logical pixels: the back colour fills it and
// only drops inside it are drawn.
void paint(QPainter& painter, const Scene& scene, const Pictures& pictures, QSize area);

}  // namespace forms::qt
