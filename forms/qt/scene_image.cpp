#include "forms/qt/scene_image.h"

#include <QPainter>
#include <cmath>

#include "forms/qt/scene_painter.h"

namespace forms::qt {

QSize clientSize(const FormDesign& design) {
    return QSize(static_cast<int>(std::lround(design.window.clientWidth / kTwipsPerPixel)),
                 static_cast<int>(std::lround(design.window.clientHeight / kTwipsPerPixel)));
}

QImage renderScene(const Scene& scene, const Pictures& pictures, double ratio) {
    const QSize area = clientSize(scene.design());
    QImage image(area * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    paint(painter, scene, pictures, area);
    return image;
}

}  // namespace forms::qt
