// The program as a screen reader follows it: on an X server and a session bus of the test's
// own, the AT-SPI registry reached through pyatspi (screen_reader.py) reads the window's tree
// and hears its events while the test plays, from the start-up box to "GAME OVER", and watches
// a recorded play to "WELL DONE".
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../replay/recorded_play.h"
#include "../support/xdotool.h"

namespace {

const QString kProgram = QStringLiteral(LAPKOR_PROGRAM);
const QString kReader = QStringLiteral(SCREEN_READER);

// The window's description as the reader printed it.
struct Part {
    QString role, name, description;
};

// The reader with the program it started, on a session bus of their own.
class Reader {
  public:
    explicit Reader(const QStringList& arguments) {
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        environment_.insert("LC_ALL", "C.UTF-8");
        environment_.insert("XDG_RUNTIME_DIR", runtime_.path());
        environment_.remove("QT_QPA_PLATFORM");
        environment_.remove("WAYLAND_DISPLAY");
        process_.setProcessEnvironment(environment_);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(
            "dbus-run-session",
            QStringList{"--", "/usr/bin/python3", kReader, "lapkor", kProgram} + arguments);
        EXPECT_TRUE(next([](const QJsonObject& line) { return line.contains("started"); }))
            << "the reader did not start the program";
    }
    ~Reader() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(20000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    Xdotool xdotool() const { return Xdotool(environment_); }
    void type(const QString& windowPattern, const QString& key) const {
        const Xdotool tool = xdotool();
        const QString window = tool.findWindow(windowPattern);
        tool({"windowfocus", "--sync", window});
        tool({"key", key});
    }

    // Reads lines until one passes `test`, for up to `seconds`; every event read is kept.
    bool next(const std::function<bool(const QJsonObject&)>& test, int seconds = 20) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < seconds * 1000) {
            if (!process_.canReadLine() && !process_.waitForReadyRead(500)) {
                continue;
            }
            while (process_.canReadLine()) {
                const QJsonObject line = QJsonDocument::fromJson(process_.readLine()).object();
                if (line.contains("event")) {
                    events_.push_back(line);
                }
                if (test(line)) {
                    return true;
                }
            }
        }
        return false;
    }
    // Waits until the banner `name` has shown `times` times, as a notification.
    bool shown(const QString& name, int times, int seconds = 20) {
        const auto shows = [&](const QJsonObject& event) {
            return event["event"].toString() == "object:state-changed:showing" &&
                   event["role"].toString() == "notification" && event["name"].toString() == name &&
                   event["detail"].toInt() == 1;
        };
        const auto count = [&] {
            return static_cast<int>(std::count_if(events_.begin(), events_.end(), shows));
        };
        return count() >= times ||
               next([&](const QJsonObject& line) { return shows(line) && count() >= times; },
                    seconds);
    }
    // Whether any event so far was of `type` from an object whose name starts with `prefix`.
    bool heardAny(const QString& type, const QString& prefix) const {
        for (const QJsonObject& event : events_) {
            if (event["event"].toString() == type && event["name"].toString().startsWith(prefix)) {
                return true;
            }
        }
        return false;
    }

    // The window's children, once `test` holds for them, for up to `seconds`; the last read.
    std::vector<Part> treeWhen(const std::function<bool(const std::vector<Part>&)>& test,
                               int seconds = 20) {
        QElapsedTimer clock;
        clock.start();
        std::vector<Part> parts;
        do {
            process_.write("tree\n");
            QJsonObject tree;
            next([&](const QJsonObject& line) {
                tree = line["tree"].toObject();
                return line.contains("tree");
            });
            windowRole_ = tree["role"].toString();
            windowName_ = tree["name"].toString();
            parts.clear();
            for (const auto child : tree["children"].toArray()) {
                const QJsonObject part = child.toObject();
                parts.push_back({part["role"].toString(), part["name"].toString(),
                                 part["description"].toString()});
            }
        } while (!test(parts) && clock.elapsed() < seconds * 1000);
        return parts;
    }
    const QString& windowRole() const { return windowRole_; }
    const QString& windowName() const { return windowName_; }

