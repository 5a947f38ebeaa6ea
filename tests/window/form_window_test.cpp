// The window widget on the offscreen platform: its frame settings, the keyboard reaching the
// window's KeyPress handler one character at a time, and the timers running on the real clock.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>

#include "forms/qt/form_window.h"
#include "forms/qt/scene_image.h"
#include "forms/qt/steady_clock.h"
#include "headless/headless_play.h"
#include "offscreen.h"

namespace window_test {
namespace {

using namespace window;

class FormWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        startOffscreenQt();
        play.form.load();
    }
    float catcherLeft() { return play.scene[Image2].left(); }
    void type(int key, Qt::KeyboardModifiers modifiers, const QString& text,
              bool autoRepeat = false) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text, autoRepeat);
        QApplication::sendEvent(&window, &event);
    }

    headless::HeadlessPlay play;
    forms::qt::FormWindow window{play.form, play.clock, lapkorPictures()};
};

TEST_F(FormWindowTest, OpensAsTheDesignedWindow) {
    EXPECT_EQ(window.windowTitle(), "Form1");
    EXPECT_EQ(window.size(), QSize(795, 440));
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_TRUE(window.findChildren<QWidget*>().isEmpty());
}

TEST_F(FormWindowTest, EveryTypedCharacterIsOneKeyPress) {
    const struct {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool autoRepeat;
        float moved;
    } cases[] = {
        {"keypad 4", Qt::Key_4, Qt::KeypadModifier, "4", false, -80},
        {"main-row 6", Qt::Key_6, Qt::NoModifier, "6", false, 80},
        {"auto-repeated 4", Qt::Key_4, Qt::KeypadModifier, "4", true, -80},
        {"two characters in one event", Qt::Key_6, Qt::NoModifier, "66", false, 160},
        {"keypad arrow without Num Lock", Qt::Key_Left, Qt::KeypadModifier, "", false, 0},
        {"upper case", Qt::Key_4, Qt::ShiftModifier, "$", false, 0},
    };
    for (const auto& c : cases) {
        const float before = catcherLeft();
        type(c.key, c.modifiers, c.text, c.autoRepeat);
        EXPECT_EQ(catcherLeft() - before, c.moved) << c.what;
    }
}

// While the scale changes Qt may paint a window of one pixel ratio into a buffer of another;
// the window draws at the buffer's, so the whole scene is in it at every moment.
TEST_F(FormWindowTest, DrawsAtThePixelRatioOfTheBufferPainted) {
    type(Qt::Key_4, Qt::NoModifier, "4");
    ASSERT_EQ(window.devicePixelRatioF(), 1.0);
    for (const double ratio : {2.0, 1.5}) {
        const QImage expected = forms::qt::renderScene(play.scene, lapkorPictures(), ratio);
        QImage buffer(expected.size(), QImage::Format_RGB32);
        buffer.setDevicePixelRatio(ratio);
        buffer.fill(Qt::black);
        window.render(&buffer);
        EXPECT_EQ(buffer, expected) << "ratio " << ratio;
    }
}

TEST_F(FormWindowTest, TheTimersTickOnTheRealClock) {
    forms::qt::SteadyClock clock;
    headless::HeadlessPlay real;
    forms::Form form{real.scene, real.rules, clock};
    form.load();
    forms::qt::FormWindow realWindow{form, clock, lapkorPictures()};
    const forms::ImageArray& drops = real.scene.array(Image1);
    // The first drop comes after a second and falls 50 twips every 130 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return drops.count() >= 1 && drops.top(1) >= 200; }, 5000));
}

}  // namespace
}  // namespace window_test
