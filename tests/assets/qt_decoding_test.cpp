// The pictures as the game and the desktop see them: through Qt's own decoders.
#include <gtest/gtest.h>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QXmlStreamReader>

#include <set>

#include "asset_path.h"

namespace {

// A picture that cannot be read is recorded as a failure with the decoder's own message, and the
// null image goes back to the caller, whose checks then run on it.
QImage load(const std::string& name) {
    QImageReader reader(QString::fromStdString(assetPath(name).string()));
    QImage image = reader.read();
    EXPECT_FALSE(image.isNull()) << name << ": " << reader.errorString().toStdString();
    return image;
}

TEST(QtDecoding, ReadsEachPictureAtItsSize) {
    const struct {
        const char* name;
        int width, height;
    } pictures[] = {{"drop.gif", 15, 15}, {"catcher.gif", 93, 14}, {"reward.jpg", 250, 400}};
    for (const auto& picture : pictures) {
        EXPECT_EQ(load(picture.name).size(), QSize(picture.width, picture.height)) << picture.name;
    }
}

// Qt goes by the control extension's index: the corners and the handle's hole vanish while the
// foam, white in the very same colour, stays.
TEST(QtDecoding, KeepsTheDropsTransparencyByIndex) {
    // One format with 8 bits of alpha, whatever the decoder delivered, so that the pixel checks
    // read the same for each picture.
    const QImage drop = load("drop.gif").convertToFormat(QImage::Format_ARGB32);
    for (const QPoint transparent : {QPoint(0, 0), QPoint(14, 0), QPoint(14, 14), QPoint(10, 7)}) {
        EXPECT_EQ(qAlpha(drop.pixel(transparent)), 0) << transparent.x() << "," << transparent.y();
    }
    // qRgb() gives a colour with alpha 255, so this comparison also proves that the pixel is
    // opaque.
    EXPECT_EQ(drop.pixel(2, 1), qRgb(255, 255, 255)) << "foam";
    EXPECT_EQ(drop.pixel(1, 5), qRgb(252, 199, 14)) << "beer";
}

TEST(QtDecoding, DrawsTheCatcherFullyOpaque) {
    const QImage catcher = load("catcher.gif").convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < catcher.height(); ++y) {
        for (int x = 0; x < catcher.width(); ++x) {
            // ASSERT ends the test at the first bad pixel; otherwise a wholly transparent picture
            // would report all 93 * 14 = 1302 of them.
            ASSERT_EQ(qAlpha(catcher.pixel(x, y)), 255) << x << "," << y;
        }
    }
}

TEST(QtDecoding, ReadsTheThreeImagesOfTheWindowIcon) {
    QImageReader reader(QString::fromStdString(assetPath("lapkor.ico").string()));
    ASSERT_EQ(reader.imageCount(), 3);
    // In the order of the icon's directory. The first two have the same size and differ in depth,
    // so they are told apart by position, not by size.
    const QSize sizes[] = {{32, 32}, {32, 32}, {16, 16}};
    for (int i = 0; i < 3; ++i) {
        // Each image is selected by its index before it is read.
        ASSERT_TRUE(reader.jumpToImage(i));
        const QImage icon = reader.read().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(icon.size(), sizes[i]) << "image " << i;
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "image " << i;
        EXPECT_EQ(qAlpha(icon.pixel(icon.width() / 2, icon.height() / 2)), 255) << "image " << i;
    }
}

TEST(QtDecoding, ReadsTheDesktopIconsAtTheirSizes) {
    for (int size : {16, 32, 48, 64, 128}) {
        // The theme's folders are named after the size, so 48 is looked for under 48x48.
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const QImage icon = load("icons/hicolor/" + name + "/apps/lapkor.png")
                                .convertToFormat(QImage::Format_ARGB32);
        // A size that does not match its folder fails here, as does a file that did not load,
        // since a null image has size 0 by 0.
        EXPECT_EQ(icon.size(), QSize(size, size)) << name;
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << name;
        EXPECT_EQ(icon.pixel(size / 2, size / 2), qRgb(255, 255, 255)) << name << ": the pane";
    }
}

