// The banners and the pictures on screen, at device pixel ratios 1 and 2: the red banners at
// their corners, the drop stretched with its transparency kept, and the reward picture cut off
// by the height of its element.
#include <gtest/gtest.h>

#include <QPainter>
#include <cstdint>
#include <iterator>
#include <set>

#include "forms/drawing/device_grid.h"
#include "forms/drawing/scene_drawing.h"
#include "forms/qt/painter_canvas.h"
#include "forms/qt/qgeometry.h"
#include "forms/qt/scene_image.h"
#include "offscreen.h"
#include "replay/scripted_play.h"

namespace desktop_test {
namespace {

using namespace window;
using forms::drawing::Rect;

class PictureRender : public ::testing::TestWithParam<double> {
  protected:
    void SetUp() override { play.form.load(); }
    Shot render() { return Shot(forms::qt::renderScene(play.scene, lapkorPictures(), GetParam())); }

    replay::ScriptedPlay play;
};

bool reddish(QRgb p) {
    return qRed(p) > qGreen(p) + 80 && qRed(p) > qBlue(p) + 80;
}

TEST_P(PictureRender, EachBannerIsRedFromItsTopLeftCornerAndNowhereElse) {
    const struct {
        forms::LabelId label;
        QRect rect;
    } banners[] = {{Label2, {112, 160, 217, 41}},
                   {Label13, {112, 160, 201, 41}},
                   {Label24, {152, 160, 121, 41}}};
    for (const auto& [label, rect] : banners) {
        play.scene[label].setVisible(true);
        const Shot shot = render();
        play.scene[label].setVisible(false);
        const std::string name(kLapkor.elements[label.row].name);
        EXPECT_GT(shot.count(rect, [](QRgb p) { return p == kRed; }), 300) << name;
        EXPECT_EQ(shot.count(QRect(0, 0, 795, 440), reddish), shot.count(rect, reddish)) << name;
        // The text starts at the corner: red within a few pixels of its left and top edges.
        EXPECT_GT(shot.count(rect.adjusted(0, 0, 4 - rect.width(), 0), reddish), 0) << name;
        EXPECT_GT(shot.count(rect.adjusted(0, 0, 0, 12 - rect.height()), reddish), 0) << name;
    }
}

TEST_P(PictureRender, PauseShowsItsBannerThroughTheRules) {
    play.form.keyPress('p');
    EXPECT_GT(render().count(QRect(152, 160, 121, 41), [](QRgb p) { return p == kRed; }), 300);
    play.form.keyPress('o');
    EXPECT_EQ(render().count(QRect(0, 0, 795, 440), reddish), 0);
}

TEST_P(PictureRender, ADropIsStretchedSharplyWithItsTransparentPixelsShowingTheBackColour) {
    // A drop at column 1500 twips, 100 pixels, on the first Timer1 tick.
    play.random.queue((1500 - 255 + 0.5) / 5860.0);
    play.advance(1000);
    ASSERT_EQ(play.scene.array(Image1).left(1), 1500);
    const Shot shot = render();
    const QRect drop(100, 0, 17, 17);

    const QRgb amber = qRgb(252, 199, 14), black = qRgb(0, 0, 0);
    const std::set<QRgb> palette = {kLightBlue, amber, black, kWhite};
    EXPECT_EQ(shot.count(drop, [&](QRgb p) { return palette.contains(p); }),
              shot.count(drop, [](QRgb) { return true; }))
        << "a blended pixel: the stretch is not sharp";
    for (const QPoint corner : {QPoint(100, 0), QPoint(116, 0), QPoint(100, 16), QPoint(116, 16)}) {
        EXPECT_TRUE(shot.all(QRect(corner, QSize(1, 1)), kLightBlue))
            << corner.x() << "," << corner.y();
    }
    // Stretching from 15 to 17 pixels repeats some rows and columns and drops none: every pixel
    // of the picture shows at least once, in ratio × ratio device pixels.
    const int perPixel = int(GetParam() * GetParam());
    const auto pixels = [&](QRgb colour) {
        return shot.count(drop, [colour](QRgb p) { return p == colour; });
    };
    EXPECT_GE(pixels(amber), 66 * perPixel);
    EXPECT_GE(pixels(black), 88 * perPixel);
    EXPECT_GE(pixels(kWhite), 44 * perPixel);
    EXPECT_GE(pixels(kLightBlue), 27 * perPixel);
    EXPECT_LE(pixels(kLightBlue), 27 * 17 * 17 / (15 * 15) * perPixel + 17 * perPixel);
    EXPECT_TRUE(shot.all(QRect(117, 0, 1, 17), kLightBlue));
    EXPECT_TRUE(shot.all(QRect(100, 17, 17, 1), kLightBlue));
}

TEST_P(PictureRender, TheRewardPictureShowsTheTopRowsItsHeightAllows) {
    const QImage& reward = lapkorPictures().byRow[Image3.row];
    const int ratio = int(GetParam());
    for (const auto& [height, rows] : {std::pair{0, 0}, {1200, 80}, {6000, 400}}) {
        play.scene[Image3].setHeight(float(height));
        play.scene[Image3].setVisible(true);
        const Shot shot = render();
        // Inside the dotted frame, which is drawn over the picture.
        const int left = 537, right = 783;
        int differing = 0;
        for (int y = 1; y < rows; ++y) {
            for (int x = left; x <= right; ++x) {
                const QRgb want = reward.pixel(x - 536, y) | 0xFF000000u;
                differing += shot.image().pixel(x * ratio, (24 + y) * ratio) != want;
            }
        }
        EXPECT_EQ(differing, 0) << "height " << height;
        if (rows < 400) {
            EXPECT_TRUE(shot.all(
                QRect(left, 24 + std::max(rows, 1), right - left + 1, 400 - std::max(rows, 1)),
                kLightBlue))
                << "height " << height;
        }
    }
}

// Draws every picture as the painter stretches it while drawing, the rest as the window does.
class StretchingCanvas final : public forms::drawing::Canvas {
  public:
    explicit StretchingCanvas(QPainter& painter)
        : painter_(painter), window_(painter, lapkorPictures()) {}
    void fillRect(const Rect& rect, forms::Colour colour) override {
        window_.fillRect(rect, colour);
    }
    void drawText(const Rect& rect, std::string_view text, const forms::drawing::TextFont& font,
                  forms::Colour colour, forms::Alignment alignment) override {
        window_.drawText(rect, text, font, colour, alignment);
    }
    void drawPicture(std::size_t row, const Rect& destination, const Rect& source) override {
        painter_.drawImage(forms::qt::toQRect(destination), lapkorPictures().byRow[row],
                           forms::qt::toQRect(source));
    }

