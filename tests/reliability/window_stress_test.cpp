// The real program under stress on an X server of its own (the test runs under with-xvfb.sh): a
// flood of keys with auto-repeat, sizes from one pixel to far beyond the screen, unmapping and
// minimising, and closing the start-up box and the window at awkward moments. The program
// must live through all of it, be idle again soon after the flood, and exit with status 0 when
// its window is closed. In the sanitizer build the program is built with LeakSanitizer, which
// fails the exit status on a leak of the game's own (lsan.supp names the system's leaks).
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <cstring>
#include <iostream>
#include <memory>

#include <unistd.h>

#include "../support/xdotool.h"

namespace reliability {
namespace {

void startCoreApplication() {
    static int argc = 1;
    static char name[] = "window_stress_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt cannot be torn down from the exit handlers, after its own globals.
    [[maybe_unused]] static const QCoreApplication* application = new QCoreApplication(argc, argv);
}

class WindowUnderStress : public ::testing::Test {
  protected:
    void SetUp() override {
        startCoreApplication();
        connection_ = xcb_connect(nullptr, nullptr);
        ASSERT_EQ(xcb_connection_has_error(connection_), 0)
            << "no X server: run under tests/support/with-xvfb.sh";
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS);
        // The Czech title of the box reaches xdotool intact only in a UTF-8 locale, on both sides.
        environment.insert("LC_ALL", "C.UTF-8");
        lapkor_.setProcessEnvironment(environment);
        lapkor_.start(LAPKOR_PROGRAM, {});
        ASSERT_TRUE(lapkor_.waitForStarted());
    }
    void TearDown() override {
        if (lapkor_.state() != QProcess::NotRunning) {
            lapkor_.kill();
            lapkor_.waitForFinished();
        }
        xcb_disconnect(connection_);
    }

    QByteArray xdotool(const QStringList& arguments) {
        return Xdotool(QProcessEnvironment::systemEnvironment())(arguments);
    }
    QString findWindow(const QString& title) {
        return Xdotool(QProcessEnvironment::systemEnvironment()).findWindow(title);
    }
    void keys(const QString& window, const QStringList& names) {
        xdotool(QStringList{"windowfocus", "--sync", window, "key", "--delay", "0"} + names);
    }

    // As the close button does: the window manager's request to close the window.
    void closeWindow(const QString& window) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window.toUInt();
        message.type = atom("WM_PROTOCOLS");
        message.data.data32[0] = atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection_, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
    }

    // Processor time the program has used, in clock ticks.
    long busyTicks() {
        QFile stat(QString("/proc/%1/stat").arg(lapkor_.processId()));
        if (!stat.open(QIODevice::ReadOnly)) {
            return -1;
        }
        // After the name in parentheses: fields 3 on; user and system time are 14 and 15.
        const QList<QByteArray> fields = stat.readAll().split(')').last().split(' ');
        return fields[12].toLong() + fields[13].toLong();
    }

    void expectCleanExit() {
        ASSERT_TRUE(lapkor_.waitForFinished(20000)) << "the program did not end";
        EXPECT_EQ(lapkor_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(lapkor_.exitCode(), 0);
        const QByteArray errors = lapkor_.readAllStandardError();
        EXPECT_FALSE(errors.contains("Sanitizer")) << errors.toStdString();
    }

    QProcess lapkor_;
    xcb_connection_t* connection_ = nullptr;

  private:
    xcb_atom_t atom(const char* name) {
        const auto reply = std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)>(
            xcb_intern_atom_reply(
                connection_,
                xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)),
                                name),
                nullptr),
            &free);
        return reply->atom;
    }
};

TEST_F(WindowUnderStress, ClosingTheStartUpBoxStartsThePlayAndClosingTheWindowEndsIt) {
    closeWindow(findWindow("^Ovládání hry$"));
    const QString window = findWindow("^Form1$");
    QThread::msleep(1500);  // a drop or two
    closeWindow(window);
    expectCleanExit();
}

TEST_F(WindowUnderStress, OutlivesAFloodOfKeysSizesAndMinimisingThenEndsCleanly) {
    keys(findWindow("^Ovládání hry$"), {"Return"});
    const QString window = findWindow("^Form1$");

    // Thousands of keys as fast as the server takes them: mostly the moves, with pauses,
    // resumes and keys that mean nothing, and the move keys held down to auto-repeat.
    const QStringList some = {"4", "6", "4", "6", "p", "o", "o", "P", "O", "x", "space", "Return"};
    QStringList flood;
    for (int i = 0; i < 3000; ++i) {
        flood << some[QRandomGenerator::global()->bounded(some.size())];
    }
    flood << "o";
    QElapsedTimer clock;
    clock.start();
    keys(window, flood);
    const double keysPerSecond = flood.size() * 1000.0 / std::max<qint64>(1, clock.elapsed());
    std::cout << "flood: " << flood.size() << " keys at " << keysPerSecond << " a second\n";
    xdotool(
        {"keydown", "6", "sleep", "1", "keyup", "6", "keydown", "4", "sleep", "1", "keyup", "4"});

    for (const auto& [width, height] : {std::pair{1, 1}, {20000, 15000}, {3, 400}, {795, 440}}) {
        xdotool({"windowsize", window, QString::number(width), QString::number(height)});
        keys(window, {"4", "6"});
    }
    for (int round = 0; round < 5; ++round) {
        xdotool({"windowminimize", window, "windowunmap", "--sync", window});
        QThread::msleep(100);
        xdotool({"windowmap", "--sync", window});
        keys(window, {"6"});
    }

    // Soon after the flood the program falls idle again: no backlog of events outlasts it. On a
    // machine shared with other tests it may get a processor only now and then, so it has a
    // while to catch up; then a whole second must pass with it under half a core.
    long busy = 0;
    bool quiet = false;
    for (int second = 0; second < 30 && !quiet; ++second) {
        const long before = busyTicks();
        QThread::msleep(1000);
        busy = busyTicks() - before;
        quiet = busy < sysconf(_SC_CLK_TCK) / 2;
    }
    EXPECT_TRUE(quiet) << "still busy " << busy << " ticks a second, 30 s after a flood of "
                       << keysPerSecond << " keys a second";
    EXPECT_EQ(lapkor_.state(), QProcess::Running);

    closeWindow(window);  // while the play runs
    expectCleanExit();
}

}  // namespace
}  // namespace reliability
