// What the window tests share: Qt on its offscreen platform, the game's own pictures, and
// pixel counting over a drawn scene at any device pixel ratio.
#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>
#include <functional>

#include "forms/qt/pictures.h"

namespace desktop_test {

// Creates the application, on the offscreen platform, the first time it is called.
void startOffscreenQt();
const forms::qt::Pictures& lapkorPictures();

inline constexpr QRgb kLightBlue = qRgb(183, 216, 241);
inline constexpr QRgb kWhite = qRgb(255, 255, 255);
inline constexpr QRgb kRed = qRgb(255, 0, 0);

// A drawn scene, looked at in logical pixels.
class Shot {
  public:
    explicit Shot(QImage image) : image_(std::move(image)) {}
    const QImage& image() const { return image_; }
    double ratio() const { return image_.devicePixelRatio(); }
    // The device pixels of a logical rectangle.
    QRect device(QRect logical) const;
    // How many device pixels of the logical rectangle satisfy `test`.
    int count(QRect logical, const std::function<bool(QRgb)>& test) const;
    bool all(QRect logical, QRgb colour) const;
    // Device pixels outside every rectangle of `allowed` that are not `colour`.
    int strayPixels(const std::vector<QRect>& allowed, QRgb colour) const;

  private:
    QImage image_;
};

}  // namespace desktop_test
