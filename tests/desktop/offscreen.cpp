/*
 * Starts one Qt application for the whole process, loads the pictures once, and measures drawn
 * images. Asking for the pictures starts Qt first. The pixel checks all go through the conversion
 * from logical to device pixels, and compare colours with the alpha forced to opaque.
 */
#include "offscreen.h"

#include <QApplication>
#include <QRegion>

#include "window/lapkor_design.h"
#include "window/lapkor_pictures.h"

namespace desktop_test {

void startOffscreenQt() {
    // QApplication keeps references to these for its whole life, so they are static.
    static int argc = 1;
    static char name[] = "desktop_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt cannot be torn down from the exit handlers, after its own globals.
    [[maybe_unused]] static const QApplication* application = [] {
        // Must come before the constructor, which picks the platform.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
}

const forms::qt::Pictures& lapkorPictures() {
    startOffscreenQt();
    static const forms::qt::Pictures pictures =
        forms::qt::loadPictures(window::kLapkor, window::kPictureDirectory);
    return pictures;
}

// Clipping to the image keeps later pixel reads in bounds; a rectangle wholly outside becomes
// empty.
QRect Shot::device(QRect logical) const {
    const double r = ratio();
    return QRect(QPoint(qRound(logical.left() * r), qRound(logical.top() * r)),
                 QSize(qRound(logical.width() * r), qRound(logical.height() * r)))
        .intersected(image_.rect());
}

int Shot::count(QRect logical, const std::function<bool(QRgb)>& test) const {
    const QRect area = device(logical);
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            n += test(image_.pixel(x, y) | 0xFF000000u) ? 1 : 0;
        }
    }
    return n;
}

// An empty area passes, as 0 of 0 pixels match, so the rectangle must touch the image to prove
// anything.
bool Shot::all(QRect logical, QRgb colour) const {
    const QRect area = device(logical);
    return count(logical, [colour](QRgb pixel) { return pixel == colour; }) ==
           area.width() * area.height();
}

int Shot::strayPixels(const std::vector<QRect>& allowed, QRgb colour) const {
    QRegion region;
    for (const QRect& rect : allowed) {
        // Uniting the rectangles in device pixels lets them overlap freely.
        region += device(rect);
    }
    int n = 0;
    for (int y = 0; y < image_.height(); ++y) {
        for (int x = 0; x < image_.width(); ++x) {
            if ((image_.pixel(x, y) | 0xFF000000u) != colour && !region.contains(QPoint(x, y))) {
                ++n;
            }
        }
    }
    return n;
}

}  // namespace desktop_test
