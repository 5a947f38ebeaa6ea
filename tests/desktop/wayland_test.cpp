// The program on a Wayland desktop with no X server: a headless compositor of the test's own
// (sway), keys typed through its virtual keyboard (wtype), screenshots taken by grim and the
// output's scale changed in the middle of a play (swaymsg). The compositor refuses to run as
// root, so under root it and everything that talks to it run as the unprivileged user nobody.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <optional>
#include <sstream>

#include "../support/play_pixels.h"
#include "forms/qt/scene_image.h"
#include "offscreen.h"
#include "replay/scripted_play.h"
#include "replay_tool/script_run.h"

namespace desktop_test {
namespace {

using namespace play_pixels;

const QString kProgram = QStringLiteral(LAPKOR_PROGRAM);
const QString kAppId = QStringLiteral("org.lapkor.Lapkor");

// Polls `test` for up to ten seconds.
bool eventually(const std::function<bool()>& test) {
    QElapsedTimer clock;
    clock.start();
    while (!test()) {
        if (clock.elapsed() > 10000) {
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

// A window as the compositor describes it.
struct Toplevel {
    QString title;
    QString appId;
    QRect rect;  // in the output's logical pixels
    bool focused = false;
    // The compositor's own number for it: a window made anew gets a new one.
    int id = 0;
};

void collectToplevels(const QJsonObject& node, std::vector<Toplevel>& found) {
    if (node.contains(QStringLiteral("app_id")) && !node.value("app_id").isNull()) {
        const QJsonObject rect = node.value("rect").toObject();
        found.push_back({node.value("name").toString(), node.value("app_id").toString(),
                         QRect(rect.value("x").toInt(), rect.value("y").toInt(),
                               rect.value("width").toInt(), rect.value("height").toInt()),
                         node.value("focused").toBool(), node.value("id").toInt()});
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const auto child : node.value(children).toArray()) {
            collectToplevels(child.toObject(), found);
        }
    }
}

class UnderSway : public ::testing::Test {
  protected:
    void SetUp() override {
        startOffscreenQt();
        ASSERT_TRUE(runtime_.isValid());
        const QString path = runtime_.path();
        environment_.insert("PATH", qEnvironmentVariable("PATH"));
        environment_.insert("XDG_RUNTIME_DIR", path);
        environment_.insert("HOME", path);
        environment_.insert("LC_ALL", "C.UTF-8");
        // The sanitizer build's options reach the program.
        for (const QString& name : QProcessEnvironment::systemEnvironment().keys()) {
            if (name.endsWith("SAN_OPTIONS")) {
                environment_.insert(name, qEnvironmentVariable(name.toLatin1().constData()));
            }
        }
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            ASSERT_NE(nobody, nullptr) << "no user nobody to run the compositor as";
            ASSERT_EQ(chown(path.toLocal8Bit().constData(), nobody->pw_uid, nobody->pw_gid), 0);
            asUser_ = {"--reuid=" + QString::number(nobody->pw_uid),
                       "--regid=" + QString::number(nobody->pw_gid), "--clear-groups", "--"};
            // The build tree may lie where that user cannot go (a home folder of mode 0700):
            // the game runs as a copy in the folder the user owns. It needs nothing else of
            // the build.
            program_ = runtime_.filePath("lapkor");
            ASSERT_TRUE(QFile::copy(kProgram, program_));
            ASSERT_TRUE(QFile::setPermissions(program_, QFile::ReadOwner | QFile::ExeOwner |
                                                            QFile::ReadOther | QFile::ExeOther |
                                                            QFile::ReadGroup | QFile::ExeGroup));
        }
        QFile config(runtime_.filePath("sway.conf"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        // Floating, the window keeps the size it asks for, where a tiling layout would stretch it.
        config.write(
            "output HEADLESS-1 mode 2000x1100 position 0 0 scale 1\n"
            "default_border none\n"
            "default_floating_border none\n"
            "for_window [app_id=\"org.lapkor.Lapkor\"] floating enable, move position "
            "100 50\n");
        config.close();

        QProcessEnvironment compositor = environment_;
        compositor.insert("WLR_BACKENDS", "headless");
        compositor.insert("WLR_LIBINPUT_NO_DEVICES", "1");
        compositor.insert("WLR_RENDERER", "pixman");
        start(sway_, compositor, "sway", {"-c", config.fileName()});
        // The compositor's sockets appear in the runtime folder once it listens.
        QString socket, ipc;
        ASSERT_TRUE(eventually([&] {
            const QDir runtime(path);
            const QStringList wayland =
                runtime.entryList({"wayland-*"}, QDir::System).filter(QRegularExpression("\\d$"));
            const QStringList control = runtime.entryList({"sway-ipc.*.sock"}, QDir::System);
            socket = wayland.value(0);
            ipc = control.value(0);
            return !socket.isEmpty() && !ipc.isEmpty();
        })) << "sway did not start";
        environment_.insert("WAYLAND_DISPLAY", socket);
        environment_.insert("SWAYSOCK", runtime_.filePath(ipc));
        // A virtual keyboard held for the whole test: the seat has a keyboard before the game
        // starts, so that the game binds it at once and no key typed later is lost.
        start(keyboard_, environment_, "wtype", {"-s", "600000", "-k", "space"});
        ASSERT_TRUE(eventually([&] {
            const auto seats = QJsonDocument::fromJson(run("swaymsg", {"-t", "get_seats"}));
            return (seats.array().at(0).toObject().value("capabilities").toInt() & 2) != 0;
        })) << "no keyboard on the seat";
    }
    void TearDown() override {
        for (QProcess* process : {&lapkor_, &keyboard_, &sway_}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    void start(QProcess& process, const QProcessEnvironment& environment, const QString& program,
               const QStringList& arguments) {
        process.setProcessEnvironment(environment);
        if (asUser_.isEmpty()) {
            process.start(program, arguments);
        } else {
            process.start("setpriv", asUser_ + QStringList{program} + arguments);
        }
        ASSERT_TRUE(process.waitForStarted()) << program.toStdString();
    }
    // Runs a tool against the compositor to its end; gives its standard output.
    QByteArray run(const QString& tool, const QStringList& arguments) {
        QProcess process;
        start(process, environment_, tool, arguments);
        process.waitForFinished(20000);
        EXPECT_EQ(process.exitCode(), 0)
            << tool.toStdString() << ": " << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput();
    }
    std::optional<Toplevel> window(const QString& title) {
        std::vector<Toplevel> found;
        collectToplevels(QJsonDocument::fromJson(run("swaymsg", {"-t", "get_tree"})).object(),
                         found);
        for (const Toplevel& toplevel : found) {
            if (toplevel.title == title) {
                return toplevel;
            }
        }
        return std::nullopt;
    }
    // The window's pixels as the compositor shows them, at the output's scale.
    QImage screenshot(const QRect& rect) {
        const QString geometry = QStringLiteral("%1,%2 %3x%4")
                                     .arg(rect.x())
                                     .arg(rect.y())
                                     .arg(rect.width())
                                     .arg(rect.height());
        return QImage::fromData(run("grim", {"-g", geometry, "-"}), "PNG")
            .convertToFormat(QImage::Format_RGB32);
    }
    void type(const char* key) { run("wtype", {key}); }

    // Starts the game recording its play, answers its box with Enter and gives the play's
    // window.
    Toplevel startPlay() {
        QProcessEnvironment game = environment_;
        // A dead X display beside the compositor: Qt's choice is Wayland all the same.
        game.insert("DISPLAY", ":9999");
        start(lapkor_, game, program_, {"--record", recording()});
        std::optional<Toplevel> box;
        EXPECT_TRUE(eventually([&] {
            box = window(QStringLiteral("Ovládání hry"));
            return box && box->focused;
        })) << "no start-up box: "
            << lapkor_.readAllStandardError().toStdString();
        run("wtype", {"-k", "Return"});
        std::optional<Toplevel> play;
        EXPECT_TRUE(eventually([&] {
            play = window(QStringLiteral("Form1"));
            return play && play->focused;
        })) << "no play window";
        return play.value_or(Toplevel{});
    }
    QString recording() const { return runtime_.filePath("play.txt"); }
    // The recording so far, replayed and drawn by the game's renderer at `ratio`.
    QImage replayed(double ratio) {
        QFile file(recording());
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        std::istringstream script(file.readAll().toStdString());
        replay::ScriptedPlay play;
        std::ostringstream dumps, problems;
        EXPECT_EQ(replay_tool::runScript(play, script, dumps, problems), 0) << problems.str();
        return forms::qt::renderScene(play.scene, lapkorPictures(), ratio)
            .convertToFormat(QImage::Format_RGB32);
    }
    // Pauses the play and waits until the window shows exactly the recorded play, drawn by the
    // game at `ratio` or, while Qt still paints buffers of the scale before, drawn at `before`
    // and enlarged by the compositor; gives the pixels that still differ.
    int pauseAndCompare(double ratio, const char* step, double before = 0) {
        type("p");
        QImage shot, expected;
        int differing = -1;
        eventually([&] {
            // Read again each time: a change of scale may move the window, or make it anew.
            const std::optional<Toplevel> play = window(QStringLiteral("Form1"));
            if (!play || play->rect.isEmpty()) {
                return false;
            }
            shot = screenshot(play->rect);
            expected = replayed(ratio);
            differing = differingPixels(shot, expected);
            if (differing != 0 && before != 0) {
                const QImage old = replayed(before);
                differing = differingPixels(shot, old.scaled(old.size() * (ratio / before)));
            }
            return differing == 0;
        });
        if (differing != 0) {
            shot.save(QDir::current().filePath(QStringLiteral("wayland_test_%1.png").arg(step)));
            expected.save(
                QDir::current().filePath(QStringLiteral("wayland_test_%1_replayed.png").arg(step)));
        }
        return differing;
    }
    // Closes the window as its close button does; the game must end with 0 and say nothing.
    void closeAndFinish() {
        run("swaymsg", {QStringLiteral("[app_id=\"%1\"] kill").arg(kAppId)});
        EXPECT_TRUE(lapkor_.waitForFinished(10000));
        EXPECT_EQ(lapkor_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(lapkor_.exitCode(), 0);
        EXPECT_EQ(lapkor_.readAllStandardError().toStdString(), "");
    }

    QTemporaryDir runtime_;
    QProcessEnvironment environment_;
    QStringList asUser_;
    QString program_ = kProgram;
    QProcess sway_, keyboard_, lapkor_;
};

TEST_F(UnderSway, APlayFromTheKeyboardShowsTheRecordedScene) {
    const Toplevel play = startPlay();
    EXPECT_EQ(play.appId, kAppId);
    ASSERT_EQ(play.rect.size(), QSize(795, 440)) << "the client area";
    const auto catcherAt = [&](double twips) {
        return [&, twips] { return catcherLeft(screenshot(play.rect)) == atTwips(twips); };
    };
    EXPECT_TRUE(eventually(catcherAt(3120)));
    type("4");
    EXPECT_TRUE(eventually(catcherAt(3120 - 80)));
    type("6");
    EXPECT_TRUE(eventually(catcherAt(3120)));
    type("p");
    EXPECT_TRUE(eventually([&] { return redPixelsOfPauza(screenshot(play.rect)) > 300; }));
    type("o");
    EXPECT_TRUE(eventually([&] { return redPixelsOfPauza(screenshot(play.rect)) == 0; }));
    EXPECT_TRUE(eventually([&] { return lowestDropRow(screenshot(play.rect)) > 30; }));
    EXPECT_EQ(pauseAndCompare(1, "scale1"), 0);
    closeAndFinish();

    QFile file(recording());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray script = file.readAll();
    for (const char* line : {"\nkey 52\n", "\nkey 54\n", "\nkey 111\n", "\ntimer1\n"}) {
        EXPECT_TRUE(script.contains(line)) << line;
    }
    EXPECT_TRUE(script.endsWith("\nkey 112\n"));
}

TEST_F(UnderSway, TheWholeSceneStaysOnScreenWhenTheScaleChangesMidPlay) {
    const Toplevel play = startPlay();
    type("4");
    EXPECT_TRUE(eventually([&] { return lowestDropRow(screenshot(play.rect)) >= 0; }));
    // The window is made anew at a new scale; what is typed before it has the focus again goes
    // nowhere, so the keys wait for it.
    int shown = play.id;
    const auto rescale = [&](const char* scale) {
        run("swaymsg", {QStringLiteral("output HEADLESS-1 scale %1").arg(scale)});
        EXPECT_TRUE(eventually([&] {
            const std::optional<Toplevel> now = window(QStringLiteral("Form1"));
            if (!now || now->id == shown || !now->focused) {
                return false;
            }
            shown = now->id;
            return true;
        })) << "scale "
            << scale;
    };
    rescale("2");
    type("6");
    type("6");
    // The score, the catcher, the drops and the side panel, each where the recorded play puts
    // it, drawn sharp at twice the pixels: buffers of the new scale, not the old ones enlarged.
    EXPECT_EQ(pauseAndCompare(2, "scale2"), 0);
    // And back, with the window still taking the keys.
    rescale("1");
    type("o");
    type("4");
    EXPECT_EQ(pauseAndCompare(1, "back_to_scale1"), 0);
    closeAndFinish();
}

}  // namespace
}  // namespace desktop_test
