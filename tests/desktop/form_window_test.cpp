// The window widget on the offscreen platform: its frame settings, the keyboard reaching the
// window's KeyPress handler one character at a time, what an event draws, and the timers
// running on the real clock.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "forms/drawing/scene_damage.h"
#include "forms/qt/event_loop.h"
#include "forms/qt/form_window.h"
#include "forms/qt/qgeometry.h"
#include "forms/qt/scene_image.h"
#include "forms/qt/steady_clock.h"
#include "offscreen.h"
#include "replay/scripted_play.h"

namespace desktop_test {
namespace {

using namespace window;

// The play of `form` in a window, as the game opens it.
forms::drawing::ShownForm playOf(forms::Form& form) {
    return forms::drawing::ShownForm::play(form, logic::Lapkor::kCommandKeys);
}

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

    replay::ScriptedPlay play;
    forms::qt::FormWindow window{playOf(play.form), play.clock, lapkorPictures()};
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

// Records the region of every paint event the window gets.
class PaintRegions final : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        }
        return false;
    }
    std::vector<QRegion> regions;
};

// An event is drawn before its handler returns, not posted for the event loop to draw later,
// and only where it changed the window: a key moves the catcher and nothing else is drawn.
TEST_F(FormWindowTest, AKeyIsDrawnAtOnceAndOnlyWhereItChangedTheWindow) {
    PaintRegions painted;
    window.installEventFilter(&painted);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !painted.regions.empty(); }, 5000)) << "first frame";
    // A repaint Qt itself has still pending after the first frame goes with this key's.
    type(Qt::Key_4, Qt::NoModifier, "4");
    const forms::drawing::Size area = forms::qt::fromQSize(window.size());
    forms::drawing::SceneDamage damage(play.scene, area);
    for (const char* key : {"4", "6", "6"}) {
        painted.regions.clear();
        type(Qt::Key_4, Qt::NoModifier, key);
        const QRegion changed = forms::qt::toQRegion(damage.take(play.scene, area));
        ASSERT_FALSE(changed.isEmpty()) << key;
        EXPECT_LT(changed.boundingRect().height(), 40) << key << ": the catcher's row alone";
        ASSERT_EQ(painted.regions.size(), 1u) << key;
        EXPECT_EQ(painted.regions[0], changed) << key;
    }
    window.removeEventFilter(&painted);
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
    replay::ScriptedPlay real;
    forms::Form form{real.scene, real.rules, clock};
    form.load();
    forms::qt::FormWindow realWindow{playOf(form), clock, lapkorPictures()};
    const forms::ImageArray& drops = real.scene.array(Image1);
    // The first drop comes after a second and falls 50 twips every 130 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return drops.count() >= 1 && drops.top(1) >= 200; }, 5000));
}

// A clock that, once broken, puts every deadline before the monotonic clock began, a time
// the kernel refuses to arm.
class BreakingClock final : public forms::Clock {
  public:
    forms::Millis now() const override { return 0; }
    std::optional<std::chrono::steady_clock::time_point> steadyTimeOf(
        forms::Millis) const override {
        if (!broken) {
            return std::nullopt;
        }
        return std::chrono::steady_clock::time_point(-std::chrono::seconds(1));
    }
    bool broken = false;
};

// A wake-up that cannot be armed would freeze the play without a word: it is an exception
// with the reason, and raised in the event loop, it ends the loop and comes out of it.
TEST_F(FormWindowTest, AWakeUpTheKernelRefusesIsAnException) {
    BreakingClock clock;
    replay::ScriptedPlay broken;
    forms::Form form{broken.scene, broken.rules, clock};
    form.load();
    forms::qt::FormWindow brokenWindow{playOf(form), clock, lapkorPictures()};
    clock.broken = true;
    QTimer::singleShot(0, [&] {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, "4");
        QApplication::sendEvent(&brokenWindow, &event);
    });
    // Ends the loop should the failure be lost.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(0); });
    try {
        forms::qt::runEventLoop();
        ADD_FAILURE() << "the loop ended without the failure";
    } catch (const std::system_error& error) {
        EXPECT_EQ(std::string(error.what()), "timerfd_settime: Invalid argument");
    }
    EXPECT_EQ(broken.scene[Image2].left(), 3120 - 80) << "the key itself was handled";
}

// A screen reader finds the parts where the window draws them, the banner in front of the field,
// each read from the scene as it stands.
TEST_F(FormWindowTest, TheReadOutsPartsLieWhereTheyAreDrawn) {
    window.show();
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&window);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->role(), QAccessible::Window);
    ASSERT_EQ(read->childCount(), 4);
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    const struct {
        QAccessible::Role role;
        const char* name;
        QRect rect;  // in the window, logical pixels
    } parts[] = {
        {QAccessible::Graphic, "Hrací pole", {0, 0, 425, 440}},
        // "skóre :" (Label3) beside its number (Label1).
        {QAccessible::StaticText, "skóre : 0", {432, 16, 97, 33}},
        {QAccessible::StaticText, "level : 1", {432, 40, 97, 25}},
        {QAccessible::StaticText, "odkryl jsi : 0 % obrázku", {544, 0, 225, 25}},
    };
    for (int index = 0; index < 4; ++index) {
        QAccessibleInterface* part = read->child(index);
        ASSERT_NE(part, nullptr) << index;
        EXPECT_EQ(part->role(), parts[index].role) << index;
        EXPECT_EQ(part->text(QAccessible::Name).toStdString(), parts[index].name);
        EXPECT_EQ(part->rect(), parts[index].rect.translated(origin)) << parts[index].name;
        EXPECT_EQ(part->parent(), read) << index;
        EXPECT_EQ(read->indexOfChild(part), index);
    }

    type(Qt::Key_P, Qt::NoModifier, "p");
    ASSERT_EQ(read->childCount(), 5) << "the pause's banner comes";
    // "PAUZA" (Label24) lies over the field, from 152, 160.
    QAccessibleInterface* banner = read->childAt(origin.x() + 160, origin.y() + 170);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->role(), QAccessible::Notification);
    EXPECT_EQ(banner->text(QAccessible::Name).toStdString(), "PAUZA");
    EXPECT_EQ(read->indexOfChild(banner), 4);
    EXPECT_EQ(read->childAt(origin.x() + 100, origin.y() + 300), read->child(0)) << "the field";
    type(Qt::Key_O, Qt::NoModifier, "o");
    EXPECT_EQ(read->childCount(), 4) << "and goes";
}

}  // namespace
}  // namespace desktop_test
