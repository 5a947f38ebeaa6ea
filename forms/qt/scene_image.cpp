#include "forms/qt/scene_image.h"

#include <QPainter>

#include "forms/drawing/device_grid.h"
#include "forms/drawing/scene_drawing.h"
#include "forms/qt/painter_canvas.h"

namespace forms::qt {

QImage renderScene(const Scene& scene, const Pictures& pictures, double ratio,
                   std::optional<drawing::Ghost> ghost) {
    const drawing::Size area = drawing::clientSize(scene.design());
    const drawing::DeviceGrid grid(ratio);
    QImage image(grid.scaled(area.width), grid.scaled(area.height), QImage::Format_RGB32);
    {
        // Drawn in device pixels, as the window's painter draws, so that any ratio works: an
        // image's own pixel ratio would not go below 1 while it is painted.
        QPainter painter(&image);
        PainterCanvas canvas(painter, pictures);
        drawing::drawScene(canvas, scene, pictures.sizes,
                           {.ratio = ratio, .area = area, .toDraw = {}}, ghost);
    }
    image.setDevicePixelRatio(ratio);
    return image;
}

}  // namespace forms::qt