  private:
    QPainter& painter_;
    forms::qt::PainterCanvas window_;
};

// The window draws a stretched picture from a copy stretched once: pixel for pixel as the
// painter stretches it while drawing, at every place, cut off at the window's edges or by the
// part asked for, and the reward picture's rows cut off by its height.
TEST(StretchedPicture, FromItsKeptCopyLooksAsStretchedWhileDrawn) {
    startOffscreenQt();
    replay::ScriptedPlay play;
    play.form.load();
    forms::ImageArray& drops = play.scene.array(Image1);
    const struct {
        float left, top;
    } places[] = {{1500, 0},    {1507, 331},  {-120, 900},  {11800, 2400},
                  {4444, -100}, {6001, 6480}, {3000, 3007}, {3013, 3011}};
    for (std::int16_t n = 1; n <= std::ssize(places); ++n) {
        drops.create(n);
        drops.setLeft(n, places[n - 1].left);
        drops.setTop(n, places[n - 1].top);
        drops.setVisible(n, true);
    }
    play.scene[Image3].setHeight(1217);
    play.scene[Image3].setVisible(true);
    const forms::drawing::Size area = forms::drawing::clientSize(kLapkor);
    for (const double ratio : {1.0, 1.25, 1.5, 2.0, 1.0}) {
        const forms::drawing::DeviceGrid grid(ratio);
        const struct {
            const char* name;
            forms::drawing::Region part;  // device pixels; empty: the whole window
        } parts[] = {
            {"the whole window", {}},
            {"a part through drops and the reward picture",
             [&] {
                 forms::drawing::Region part;
                 part.add({grid.scaled(95), grid.scaled(7), grid.scaled(660), grid.scaled(203)});
                 return part;
             }()},
        };
        for (const auto& [name, part] : parts) {
            QImage kept(grid.scaled(area.width), grid.scaled(area.height), QImage::Format_RGB32);
            QImage direct = kept;
            for (QImage* image : {&kept, &direct}) {
                image->fill(Qt::black);
                QPainter painter(image);
                forms::qt::PainterCanvas window(painter, lapkorPictures());
                StretchingCanvas stretching(painter);
                forms::drawing::Canvas& canvas =
                    image == &kept ? static_cast<forms::drawing::Canvas&>(window) : stretching;
                if (!part.empty()) {
                    painter.setClipRegion(forms::qt::toQRegion(part));
                }
                forms::drawing::drawScene(canvas, play.scene, lapkorPictures().sizes,
                                          {.ratio = ratio, .area = area, .toDraw = part});
            }
            EXPECT_EQ(kept, direct) << name << " at ratio " << ratio;
        }
    }
}

std::string ratioName(const ::testing::TestParamInfo<double>& ratio) {
    return "ratio" + std::to_string(int(ratio.param));
}
INSTANTIATE_TEST_SUITE_P(Ratios, PictureRender, ::testing::Values(1.0, 2.0), ratioName);

}  // namespace
}  // namespace desktop_test
