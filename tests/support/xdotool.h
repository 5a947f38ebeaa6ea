// xdotool, as the tests of the real window drive it: run to its end, in a UTF-8 locale, since
// it reads and matches the start-up box's Czech title only in one.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThread>

class Xdotool {
  public:
    explicit Xdotool(QProcessEnvironment environment) : environment_(std::move(environment)) {
        environment_.insert("LC_ALL", "C.UTF-8");
    }

    // Runs one command, which must succeed; gives what it printed.
    QByteArray operator()(const QStringList& arguments) const {
        const Run run = start(arguments);
        EXPECT_EQ(run.exitCode, 0) << "xdotool " << arguments.join(' ').toStdString();
        return run.output;
    }

    // The first shown window whose title matches `pattern`, waiting for it to be shown. A window
    // that vanishes while xdotool walks the tree (the box closing as the play window opens)
    // makes it fail, so it asks again.
    QString findWindow(const QString& pattern) const {
        for (int attempt = 0; attempt < 50; ++attempt) {
            const Run run = start({"search", "--sync", "--onlyvisible", "--name", pattern});
            const QByteArray id = run.output.split('\n').first();
            if (run.exitCode == 0 && !id.isEmpty()) {
                return QString::fromLatin1(id);
            }
            QThread::msleep(100);
        }
        ADD_FAILURE() << "no shown window named " << pattern.toStdString();
        return {};
    }

  private:
    struct Run {
        int exitCode;
        QByteArray output;
    };
    Run start(const QStringList& arguments) const {
        QProcess tool;
        tool.setProcessEnvironment(environment_);
        tool.start("xdotool", arguments);
        tool.waitForFinished(60000);
        return {tool.exitCode(), tool.readAllStandardOutput()};
    }

    QProcessEnvironment environment_;
};
