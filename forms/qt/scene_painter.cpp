#include "forms/qt/scene_painter.h"

#include <QPaintEngine>

#include "forms/drawing/scene_drawing.h"
#include "forms/qt/painter_canvas.h"
#include "forms/qt/qgeometry.h"

namespace forms::qt {

void paint(QPainter& painter, const Scene& scene, const Pictures& pictures, QSize area,
           std::optional<drawing::Ghost> ghost) {
    // The grid is the buffer's, not the widget's: while the scale changes Qt goes on painting
    // a widget of the new ratio into buffers of the old one for a while.
    const double ratio = painter.paintEngine()->paintDevice()->devicePixelRatioF();
    painter.save();
    // From here on the painter works in device pixels.
    painter.scale(1 / ratio, 1 / ratio);
    PainterCanvas canvas(painter, pictures);
    // A window asks for the parts an event changed, in device pixels; into an image, with no
    // such limit, all is drawn.
    drawing::drawScene(canvas, scene, pictures.sizes,
                       {ratio, fromQSize(area), fromQRegion(painter.paintEngine()->systemClip())},
                       ghost);
    painter.restore();
}

}  // namespace forms::qt
