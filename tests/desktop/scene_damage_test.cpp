// The window draws again only what an event changed. Whatever a play does, no pixel may change
// outside the damage, or the window would keep showing stale pixels there; a part drawn alone
// must look as it does in the whole; and a step of a long play redraws only the drops on the
// field.
#include <gtest/gtest.h>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <functional>
#include <string>

#include "forms/drawing/device_grid.h"
#include "forms/drawing/scene_damage.h"
#include "forms/qt/qgeometry.h"
#include "forms/qt/scene_image.h"
#include "forms/qt/scene_painter.h"
#include "offscreen.h"
#include "replay/scripted_play.h"

namespace desktop_test {
namespace {

using namespace window;

class SceneDamageTest : public ::testing::TestWithParam<double> {
  protected:
    void SetUp() override {
        startOffscreenQt();
        play.form.load();
    }
    QImage render() const {
        return forms::qt::renderScene(play.scene, lapkorPictures(), GetParam());
    }
    // Device pixels that differ between the two images and lie outside the logical region.
    int changedOutside(const QImage& before, const QImage& after, const QRegion& damage) const {
        int outside = 0;
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                const QPoint logical(static_cast<int>(x / GetParam()),
                                     static_cast<int>(y / GetParam()));
                outside += before.pixel(x, y) != after.pixel(x, y) && !damage.contains(logical);
            }
        }
        return outside;
    }

    replay::ScriptedPlay play;
    const forms::drawing::Size area = forms::drawing::clientSize(kLapkor);
};

TEST_P(SceneDamageTest, NoPixelAnEventChangesLiesOutsideItsDamage) {
    // Drops over the catcher's column and beside it; a catch at 9 points raises the level.
    for (const double column : {0.55, 0.05, 0.6, 0.93, 0.5, 0.3}) {
        play.random.queue(column);
    }
    play.rules.module1().Score = 9;
    const struct {
        std::string name;
        std::function<void()> event;
    } events[] = {
        {"a drop is made", [&] { play.advance(1000); }},
        {"steps and more drops", [&] { play.advance(5000); }},
        {"a step", [&] { play.advance(130); }},
        {"the catcher moves left", [&] { play.form.keyPress('4'); }},
        {"the catcher moves right", [&] { play.form.keyPress('6'); }},
        {"drops reach the catcher", [&] { play.advance(12'000); }},
        {"pause", [&] { play.form.keyPress('p'); }},
        {"resume", [&] { play.form.keyPress('o'); }},
        {"a step after the resume", [&] { play.advance(130); }},
        {"the back colour", [&] { play.scene.setBackColour(forms::rgb(0, 0, 0)); }},
    };
    forms::drawing::SceneDamage damage(play.scene, area);
    QImage before = render();
    for (const auto& [name, event] : events) {
        event();
        const QRegion region = forms::qt::toQRegion(damage.take(play.scene, area));
        const QImage after = render();
        EXPECT_NE(before, after) << name << ": the case shows nothing";
        EXPECT_EQ(changedOutside(before, after, region), 0) << name;
        before = after;
    }
    EXPECT_GT(play.rules.module1().Score, 9) << "no drop was caught";
}

TEST_P(SceneDamageTest, APartDrawnAloneLooksAsInTheWholeAndNothingBesideItIsTouched) {
    play.random.queue(0.3);
    play.advance(3000);
    play.form.keyPress('p');
    const QImage whole = render();
    const QColor untouched(1, 2, 3);
    const struct {
        std::string name;
        QRect logical;
    } parts[] = {
        {"a caption and its neighbours", {500, 20, 40, 30}},
        {"a corner of the dotted frame over the reward picture", {530, 18, 20, 20}},
        {"the banner over the field", {150, 170, 50, 20}},
        {"a drop and the border line", {10, 0, 120, 60}},
    };
    for (const auto& [name, logical] : parts) {
        QImage part(whole.size(), whole.format());
        part.setDevicePixelRatio(GetParam());
        part.fill(untouched);
        const QRect device(logical.topLeft() * GetParam(), logical.size() * GetParam());
        // As a window's repaint sets it: the part to draw, in device pixels.
        part.paintEngine()->setSystemClip(device);
        QPainter painter(&part);
        forms::qt::paint(painter, play.scene, lapkorPictures(), forms::qt::toQSize(area));
        painter.end();
        int wrong = 0;
        for (int y = 0; y < part.height(); ++y) {
            for (int x = 0; x < part.width(); ++x) {
                const QRgb expected = device.contains(x, y) ? whole.pixel(x, y) : untouched.rgb();
                wrong += part.pixel(x, y) != expected;
            }
        }
        EXPECT_EQ(wrong, 0) << name;
    }
}

TEST_P(SceneDamageTest, AStepOfALongPlayDamagesOnlyTheDropsOnTheField) {
    forms::ImageArray& drops = play.scene.array(Image1);
    for (int n = 1; n <= forms::ImageArray::kMaxIndex; ++n) {
        play.random.queue((n % 97) / 97.0);
        play.rules.Timer(Timer1);
        // The newest four on the field a second's fall apart, every older one below it.
        drops.setTop(static_cast<std::int16_t>(n),
                     static_cast<float>((forms::ImageArray::kMaxIndex - n) * 1650));
    }
    forms::drawing::SceneDamage damage(play.scene, area);
    play.rules.Timer(Timer2);
    const QRegion region = forms::qt::toQRegion(damage.take(play.scene, area));
    EXPECT_FALSE(region.isEmpty());
    // Four drops' old and new squares: well under a hundredth of the window.
    long pixels = 0;
    for (const QRect& rect : region) {
        pixels += long{rect.width()} * rect.height();
    }
    EXPECT_LT(pixels, long{area.width} * area.height / 100);
}

INSTANTIATE_TEST_SUITE_P(Ratios, SceneDamageTest, ::testing::Values(1.0, 2.0),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace desktop_test