TEST(QtDecoding, ReadsTheWebAppIconsAtTheirSizes) {
    for (int size : {192, 512}) {
        const std::string name = "web/icon-" + std::to_string(size) + ".png";
        const QImage icon = load(name).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(icon.size(), QSize(size, size)) << name;
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << name;
        // The same three checks as for the desktop icons: the size, a transparent corner and an
        // opaque white middle.
        EXPECT_EQ(icon.pixel(size / 2, size / 2), qRgb(255, 255, 255)) << name << ": the pane";
    }
}

// A launcher may cut the maskable icon to any shape that holds the middle circle of 2/5 of its
// size: the design must lie inside that circle, on a background that reaches every edge.
TEST(QtDecoding, KeepsTheMaskableIconInsideTheSafeCircle) {
    const QImage icon = load("web/icon-maskable-512.png").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(icon.size(), QSize(512, 512));
    // Whatever differs from exactly this colour counts as part of the design, even a faint blend
    // at an edge.
    const QRgb background = qRgb(183, 216, 241);
    int outside = 0, inside = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            // The background itself has to be opaque too: a see-through edge would show wherever
            // the launcher's shape reaches it.
            ASSERT_EQ(qAlpha(icon.pixel(x, y)), 255) << x << "," << y;
            // Measured from the middle of the pixel. The icon's centre lies between pixels 255 and
            // 256, which come out at -0.5 and 0.5, so both sides are treated alike.
            const double dx = x + 0.5 - 256, dy = y + 0.5 - 256;
            // Added as 1 or 0 to one of the two counters; the radius that chooses between them is
            // 2/5 of 512, or 204.8.
            const bool drawn = icon.pixel(x, y) != background;
            (dx * dx + dy * dy <= 204.8 * 204.8 ? inside : outside) += drawn;
        }
    }
    EXPECT_EQ(outside, 0) << "pixels of the design outside the safe circle";
    // 32768 pixels, about a quarter of the circle's area of some 131800.
    EXPECT_GT(inside, 512 * 512 / 8) << "the design fills a fair part of the circle";
    EXPECT_EQ(icon.pixel(256, 256), qRgb(255, 255, 255)) << "the pane in the middle";
}

TEST(QtDecoding, ParsesTheScalableIconWithTheSameColours) {
    QFile file(
        QString::fromStdString(assetPath("icons/hicolor/scalable/apps/lapkor.svg").string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The reader pulls from the file as it goes, so the file must stay open until parsing is done.
    QXmlStreamReader svg(&file);
    std::set<QString> fills;
    ASSERT_TRUE(svg.readNextStartElement());
    EXPECT_EQ(svg.name(), QStringLiteral("svg"));
    EXPECT_EQ(svg.attributes().value(QStringLiteral("viewBox")), QStringLiteral("0 0 32 32"));
    // Visits the direct children of the svg element and stops at its end tag.
    while (svg.readNextStartElement()) {
        EXPECT_EQ(svg.name(), QStringLiteral("polygon"));
        fills.insert(svg.attributes().value(QStringLiteral("fill")).toString());
        // Moves past the polygon's end tag. Without it the next call would meet that tag, return
        // false and end the loop after one polygon.
        svg.skipCurrentElement();
    }
    // The loop also stops on malformed XML, so only this check tells a full read from a broken
    // one.
    EXPECT_FALSE(svg.hasError()) << svg.errorString().toStdString();
    // Each of the four colours must occur at least once and no other may. A polygon without a fill
    // would add an empty string and fail.
    EXPECT_EQ(fills, (std::set<QString>{QStringLiteral("#000000"), QStringLiteral("#00ffff"),
                                        QStringLiteral("#808080"), QStringLiteral("#ffffff")}));
}

}  // namespace