  private:
    QTemporaryDir runtime_;
    QProcessEnvironment environment_;
    QProcess process_;
    std::vector<QJsonObject> events_;
    QString windowRole_, windowName_;
};

// The names of the parts of `role`, in the tree's order.
QStringList namesOf(const std::vector<Part>& parts, const QString& role) {
    QStringList names;
    for (const Part& part : parts) {
        if (part.role == role) {
            names << part.name;
        }
    }
    return names;
}

std::function<bool(const std::vector<Part>&)> withAlerts(const QStringList& alerts) {
    return [alerts](const std::vector<Part>& parts) {
        return namesOf(parts, "notification") == alerts;
    };
}

class ScreenReader : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "screen_reader_test";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
    }
};

TEST_F(ScreenReader, FollowsAPlayFromTheBoxToGameOver) {
    Reader reader({});
    reader.type("^Ovládání hry$", "Return");
    const QString field = QStringLiteral("^Form1$");
    reader.xdotool().findWindow(field);

    const std::vector<Part> start = reader.treeWhen(withAlerts({}));
    EXPECT_EQ(reader.windowRole().toStdString(), "frame");
    EXPECT_EQ(reader.windowName().toStdString(), "Form1");
    ASSERT_EQ(start.size(), 4u);
    EXPECT_EQ(start[0].role.toStdString(), "image");
    EXPECT_EQ(start[0].name.toStdString(), "Hrací pole");
    EXPECT_TRUE(start[0].description.contains("pulitry")) << start[0].description.toStdString();
    EXPECT_EQ(namesOf(start, "label"),
              QStringList({"skóre : 0", "level : 1", "odkryl jsi : 0 % obrázku"}));

    // The pause's banner is said each time it shows, and read while it is shown.
    for (int pause = 1; pause <= 2; ++pause) {
        reader.type(field, "p");
        EXPECT_TRUE(reader.shown("PAUZA", pause)) << "pause " << pause;
        EXPECT_EQ(namesOf(reader.treeWhen(withAlerts({"PAUZA"})), "notification"),
                  QStringList{"PAUZA"});
        reader.type(field, "o");
        EXPECT_EQ(reader.treeWhen(withAlerts({})).size(), 4u) << "the banner goes with the pause";
    }

    // Untouched, the catcher lets drops pass until the score goes below zero: some seconds.
    EXPECT_TRUE(reader.shown("GAME OVER", 1, 180));
    const std::vector<Part> end = reader.treeWhen(withAlerts({"GAME OVER"}));
    EXPECT_EQ(namesOf(end, "notification"), QStringList{"GAME OVER"});
    EXPECT_EQ(namesOf(end, "label").size(), 3);
}

// Fifty drops at the catcher's column, recorded by the program's own recorder: "WELL DONE".
std::string recordedWin() {
    replay_test::RecordedPlay play;
    play.form.load();
    for (int drop = 0; drop < 50; ++drop) {
        play.random.queue(0.55);
    }
    play.advance(66000);
    EXPECT_TRUE(play.scene[window::Label13].visible()) << "the recorded play is won";
    return play.sink.text;
}

TEST_F(ScreenReader, FollowsAWatchedPlayToWellDone) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString file = scratch.filePath("won.txt");
    {
        QFile recording(file);
        ASSERT_TRUE(recording.open(QIODevice::WriteOnly));
        recording.write(QByteArray::fromStdString(recordedWin()));
    }
    Reader reader({"--watch", file});
    const QString watching = QStringLiteral("^Form1 — won.txt — ");
    for (int faster = 0; faster < 4; ++faster) {
        reader.type(watching, "plus");
    }
    EXPECT_TRUE(reader.shown("WELL DONE", 1, 120));
    const std::vector<Part> end = reader.treeWhen(withAlerts({"WELL DONE"}));
    // The score caption is written before the last step's catch.
    EXPECT_EQ(namesOf(end, "label"),
              QStringList({"skóre : 49", "level : 6", "odkryl jsi : 100 % obrázku"}));
    // Every reading told the reader as it changed.
    for (const char* line : {"skóre : ", "level : ", "odkryl jsi : "}) {
        EXPECT_TRUE(reader.heardAny("object:property-change:accessible-name", line)) << line;
    }
}

}  // namespace
