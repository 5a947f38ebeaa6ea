// What the tests of the real window look for in its screenshots at ratio 1: the catcher, the
// drops, the pause banner; and how far two pictures of the window differ.
#pragma once

#include <QImage>
#include <QRgb>
#include <cmath>

namespace play_pixels {

inline bool tan(QRgb p) {
    return qRed(p) >= 200 && qGreen(p) >= 180 && qGreen(p) <= 220 && qBlue(p) >= 110 &&
           qBlue(p) <= 165;
}
inline bool amber(QRgb p) {
    return qRed(p) > 240 && qGreen(p) > 180 && qGreen(p) < 215 && qBlue(p) < 40;
}

// The leftmost catcher pixel in the catcher's middle row, in pixels.
inline int catcherLeft(const QImage& shot) {
    for (int x = 0; x < 424; ++x) {
        if (tan(shot.pixel(x, 422))) {
            return x;
        }
    }
    return -1;
}
inline int redPixelsOfPauza(const QImage& shot) {
    int n = 0;
    for (int y = 160; y < 201; ++y) {
        for (int x = 152; x < 273; ++x) {
            n += (shot.pixel(x, y) & 0xFFFFFFu) == 0xFF0000u;
        }
    }
    return n;
}
// The lowest row of the play field that shows a drop, or -1.
inline int lowestDropRow(const QImage& shot) {
    for (int y = 439; y >= 0; --y) {
        for (int x = 17; x < 424; ++x) {
            if (amber(shot.pixel(x, y))) {
                return y;
            }
        }
    }
    return -1;
}
inline int atTwips(double twips) {
    return int(std::lround(twips / 15));
}

// Pixels whose colours differ, or -1 when the sizes do.
inline int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return -1;
    }
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            differing += (a.pixel(x, y) & 0xFFFFFFu) != (b.pixel(x, y) & 0xFFFFFFu);
        }
    }
    return differing;
}

}  // namespace play_pixels
