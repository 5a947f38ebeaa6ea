// The window as drawn right after the start-up, at device pixel ratios 1 and 2: the same
// layout, in logical pixels of 15 twips, with every edge on a whole pixel.
#include <gtest/gtest.h>

#include <vector>

#include "forms/qt/scene_image.h"
#include "offscreen.h"
#include "replay/scripted_play.h"

namespace desktop_test {
namespace {

using namespace window;

// A fixture is built anew for each test and ratio, so a test always looks at its own fresh play.
// The ratio given to the renderer comes back out of the image, which is how Shot turns logical
// rectangles into device pixels.
class StartUpRender : public ::testing::TestWithParam<double> {
  protected:
    void SetUp() override {
        // The form is loaded before the scene is drawn; the shot is a still, so later changes to
        // the play would not show in it.
        play.form.load();
        shot = std::make_unique<Shot>(
            forms::qt::renderScene(play.scene, lapkorPictures(), GetParam()));
    }

    replay::ScriptedPlay play;
    std::unique_ptr<Shot> shot;
};

// The client area in logical pixels, and the design's rectangle of a row in them.
constexpr QRect kClient(0, 0, 795, 440);
// Position and size are rounded separately, from twips: a left of 3120 gives pixel 208.
QRect logicalRect(const forms::ElementDesign& e) {
    return QRect(qRound(e.left / 15), qRound(e.top / 15), qRound(e.width / 15),
                 qRound(e.height / 15));
}

TEST_P(StartUpRender, IsTwiceAsLargeAtRatioTwo) {
    EXPECT_EQ(shot->image().size(), kClient.size() * GetParam());
}

TEST_P(StartUpRender, TheThreeVerticalLinesRunThroughTheBottomEdge) {
    for (const int x : {16, 424, 528}) {
        // Row 300 is clear of the horizontal lines at 40, 160 and 368, which would turn a
        // neighbouring pixel white.
        EXPECT_TRUE(shot->all(QRect(x, 0, 1, 440), kWhite)) << "line at x " << x;
        EXPECT_TRUE(shot->all(QRect(x - 1, 300, 1, 1), kLightBlue)) << "left of x " << x;
        EXPECT_TRUE(shot->all(QRect(x + 1, 300, 1, 1), kLightBlue)) << "right of x " << x;
    }
}

TEST_P(StartUpRender, TheSidePanelHasItsThreeHorizontalLines) {
    const struct {
        const char* name;
        QRect line;
    } lines[] = {{"Label11", {424, 40, 105, 1}},
                 {"Label23", {432, 160, 89, 1}},
                 {"Label9", {424, 368, 105, 1}}};
    for (const auto& [name, line] : lines) {
        EXPECT_TRUE(shot->all(line, kWhite)) << name;
        // The strip above is shortened by 8 pixels at each end because the vertical lines cross
        // there: Label11 spans 424 to 528, both white, so 432 to 520 is checked at y 39.
        EXPECT_TRUE(shot->all(line.translated(8, -1).adjusted(0, 0, -16, 0), kLightBlue))
            << "above " << name;
    }
}

TEST_P(StartUpRender, TheCatcherCoversItsRectangleWithItsPicture) {
    const QImage& catcher = lapkorPictures().byRow[Image2.row];
    const QRect rect(208, 416, 93, 14);
    const QRect device = shot->device(rect);
    int differing = 0;
    for (int y = 0; y < device.height(); ++y) {
        for (int x = 0; x < device.width(); ++x) {
            // Truncation maps each block of device pixels to one picture pixel: at ratio 2, device
            // columns 0 and 1 both expect picture column 0.
            const QRgb want = catcher.pixel(int(x / GetParam()), int(y / GetParam()));
            differing += shot->image().pixel(device.x() + x, device.y() + y) != want;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(shot->all(QRect(207, 416, 1, 14), kLightBlue));
    EXPECT_TRUE(shot->all(QRect(301, 416, 1, 14), kLightBlue));
}

TEST_P(StartUpRender, EveryCaptionIsDrawnInsideItsLabelAndNothingStraysOutside) {
    std::vector<QRect> drawn = {QRect(208, 416, 93, 14)};  // the catcher
    for (std::size_t row = 0; row < kLapkor.elements.size(); ++row) {
        const forms::ElementDesign& e = kLapkor.elements[row];
        // Timers and hidden elements add no rectangle, so anything drawn for them outside the
        // other rectangles counts as stray.
        if (e.kind == Kind::Timer || !play.scene.element(row).visible()) {
            continue;
        }
        drawn.push_back(logicalRect(e));
        if (e.kind == Kind::Label && !e.caption.empty()) {
            EXPECT_GT(shot->count(logicalRect(e), [](QRgb p) { return p == kWhite; }), 0)
                << e.name << " shows no white text";
        }
    }
    EXPECT_EQ(shot->strayPixels(drawn, kLightBlue), 0);
}

TEST_P(StartUpRender, TheDottedFrameLiesOverThePictureArea) {
    // Left and top edges on the picture's, right edge one pixel inside it, bottom one below.
    const int left = 536, top = 24, right = 784, bottom = 424;
    // Both spans are even, 248 across and 400 down, so all four corners are white and the two
    // loops agree on them.
    for (int x = left; x <= right; ++x) {
        const QRgb want = (x - left) % 2 == 0 ? kWhite : kLightBlue;
        EXPECT_TRUE(shot->all(QRect(x, top, 1, 1), want)) << "top edge at x " << x;
        EXPECT_TRUE(shot->all(QRect(x, bottom, 1, 1), want)) << "bottom edge at x " << x;
    }
    for (int y = top; y <= bottom; ++y) {
        const QRgb want = (y - top) % 2 == 0 ? kWhite : kLightBlue;
        EXPECT_TRUE(shot->all(QRect(left, y, 1, 1), want)) << "left edge at y " << y;
        EXPECT_TRUE(shot->all(QRect(right, y, 1, 1), want)) << "right edge at y " << y;
    }
    // The interior, 537 to 783 by 25 to 423, must be plain background: no picture shows at the
    // start.
    EXPECT_TRUE(
        shot->all(QRect(left + 1, top + 1, right - left - 1, bottom - top - 1), kLightBlue));
}

// Test names may hold no dot, so the ratio is cut to a whole number; 1.0 and 1.5 would both become
// "ratio1" and clash.
std::string ratioName(const ::testing::TestParamInfo<double>& ratio) {
    return "ratio" + std::to_string(int(ratio.param));
}
INSTANTIATE_TEST_SUITE_P(Ratios, StartUpRender, ::testing::Values(1.0, 2.0), ratioName);

}  // namespace
}  // namespace desktop_test
