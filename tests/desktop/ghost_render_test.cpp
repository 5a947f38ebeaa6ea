// A race's ghost on screen, at device pixel ratios 1 and 2: the other play's catcher as a faint
// outline, one logical pixel wide, at its own place, and drawn under everything, so that where
// it meets the player's catcher or a drop only the back colour that showed there changes.
#include <gtest/gtest.h>

#include <QImage>

#include "forms/drawing/scene_drawing.h"
#include "forms/qt/scene_image.h"
#include "offscreen.h"
#include "replay/scripted_play.h"

namespace desktop_test {
namespace {

using namespace window;
using forms::drawing::Ghost;

constexpr QRgb kGhost =
    qRgb(forms::redOf(forms::drawing::kGhostColour), forms::greenOf(forms::drawing::kGhostColour),
         forms::blueOf(forms::drawing::kGhostColour));

class GhostRender : public ::testing::TestWithParam<double> {
  protected:
    void SetUp() override { play.form.load(); }
    QImage render(std::optional<Ghost> ghost) const {
        return forms::qt::renderScene(play.scene, lapkorPictures(), GetParam(), ghost);
    }
    // The ghost of a catcher at `left` twips, on the catcher's row.
    Ghost ghostAt(forms::Twips left) const {
        const forms::Element& catcher = play.scene[Image2];
        return {left, catcher.top(), catcher.width(), catcher.height()};
    }

    replay::ScriptedPlay play;
};

TEST_P(GhostRender, IsAnOutlineOneLogicalPixelWideAtItsOwnPlace) {
    // 600 twips: 40 pixels from the left, clear of the player's catcher at 208.
    const Shot shot(render(ghostAt(600)));
    const QRect outline(40, 416, 93, 14);
    EXPECT_TRUE(shot.all(QRect(40, 416, 93, 1), kGhost));
    EXPECT_TRUE(shot.all(QRect(40, 429, 93, 1), kGhost));
    EXPECT_TRUE(shot.all(QRect(40, 416, 1, 14), kGhost));
    EXPECT_TRUE(shot.all(QRect(132, 416, 1, 14), kGhost));
    EXPECT_TRUE(shot.all(outline.adjusted(1, 1, -1, -1), kLightBlue));
    EXPECT_EQ(shot.count(QRect(0, 0, 795, 440), [](QRgb p) { return p == kGhost; }),
              shot.count(outline, [](QRgb p) { return p == kGhost; }));
}

TEST_P(GhostRender, ChangesOnlyTheBackColourUnderThePlayersCatcherAndTheDrops) {
    // A drop falling onto the catcher's row, at the catcher's own column.
    play.random.queue((3120 - 255 + 0.5) / 5860.0);
    play.advance(1000);
    play.scene.array(Image1).setTop(1, 6200);
    const QImage plain = render(std::nullopt);
    for (const forms::Twips left : {3120.0F, 3000.0F, 2900.0F}) {
        const QImage raced = render(ghostAt(left));
        int changed = 0;
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = 0; x < plain.width(); ++x) {
                if (plain.pixel(x, y) != raced.pixel(x, y)) {
                    ++changed;
                    ASSERT_EQ(plain.pixel(x, y), kLightBlue) << x << "," << y << " at " << left;
                    ASSERT_EQ(raced.pixel(x, y), kGhost) << x << "," << y << " at " << left;
                }
            }
        }
        // Right under the player's catcher, whose picture is opaque, none of it shows.
        if (left == play.scene[Image2].left()) {
            EXPECT_EQ(changed, 0);
        } else {
            EXPECT_GT(changed, 0) << left;
        }
    }
}

std::string ratioName(const ::testing::TestParamInfo<double>& ratio) {
    return "ratio" + std::to_string(int(ratio.param));
}
INSTANTIATE_TEST_SUITE_P(Ratios, GhostRender, ::testing::Values(1.0, 2.0), ratioName);

}  // namespace
}  // namespace desktop_test
