#include "forms/qt/scene_image.h"

#include <QPainter>

#include "forms/drawing/device_grid.h"
#include "forms/qt/qgeometry.h"
#include "forms/qt/scene_painter.h"

namespace forms::qt {

QImage renderScene(const Scene& scene, const Pictures& pictures, double ratio) {
    const QSize area = toQSize(drawing::clientSize(scene.design()));
    QImage image(area * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    paint(painter, scene, pictures, area);
    return image;
}

}  // namespace forms::qt
