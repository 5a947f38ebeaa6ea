// The program itself: without a display it gives up with one line; under its own Xvfb it is
// played from the keyboard, as a player would, and watched through screenshots.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "../support/play_pixels.h"
#include "../support/xdotool.h"
#include "forms/day_random.h"
#include "forms/decimal.h"
#include "replay/play_link.h"
#include "window/lapkor_design.h"

namespace desktop_test {
namespace {

const QString kProgram = QStringLiteral(LAPKOR_PROGRAM);
const QString kScreenshot = QStringLiteral(LAPKOR_SCREENSHOT);
const QString kReplay = QStringLiteral(LAPKOR_REPLAY);
const QString kLongPlay = QStringLiteral(LAPKOR_LONG_PLAY);

void startCoreApplication() {
    static int argc = 1;
    static char name[] = "program_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt cannot be torn down from the exit handlers, after its own globals.
    [[maybe_unused]] static const QCoreApplication* application = new QCoreApplication(argc, argv);
}

struct Finished {
    int exitCode;
    QProcess::ExitStatus exitStatus;
    QByteArray errors;
};

Finished runProgram(const QProcessEnvironment& environment, const QStringList& arguments = {},
                    QByteArray* output = nullptr) {
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(kProgram, arguments);
    program.waitForFinished(20000);
    if (output != nullptr) {
        *output = program.readAllStandardOutput();
    }
    return {program.exitCode(), program.exitStatus(), program.readAllStandardError()};
}

QProcessEnvironment withoutADisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"}) {
        environment.remove(name);
    }
    return environment;
}

TEST(WithoutADisplay, TheProgramSaysSoInOneLineAndExitsWithOne) {
    startCoreApplication();
    const QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const struct {
        const char* what;
        std::vector<std::pair<const char*, QString>> environment;
        QStringList arguments;
        const char* line;  // how the line starts after "lapkor: "
    } cases[] = {
        {"neither DISPLAY nor WAYLAND_DISPLAY set", {}, {}, "no display to open the window on"},
        {"no server at DISPLAY",
         {{"DISPLAY", ":9999"}},
         {},
         "cannot connect to the display ':9999'"},
        {"no compositor at WAYLAND_DISPLAY",
         {{"WAYLAND_DISPLAY", "wayland-gone"}, {"XDG_RUNTIME_DIR", runtime.path()}},
         {},
         "cannot connect to the Wayland compositor 'wayland-gone';"},
        {"QT_QPA_PLATFORM=wayland without a compositor",
         {{"QT_QPA_PLATFORM", "wayland"}},
         {},
         "no Wayland compositor to open the window on"},
        {"-platform wayland without a compositor",
         {},
         {"-platform", "wayland"},
         "no Wayland compositor to open the window on"},
        {"an unknown -platform", {}, {"-platform", "bogus"}, "Qt has no platform plugin 'bogus'"},
        {"an unknown QT_QPA_PLATFORM",
         {{"QT_QPA_PLATFORM", "bogus"}},
         {},
         "Qt has no platform plugin"},
        {"a plugin that Qt finds and cannot start",
         {},
         {"-platformpluginpath", LAPKOR_BROKEN_PLATFORMS, "-platform", "lapkor-broken"},
         "Qt could not start its platform plugin for the window"},
    };
    for (const auto& c : cases) {
        QProcessEnvironment environment = withoutADisplay();
        for (const auto& [name, value] : c.environment) {
            environment.insert(name, value);
        }
        const Finished run = runProgram(environment, c.arguments);
        EXPECT_EQ(run.exitStatus, QProcess::NormalExit) << c.what;
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_TRUE(run.errors.startsWith(QByteArray("lapkor: ") + c.line))
            << c.what << ": " << run.errors.data();
        EXPECT_EQ(run.errors.count('\n'), 1) << c.what << ": " << run.errors.data();
    }
}

// Everything the command line settles is settled before a display is looked for.
TEST(WithoutADisplay, TheCommandLineIsAnsweredOrRefused) {
    startCoreApplication();
    const struct {
        QStringList arguments;
        int exitCode;
        const char* output;  // how standard output starts
        const char* error;   // how the one line of standard error starts, or "" for none
    } cases[] = {
        {{"--help"}, 0, "Usage: lapkor [options]\n", ""},
        {{"-h"}, 0, "Usage: lapkor [options]\n", ""},
        {{"--version"}, 0, "lapkor " LAPKOR_VERSION "\n", ""},
        {{"-v"}, 0, "lapkor " LAPKOR_VERSION "\n", ""},
        // Qt's own options are let through to Qt, in both of its spellings.
        {{"-platform", "offscreen", "-style=fusion", "-reverse", "--version"}, 0, "lapkor", ""},
        {{"--bogus"}, 2, "", "lapkor: Unknown option 'bogus'."},
        // Quoted as the replay quotes a script's words: no escape reaches the terminal, and a
        // long word is cut off.
        {{"--\x1b]0;TITLE\x07"}, 2, "", "lapkor: Unknown option '\\x1b]0;TITLE\\x07'."},
        {{"--" + QString(5000, QLatin1Char('y'))},
         2,
         "",
         "lapkor: Unknown option 'yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy'.... Try"},
        {{"game\u202e.txt"}, 2, "", "lapkor: unexpected argument 'game\\u{202e}.txt'."},
        {{"-x", "--help"}, 2, "", "lapkor: Unknown option 'x'."},
        {{"game.txt"}, 2, "", "lapkor: unexpected argument 'game.txt'."},
        {{"-platform"}, 2, "", "lapkor: Missing value after '-platform'."},
        {{"--record"}, 2, "", "lapkor: Missing value after '--record'."},
        {{"--watch", "a.txt", "--record", "b.txt"},
         2,
         "",
         "lapkor: --watch and --record cannot go together."},
        {{"--overwrite"}, 2, "", "lapkor: --overwrite goes only with --record."},
        {{"--watch", "a.txt", "--challenge", "b.txt"},
         2,
         "",
         "lapkor: --watch and --challenge cannot go together."},
        {{"--day", "--challenge", "b.txt"}, 2, "", "lapkor: --day goes with neither"},
        // A shared play to race is refused as one to watch is, before a display is looked for.
        {{"--challenge", "#L1.AAAA"}, 2, "", "lapkor: link: "},
        {{"--challenge", "/nonexistent/play.txt"}, 2, "", "lapkor: cannot read '/nonexistent"},
        {{"--watch", "a.txt", "--overwrite"},
         2,
         "",
         "lapkor: --overwrite goes only with --record."},
        {{"-display", ":9999"}, 1, "", "lapkor: cannot connect to the display ':9999'"},
    };
    for (const auto& c : cases) {
        const std::string what = c.arguments.join(QLatin1Char(' ')).toStdString();
        QByteArray output;
        const Finished run = runProgram(withoutADisplay(), c.arguments, &output);
        EXPECT_EQ(run.exitStatus, QProcess::NormalExit) << what;
        EXPECT_EQ(run.exitCode, c.exitCode) << what;
        EXPECT_TRUE(output.startsWith(c.output)) << what << ": " << output.data();
        if (*c.error == '\0') {
            EXPECT_EQ(run.errors, QByteArray()) << what;
        } else {
            EXPECT_TRUE(run.errors.startsWith(c.error)) << what << ": " << run.errors.data();
            EXPECT_EQ(run.errors.count('\n'), 1) << what << ": " << run.errors.data();
        }
    }
}

// Like any packaged program's, the answers say whose the game is, under what licence, and where
// a bug goes.
TEST(WithoutADisplay, VersionAndHelpSayWhoseTheGameIsAndWhereBugsGo) {
    startCoreApplication();
    QByteArray version;
    runProgram(withoutADisplay(), {"--version"}, &version);
    EXPECT_EQ(version.toStdString(),
              "lapkor " LAPKOR_VERSION
              "\nCopyright (c) 2026 Lapkor developers\n"
              "Under the MIT License, without any warranty: the licence comes with the game, as "
              "its file copyright.\n");
    QByteArray help;
    runProgram(withoutADisplay(), {"--help"}, &help);
    EXPECT_TRUE(help.endsWith("\n\nReport bugs to Lapkor developers <dev@lapkor.invalid>.\n"))
        << help.data();
}

// An answer that cannot be written is said in one line and fails, in the very words of
// lapkor-replay, and not only where the disk is full: also where there is no standard output.
TEST(WithoutADisplay, AnAnswerThatCannotBeWrittenIsSaidInOneLine) {
    startCoreApplication();
    const struct {
        const char* arguments;
        const char* reason;
    } cases[] = {
        {"--version >/dev/full", "No space left on device"},
        {"--help >/dev/full", "No space left on device"},
        {"--help >&-", "Bad file descriptor"},
        {"-v >&-", "Bad file descriptor"},
    };
    for (const auto& c : cases) {
        for (const QString& program : {kProgram, kReplay}) {
            const QString name = QFileInfo(program).fileName();
            QProcess shell;
            shell.setProcessEnvironment(withoutADisplay());
            shell.start("sh", {"-c", "exec \"$0\" " + QString::fromLatin1(c.arguments), program});
            ASSERT_TRUE(shell.waitForFinished(20000));
            EXPECT_EQ(shell.exitCode(), 2) << name.toStdString() << ' ' << c.arguments;
            EXPECT_EQ(shell.readAllStandardError().toStdString(),
                      name.toStdString() + ": cannot write standard output: " + c.reason + "\n")
                << c.arguments;
        }
    }
    QByteArray help;
    runProgram(withoutADisplay(), {"--help"}, &help);
    EXPECT_TRUE(help.contains("\n  --overwrite ")) << help.data();
}

// A file that is not a whole recording, or a link that holds none, is refused with the replay's
// message before a display is looked for, so no window can open.
TEST(WithoutADisplay, ARecordingThatCannotBeWatchedIsRefused) {
    startCoreApplication();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const struct {
        const char* name;
        const char* text;  // none: no such file
        const char* error;
    } cases[] = {
        {"empty.txt", "", "'empty.txt': not a recording: it has no 'load'"},
        {"picture.png", "\x89PNG\r\n", "'picture.png': line 1: unknown command '\\x89PNG'"},
        {"bad.txt", "# 0 ms\nload\n# 130 ms\ntimer3\n",
         "'bad.txt': line 4: unknown command 'timer3'"},
        {"missing.txt", nullptr, "cannot read 'missing.txt': No such file or directory"},
        {"https://lapkor.example/", nullptr, "link: the link holds no play: it has no '#'"},
        {"#L1.AAAA", nullptr, "link: the link is cut short or changed: its checksum is wrong"},
        {"https://lapkor.example/#L1.gICAgIAgAAAAAAAAAMEeUvI", nullptr,
         "link: the link claims a play of 1099511627776 bytes, more than the 134217728 of the "
         "longest recording"},
    };
    for (const auto& c : cases) {
        if (c.text != nullptr) {
            QFile file(scratch.filePath(c.name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.text);
        }
        QProcess program;
        program.setProcessEnvironment(withoutADisplay());
        program.setWorkingDirectory(scratch.path());
        program.start(kProgram, {"--watch", c.name});
        ASSERT_TRUE(program.waitForFinished(20000));
        EXPECT_EQ(program.exitCode(), 2) << c.name;
        EXPECT_EQ(program.readAllStandardError().toStdString(),
                  std::string("lapkor: ") + c.error + "\n");
    }
}

// A file name that is not UTF-8 names the file the recording goes to, and a refusal shows its
// bytes escaped, not what text would make of them. QProcess can pass only text, so a shell
// makes the bytes.
TEST(WithoutADisplay, ARecordingIsNamedWithTheBytesGiven) {
    startCoreApplication();
    QTemporaryDir scratch, runtime;
    ASSERT_TRUE(scratch.isValid() && runtime.isValid());
    const std::string folder = scratch.path().toStdString();
    QProcessEnvironment environment = withoutADisplay();
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    const auto record = [&](const char* name) {
        auto lapkor = std::make_unique<QProcess>();
        lapkor->setProcessEnvironment(environment);
        lapkor->start("sh", {"-c",
                             "exec \"$0\" -platform offscreen --record \"$1/$(printf '" +
                                 QString::fromLatin1(name) + "')\"",
                             kProgram, scratch.path()});
        return lapkor;
    };

    const auto created = record("rec\\377.txt");
    struct stat file {};
    QElapsedTimer clock;
    clock.start();
    while (::stat((folder + "/rec\xff.txt").c_str(), &file) != 0 && clock.elapsed() < 10000) {
        QThread::msleep(20);
    }
    EXPECT_TRUE(S_ISREG(file.st_mode)) << "no file named rec\\xff.txt";
    created->kill();
    created->waitForFinished(5000);
    // QTemporaryDir, which names files as text, could not remove it.
    ::unlink((folder + "/rec\xff.txt").c_str());

    const auto refused = record("missing\\377/rec.txt");
    ASSERT_TRUE(refused->waitForFinished(20000));
    EXPECT_EQ(refused->exitCode(), 1);
    EXPECT_EQ(
        refused->readAllStandardError().toStdString(),
        "lapkor: cannot create '" + folder + "/missing\\xff/rec.txt': No such file or directory\n");
}

// A shell command run by sh in `folder`, the program as "$L", without a display, its standard
// error kept: how it ended, in how long, and at how much memory at its peak, its own or that
// of a command it ran.
struct ShellRun {
    bool finished;  // within the time given
    int status;     // or 128 + the signal that ended it
    double seconds;
    long peakMegabytes;
    std::string errors;
};

ShellRun runShell(const std::string& folder, const std::string& command, double timeout) {
    const std::string script =
        "unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET QT_QPA_PLATFORM XDG_SESSION_TYPE\n"
        "L=$2\ncd \"$1\" || exit 99\nexec 2>errors.txt\n" +
        command;
    const std::string program = kProgram.toStdString();
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // A group of its own, which a case that overruns is ended with; pipes end as usual.
        setpgid(0, 0);
        signal(SIGPIPE, SIG_DFL);
        execl("/bin/sh", "sh", "-c", script.c_str(), "sh", folder.c_str(), program.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    setpgid(child, child);
    int status = 0;
    rusage usage{};
    bool finished = true;
    while (wait4(child, &status, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(timeout)) {
            finished = false;
            kill(-child, SIGKILL);
            wait4(child, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // What the case left running, as a writer to a pipe no longer read.
    kill(-child, SIGKILL);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ifstream file(folder + "/errors.txt");
    std::ostringstream errors;
    errors << file.rdbuf();
    return {finished, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), seconds,
            usage.ru_maxrss / 1024, errors.str()};
}

// A link as a user has it: pasted with a space before it or its scheme in capitals, without its
// scheme, or (a three-hour play's, longer than one argument may be) in a file or on standard
// input, to watch or to race. Each is read, and the program goes on to look for a display.
TEST(WithoutADisplay, ALinkIsWatchedFromAnArgumentAFileOrStandardInput) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::string folder = scratch.path().toStdString();
    const std::string links = LINKS_DIR;
    std::ifstream shortLink(links + "/first_drop.link");
    std::string fragment;
    std::getline(shortLink, fragment);
    const struct {
        std::string command;
        int status;
        std::string line;
    } cases[] = {
        {"exec \"$L\" --watch '" + links + "/three_hours.link'", 1,
         "lapkor: no display to open the window on"},
        {"exec \"$L\" --watch - <'" + links + "/three_hours.link'", 1,
         "lapkor: no display to open the window on"},
        {"exec \"$L\" --watch ' " + fragment + "'", 1, "lapkor: no display to open the window on"},
        {"exec \"$L\" --watch 'HTTPS://lapkor.example/" + fragment + "'", 1,
         "lapkor: no display to open the window on"},
        {"exec \"$L\" --watch 'lapkor.example/hra/" + fragment + "'", 1,
         "lapkor: no display to open the window on"},
        {"printf '#L1.AAAA\\n' | exec \"$L\" --watch -", 2,
         "lapkor: standard input: link: the link is cut short or changed: its checksum is wrong\n"},
        // A race's link is read as a watched one, a day's with its day, which is checked.
        {"exec \"$L\" --challenge - <'" + links + "/three_hours.link'", 1,
         "lapkor: no display to open the window on"},
        {"{ tr -d '\\n' <'" + links + "/three_hours.link'; echo .d2027-01-03; } >day.link && " +
             "exec \"$L\" --challenge day.link",
         2, "lapkor: 'day.link': link: its drops are not those of the challenge of 2027-01-03\n"},
    };
    for (const auto& c : cases) {
        const ShellRun run = runShell(folder, c.command, 30);
        ASSERT_TRUE(run.finished) << c.command;
        EXPECT_EQ(run.status, c.status) << c.command << ": " << run.errors;
        EXPECT_TRUE(run.errors.starts_with(c.line)) << c.command << ": " << run.errors;
    }
}

// Files that no play could have left, pipes that never end or that no program writes to, and
// memory too small for a long recording: each is answered with one line and its status
// before any display is looked for, in moments and in memory that does not grow with the file.
// Under AddressSanitizer, which needs terabytes of address space and keeps memory of its own,
// the memory is neither limited nor measured.
TEST(WithoutADisplay, AnUnwatchableRecordingIsRefusedInLittleTimeAndMemory) {
    startCoreApplication();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::string folder = scratch.path().toStdString();
    const ShellRun made =
        runShell(folder,
                 "printf 'load\\nbogus line\\n' >tail.txt && "
                 "truncate -s 1000000000 tail.txt && "
                 "{ echo load; yes timer2 | head -n 4000000; } >many.txt && "
                 "{ echo load; yes timer2 | head -n 3000000; } >long.txt && "
                 "{ echo load; yes 'random 0.5' | head -n 200000; } >draws.txt && "
                 "{ echo load; head -c 1000001 /dev/zero | tr '\\0' x; } >cut.txt "
                 "&& mkfifo fifo",
                 120);
    ASSERT_EQ(made.status, 0) << made.errors;
#if defined(__SANITIZE_ADDRESS__)
    constexpr bool kLimited = false;
#else
    constexpr bool kLimited = true;
#endif
    enum class Note { None, Maybe, First };
    const struct {
        const char* what;
        const char* command;
        const char* file;  // as the command names it
        int addressSpace;  // the limit on it, in MB, or 0
        bool aboutMemory;  // a case of running short of it, which needs the limit
        int status;
        const char* line;  // how the one line ends up, after the note, starts
        Note note;         // "reading NAME to its end", said after a second
        double seconds;    // at most
        long megabytes;    // at most, at its peak
    } cases[] = {
        {"endless bytes without a newline", "exec \"$L\" --watch /dev/zero", "/dev/zero", 300,
         false, 2, "lapkor: '/dev/zero': line 1: longer than 1000000 bytes\n", Note::Maybe, 20,
         100},
        {"a bad second line before a gigabyte", "exec \"$L\" --watch tail.txt", "tail.txt", 300,
         false, 2, "lapkor: 'tail.txt': line 2: unknown command 'bogus'\n", Note::None, 20, 100},
        {"the same through a pipe that never ends",
         "{ printf 'load\\nbogus line\\n'; exec cat /dev/zero 2>/dev/null; } | "
         "\"$L\" --watch /dev/stdin",
         "/dev/stdin", 300, false, 2, "lapkor: '/dev/stdin': line 2: unknown command 'bogus'\n",
         Note::Maybe, 20, 100},
        {"a last line too long, without its newline", "exec \"$L\" --watch cut.txt", "cut.txt", 300,
         false, 2, "lapkor: 'cut.txt': line 2: longer than 1000000 bytes\n", Note::None, 20, 100},
        {"more events than a day and a half of play", "exec \"$L\" --watch many.txt", "many.txt",
         400, false, 2,
         "lapkor: 'many.txt': line 4000001: more than 4000000 events in one recording\n",
         Note::None, 400, 300},
        {"draws that no event takes", "exec \"$L\" --watch draws.txt", "draws.txt", 300, false, 2,
         "lapkor: 'draws.txt': line 100002: more than 100000 random numbers waiting to be drawn\n",
         Note::None, 30, 100},
        {"a named pipe that no program writes to", "exec \"$L\" --watch fifo", "fifo", 300, false,
         2, "lapkor: cannot read 'fifo': no program writes to it\n", Note::None, 10, 100},
        {"a named pipe that a program writes to",
         "printf 'load\\nbogus\\n' >fifo & sleep 0.5; exec \"$L\" --watch fifo", "fifo", 300, false,
         2, "lapkor: 'fifo': line 2: unknown command 'bogus'\n", Note::Maybe, 20, 100},
        // Read to its end, however long that takes, and then watched: here, without a display.
        {"standard input that stays open", "{ echo load; sleep 2; } | \"$L\" --watch /dev/stdin",
         "/dev/stdin", 300, false, 1, "lapkor: no display to open the window on", Note::First, 30,
         100},
        {"a long recording in too little memory", "exec \"$L\" --watch long.txt", "long.txt", 150,
         true, 2, "lapkor: 'long.txt': not enough memory to read it\n", Note::None, 200, 150},
    };
    for (const auto& c : cases) {
        if (c.aboutMemory && !kLimited) {
            continue;
        }
        const std::string limit = c.addressSpace != 0 && kLimited
                                      ? "ulimit -v " + std::to_string(c.addressSpace * 1024) + "\n"
                                      : "";
        const ShellRun run = runShell(folder, limit + c.command, c.seconds);
        ASSERT_TRUE(run.finished) << c.what << ": still running after " << c.seconds << " s";
        EXPECT_EQ(run.status, c.status) << c.what << ": " << run.errors;
        std::string errors = run.errors;
        const std::string note = std::string("lapkor: reading '") + c.file + "' to its end\n";
        const bool noted = errors.starts_with(note);
        if (noted) {
            errors.erase(0, note.size());
        }
        EXPECT_EQ(noted, c.note == Note::First || (noted && c.note == Note::Maybe))
            << c.what << ": " << run.errors;
        EXPECT_TRUE(errors.starts_with(c.line)) << c.what << ": " << run.errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1)
            << c.what << ": " << run.errors;
        if (kLimited) {
            EXPECT_LE(run.peakMegabytes, c.megabytes) << c.what;
        }
    }
}

// An X server of the test's own, on the first free display.
class Xvfb {
  public:
    Xvfb() {
        server_.start("Xvfb", {"-displayfd", "1", "-noreset", "-screen", "0", "1024x768x24",
                               "-nolisten", "tcp"});
        // The server writes the number of the display it took.
        server_.waitForReadyRead(20000);
        display_ = ":" + QString::fromLatin1(server_.readLine().trimmed());
    }
    ~Xvfb() {
        server_.terminate();
        server_.waitForFinished(5000);
    }
    const QString& display() const { return display_; }

  private:
    QProcess server_;
    QString display_;
};

class UnderXvfb : public ::testing::Test {
  protected:
    void SetUp() override {
        startCoreApplication();
        ASSERT_TRUE(runtime_.isValid());
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.remove("QT_QPA_PLATFORM");
        environment_.remove("WAYLAND_DISPLAY");
        environment_.insert("DISPLAY", xvfb_.display());
        environment_.insert("XDG_RUNTIME_DIR", runtime_.path());
        // The Czech title of the box reaches xdotool intact only in a UTF-8 locale, on both sides.
        environment_.insert("LC_ALL", "C.UTF-8");
        connection_ = xcb_connect(xvfb_.display().toLatin1().constData(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(connection_), 0) << "no Xvfb";
    }
    void TearDown() override { xcb_disconnect(connection_); }

    // The first window whose title matches `pattern`, waiting for it to be shown.
    xcb_window_t findWindow(const QString& pattern) {
        return xcb_window_t(Xdotool(environment_).findWindow(pattern).toUInt());
    }
    QByteArray xdotool(const QStringList& arguments) { return Xdotool(environment_)(arguments); }
    void typeInto(xcb_window_t window, const QString& key) {
        xdotool({"windowfocus", "--sync", QString::number(window)});
        xdotool({"key", key});
    }

    QImage screenshot(xcb_window_t window) {
        const auto geometry = std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)>(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr),
            &free);
        if (!geometry) {
            return {};
        }
        const auto reply = std::unique_ptr<xcb_get_image_reply_t, decltype(&free)>(
            xcb_get_image_reply(connection_,
                                xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                              geometry->width, geometry->height, ~0u),
                                nullptr),
            &free);
        if (!reply) {
            return {};
        }
        // Depth 24 in 32-bit little-endian pixels: Qt's RGB32.
        return QImage(xcb_get_image_data(reply.get()), geometry->width, geometry->height,
                      QImage::Format_RGB32)
            .copy();
    }
    // Takes screenshots until `test` holds for one, for up to five seconds; keeps the last.
    bool eventually(xcb_window_t window, const QString& step,
                    const std::function<bool(const QImage&)>& test) {
        QElapsedTimer clock;
        clock.start();
        QImage shot;
        bool held = false;
        while (!held && clock.elapsed() < 5000) {
            shot = screenshot(window);
            held = !shot.isNull() && test(shot);
            if (!held) {
                QThread::msleep(40);
            }
        }
        shot.save(QDir::current().filePath("program_test_" + step + ".png"));
        return held;
    }
    void closeWindow(xcb_window_t window) {
        const auto atom = [this](const char* name) {
            const auto reply = std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)>(
                xcb_intern_atom_reply(
                    connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name),
                    nullptr),
                &free);
            return reply->atom;
        };
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("WM_PROTOCOLS");
        message.data.data32[0] = atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
    }

    // The scene at the end of a script, drawn by lapkor-screenshot; kept as program_test_NAME.png.
    QImage drawnByScreenshot(const QString& script, const QString& name) {
        const QString drawn = QDir::current().filePath("program_test_" + name + ".png");
        QProcess replay;
        replay.start(kScreenshot, {drawn, script});
        EXPECT_TRUE(replay.waitForFinished(20000));
        EXPECT_EQ(replay.exitCode(), 0) << replay.readAllStandardError().toStdString();
        return QImage(drawn).convertToFormat(QImage::Format_RGB32);
    }

    // Starts the program, closes its start-up box and gives the play's window.
    xcb_window_t startPlay(QProcess& lapkor, const QStringList& arguments) {
        lapkor.setProcessEnvironment(environment_);
        lapkor.start(kProgram, arguments);
        EXPECT_TRUE(lapkor.waitForStarted());
        typeInto(findWindow("^Ovládání hry$"), "Return");
        return findWindow("^Form1$");
    }
    // Closes the window as its close button does; the program must then end with status 0.
    // Gives what it wrote on standard error.
    std::string closeAndFinish(QProcess& lapkor, xcb_window_t window) {
        closeWindow(window);
        EXPECT_TRUE(lapkor.waitForFinished(10000));
        EXPECT_EQ(lapkor.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(lapkor.exitCode(), 0);
        return lapkor.readAllStandardError().toStdString();
    }

    Xvfb xvfb_;
    QTemporaryDir runtime_;
    QProcessEnvironment environment_;
    xcb_connection_t* connection_ = nullptr;
};

using namespace play_pixels;

TEST_F(UnderXvfb, APlayFromTheKeyboard) {
    QProcess lapkor;
    const xcb_window_t window = startPlay(lapkor, {});
    const auto catcherAt = [](double twips) {
        return [twips](const QImage& shot) { return catcherLeft(shot) == atTwips(twips); };
    };
    EXPECT_TRUE(eventually(window, "start", [&](const QImage& shot) {
        return shot.size() == QSize(795, 440) && shot.pixel(100, 100) == qRgb(183, 216, 241) &&
               catcherAt(3120)(shot);
    }));

    typeInto(window, "4");
    EXPECT_TRUE(eventually(window, "4", catcherAt(3120 - 80)));
    typeInto(window, "6");
    EXPECT_TRUE(eventually(window, "6", catcherAt(3120)));
    typeInto(window, "p");
    EXPECT_TRUE(eventually(window, "p", [](const QImage& s) { return redPixelsOfPauza(s) > 300; }));
    typeInto(window, "o");
    EXPECT_TRUE(eventually(window, "o", [](const QImage& s) { return redPixelsOfPauza(s) == 0; }));

    int firstSeen = -1;
    EXPECT_TRUE(eventually(window, "drop", [&](const QImage& s) {
        firstSeen = lowestDropRow(s);
        return firstSeen >= 0;
    }));
    EXPECT_TRUE(eventually(window, "drop_fell",
                           [&](const QImage& s) { return lowestDropRow(s) > firstSeen + 5; }));

    EXPECT_EQ(closeAndFinish(lapkor, window), "");
}

// The window's last frame and the recording's replay drawn by the same renderer, pixel for
// pixel: drops, catcher, captions and banners all come out of the replayed scene.
TEST_F(UnderXvfb, ARecordedPlayReplaysToTheFrameTheWindowShowedLast) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString recording = scratch.filePath("play.txt");
    {
        QFile stale(recording);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("an older play\n");
    }
    QProcess lapkor;
    const xcb_window_t window = startPlay(lapkor, {"--record", recording, "--overwrite"});
    // Keys over some seconds, a pause and a resume among them, while drops are made and fall.
    for (const char* key : {"4", "4", "6", "4", "p", "o", "6", "6", "6", "4", "x", "6"}) {
        typeInto(window, key);
        QThread::msleep(300);
    }
    EXPECT_TRUE(eventually(window, "recorded_drops",
                           [](const QImage& s) { return lowestDropRow(s) > 60; }));
    typeInto(window, "p");
    QImage last;
    EXPECT_TRUE(eventually(window, "recorded_last", [&](const QImage& s) {
        last = s;
        return redPixelsOfPauza(s) > 300;
    }));
    EXPECT_EQ(closeAndFinish(lapkor, window), "");

    QFile file(recording);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray script = file.readAll();
    EXPECT_TRUE(script.startsWith("# ")) << "the older play is replaced";
    for (const char* line : {"\nload\n", "\nkey 52\n", "\nkey 111\n", "\ntimer1\n", "\ntimer2\n"}) {
        EXPECT_TRUE(script.contains(line)) << line;
    }
    EXPECT_TRUE(script.endsWith("\nkey 112\n")) << "nothing happens while paused";

    const QImage replayed = drawnByScreenshot(recording, "replayed");
    ASSERT_EQ(replayed.size(), last.size());
    EXPECT_EQ(differingPixels(last, replayed), 0);
}

// The recording watched in the window: paused part-way it shows the file cut at the line it
// names, what is typed meanwhile moves nothing, and at 16 x it ends on the replay's last frame.
TEST_F(UnderXvfb, AWatchedRecordingShowsTheReplaysFramesToTheLast) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString recording = scratch.filePath("play.txt");
    QProcess recorder;
    const xcb_window_t played = startPlay(recorder, {"--record", recording});
    for (const char* key : {"4", "4", "p", "o", "6", "6", "6", "6", "4", "6", "6", "6"}) {
        typeInto(played, key);
        QThread::msleep(250);
    }
    EXPECT_EQ(closeAndFinish(recorder, played), "");
    const QImage end = drawnByScreenshot(recording, "watched_end_drawn");
    ASSERT_FALSE(end.isNull());

    QProcess lapkor;
    lapkor.setProcessEnvironment(environment_);
    lapkor.start(kProgram, {"--watch", recording});
    const xcb_window_t window = findWindow("^Form1 — play.txt — ");
    QThread::msleep(1500);
    typeInto(window, "space");
    ASSERT_TRUE(lapkor.waitForReadyRead(5000));
    const QByteArray paused = lapkor.readAllStandardOutput();
    ASSERT_TRUE(paused.startsWith("paused at line ")) << paused.data();
    const int line = paused.mid(15).trimmed().toInt();

    QFile whole(recording);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = whole.readAll().split('\n');
    ASSERT_LT(line, lines.size() - 1) << "paused before the end";
    const QString cut = scratch.filePath("cut.txt");
    {
        QFile file(cut);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines.mid(0, line).join('\n') + '\n');
    }
    const QImage atPause = drawnByScreenshot(cut, "watched_paused_drawn");
    EXPECT_TRUE(eventually(window, "watched_paused",
                           [&](const QImage& s) { return differingPixels(s, atPause) == 0; }));
    for (const char* key : {"4", "4", "o", "p"}) {
        typeInto(window, key);
    }
    QThread::msleep(500);
    EXPECT_EQ(differingPixels(screenshot(window), atPause), 0) << "the pause holds, keys or not";

    for (const char* key : {"plus", "plus", "plus", "plus", "space"}) {
        typeInto(window, key);
    }
    EXPECT_TRUE(eventually(window, "watched_end",
                           [&](const QImage& s) { return differingPixels(s, end) == 0; }));
    typeInto(window, "Escape");
    EXPECT_TRUE(lapkor.waitForFinished(10000));
    EXPECT_EQ(lapkor.exitCode(), 0);
    EXPECT_EQ(lapkor.readAllStandardError().toStdString(), "");
}

// A link to the recorded play, as the page shares it, watched as the file is, from the command
// line and from standard input: at 16 x it ends on the replay's last frame.
TEST_F(UnderXvfb, AWatchedLinkEndsOnTheRecordingsLastFrame) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString recording = scratch.filePath("play.txt");
    QProcess recorder;
    const xcb_window_t played = startPlay(recorder, {"--record", recording});
    for (const char* key : {"4", "4", "p", "o", "6", "6", "6", "4"}) {
        typeInto(played, key);
        QThread::msleep(250);
    }
    EXPECT_EQ(closeAndFinish(recorder, played), "");
    const QImage end = drawnByScreenshot(recording, "linked_end_drawn");
    ASSERT_FALSE(end.isNull());
    QFile file(recording);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto link = replay::encodeLink(window::kLapkor, file.readAll().toStdString());
    ASSERT_TRUE(std::holds_alternative<std::string>(link));

    QProcess lapkor;
    lapkor.setProcessEnvironment(environment_);
    lapkor.start(kProgram, {"--watch", QString::fromStdString("http://127.0.0.1:8000/#" +
                                                              std::get<std::string>(link))});
    const xcb_window_t window = findWindow("^Form1 — odkaz — 1×$");
    for (const char* key : {"plus", "plus", "plus", "plus"}) {
        typeInto(window, key);
    }
    EXPECT_TRUE(eventually(window, "linked_end",
                           [&](const QImage& s) { return differingPixels(s, end) == 0; }));
    typeInto(window, "Escape");
    EXPECT_TRUE(lapkor.waitForFinished(10000));
    EXPECT_EQ(lapkor.exitCode(), 0);
    EXPECT_EQ(lapkor.readAllStandardError().toStdString(), "");

    // The same link on standard input, as a paste into a pipe leaves it.
    QProcess piped;
    piped.setProcessEnvironment(environment_);
    piped.start(kProgram, {"--watch", "-"});
    ASSERT_TRUE(piped.waitForStarted(10000));
    piped.write(QByteArray::fromStdString(" HTTPS://lapkor.example/#" +
                                          std::get<std::string>(link) + "\n"));
    // Written out here: nothing runs QProcess's events while the test waits for the window.
    ASSERT_TRUE(piped.waitForBytesWritten(10000));
    piped.closeWriteChannel();
    const xcb_window_t fromInput = findWindow("^Form1 — standardní vstup — 1×$");
    for (const char* key : {"plus", "plus", "plus", "plus"}) {
        typeInto(fromInput, key);
    }
    EXPECT_TRUE(eventually(fromInput, "piped_end",
                           [&](const QImage& s) { return differingPixels(s, end) == 0; }));
    typeInto(fromInput, "Escape");
    EXPECT_TRUE(piped.waitForFinished(10000));
    EXPECT_EQ(piped.exitCode(), 0);
    EXPECT_EQ(piped.readAllStandardError().toStdString(), "");
}

// What a failed recording leaves must still replay: whole lines, to which a dump can be added.
Finished replayWithADump(const QByteArray& recorded, QByteArray* output) {
    QProcess replay;
    replay.start(kReplay, {});
    replay.write(recorded + "dump\n");
    replay.closeWriteChannel();
    replay.waitForFinished(20000);
    *output = replay.readAllStandardOutput();
    return {replay.exitCode(), replay.exitStatus(), replay.readAllStandardError()};
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A line of the pipe's reader, waiting for it up to ten seconds; "" if none came.
QByteArray lineFrom(int fd) {
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    while (!got.endsWith('\n') && clock.elapsed() < 10000) {
        pollfd in{fd, POLLIN, 0};
        char byte;
        if (::poll(&in, 1, 100) == 1 && ::read(fd, &byte, 1) == 1) {
            got.append(byte);
        }
    }
    return got;
}

// A race on the desktop: the shared play's catcher, sent far left at its start, is a faint
// outline beside the player's until "d" hides it; when the shared play ends, a box says who is
// ahead; and the race is recorded as any play, its drop on the shared play's draw.
TEST_F(UnderXvfb, ARaceShowsTheGhostUntilHiddenAndTheResultWhenTheSharedPlayEnds) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    writeFile(scratch.filePath("shared.txt"),
              "load\n" + QByteArray("key 52\n").repeated(20) + "random 0.5\ntimer1\n");
    const QString recording = scratch.filePath("race.txt");
    QProcess lapkor;
    const xcb_window_t window =
        startPlay(lapkor, {"--challenge", scratch.filePath("shared.txt"), "--record", recording});
    // 20 steps of 80 twips left of 3120: from 101 pixels, 93 wide, on the catcher's top row.
    const auto ghostPixels = [](const QImage& shot) {
        int n = 0;
        for (int x = 90; x < 200; ++x) {
            n += (shot.pixel(x, 416) & 0xFFFFFFu) == (qRgb(122, 144, 161) & 0xFFFFFFu);
        }
        return n;
    };
    EXPECT_TRUE(eventually(window, "ghost", [&](const QImage& s) { return ghostPixels(s) == 93; }));
    findWindow("^Výsledek závodu$");
    typeInto(window, "d");
    EXPECT_TRUE(
        eventually(window, "ghost_hidden", [&](const QImage& s) { return ghostPixels(s) == 0; }));
    EXPECT_EQ(closeAndFinish(lapkor, window), "");
    EXPECT_TRUE(contentsOf(recording).contains("\nrandom 0.5\ntimer1\n"));
}

// "Výzva dne" on the desktop: the play's drops are today's, in UTC, as every front end draws them.
TEST_F(UnderXvfb, TheChallengeOfTheDayDrawsTodaysDrops) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString recording = scratch.filePath("day.txt");
    const std::int64_t day = forms::today();
    QProcess lapkor;
    const xcb_window_t window = startPlay(lapkor, {"--day", "--record", recording});
    QElapsedTimer waited;
    waited.start();
    while (!contentsOf(recording).contains("\ntimer1\n") && waited.elapsed() < 5000) {
        QThread::msleep(50);
    }
    EXPECT_EQ(closeAndFinish(lapkor, window), "");
    if (forms::today() != day) {
        GTEST_SKIP() << "the day changed during the play";
    }
    forms::DayRandom ofTheDay(day);
    const std::string first = "\nrandom " + forms::writeDecimal(ofTheDay.next()) + "\ntimer1\n";
    EXPECT_TRUE(contentsOf(recording).toStdString().find(first) != std::string::npos) << first;
}

// The watch's title says the file, the speed, the pause and the end, after every key that
// changes them and after the wake-up that raises the last event.
TEST_F(UnderXvfb, AWatchSaysItsSpeedPauseAndEndInTheTitle) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // Its last event ten minutes on: nothing but the keys changes the title meanwhile.
    writeFile(scratch.filePath("play.txt"),
              "# 0 ms\nload\nrandom 0\n# 100 ms\ntimer1\n# 600000 ms\ntimer2\n");
    QProcess lapkor;
    lapkor.setProcessEnvironment(environment_);
    lapkor.start(kProgram, {"--watch", scratch.filePath("play.txt")});
    const xcb_window_t window = findWindow("^Form1 — play.txt — 1×$");
    const auto title = [&] {
        return QString::fromUtf8(xdotool({"getwindowname", QString::number(window)}).trimmed());
    };
    const struct {
        const char* key;
        const char* title;
    } steps[] = {
        {"plus", "Form1 — play.txt — 2×"},
        {"plus", "Form1 — play.txt — 4×"},
        {"plus", "Form1 — play.txt — 8×"},
        {"plus", "Form1 — play.txt — 16×"},
        {"plus", "Form1 — play.txt — 16×"},
        {"space", "Form1 — play.txt — 16× — pozastaveno"},
        {"minus", "Form1 — play.txt — 8× — pozastaveno"},
        {"minus", "Form1 — play.txt — 4× — pozastaveno"},
        {"minus", "Form1 — play.txt — 2× — pozastaveno"},
        {"minus", "Form1 — play.txt — 1× — pozastaveno"},
        {"minus", "Form1 — play.txt — ½× — pozastaveno"},
        {"minus", "Form1 — play.txt — ¼× — pozastaveno"},
        {"minus", "Form1 — play.txt — ¼× — pozastaveno"},
        {"space", "Form1 — play.txt — ¼×"},
        {"4", "Form1 — play.txt — ¼×"},
    };
    for (const auto& step : steps) {
        typeInto(window, step.key);
        // The window has taken the key once a round trip to it has come back.
        QElapsedTimer clock;
        clock.start();
        while (title() != QString::fromUtf8(step.title) && clock.elapsed() < 5000) {
            QThread::msleep(20);
        }
        EXPECT_EQ(title().toStdString(), step.title) << "after " << step.key;
    }
    typeInto(window, "Escape");
    EXPECT_TRUE(lapkor.waitForFinished(10000));
    EXPECT_EQ(lapkor.exitCode(), 0);

    // The end comes with a wake-up, not a key.
    writeFile(scratch.filePath("short.txt"),
              "# 0 ms\nload\nrandom 0\n# 100 ms\ntimer1\n"
              "# 1100 ms\ntimer2\n");
    QProcess shortWatch;
    shortWatch.setProcessEnvironment(environment_);
    shortWatch.start(kProgram, {"--watch", scratch.filePath("short.txt")});
    const xcb_window_t watching = findWindow("^Form1 — short.txt — 1×$");
    const xcb_window_t ended = findWindow("^Form1 — short.txt — 1× — konec$");
    EXPECT_EQ(ended, watching);
    typeInto(ended, "Escape");
    EXPECT_TRUE(shortWatch.waitForFinished(10000));
    EXPECT_EQ(shortWatch.exitCode(), 0);
}

// The footprint tool's player goes on steering once the window runs in real time, before each
// wake-up of the timers: ten seconds on, the score is still held at 44 or 45 at the fastest
// level, where a play nobody steers has lost some six points by then.
TEST_F(UnderXvfb, TheLongPlaysPlayerStillSteersInRealTime) {
    QProcess longPlay;
    longPlay.setProcessEnvironment(environment_);
    longPlay.start(kLongPlay, {"1000", "10"});
    ASSERT_TRUE(longPlay.waitForStarted());
    typeInto(findWindow("^Ovládání hry$"), "Return");
    ASSERT_TRUE(longPlay.waitForFinished(60000));
    EXPECT_EQ(longPlay.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(longPlay.exitCode(), 0) << longPlay.readAllStandardError().toStdString();
    const QList<QByteArray> lines = longPlay.readAllStandardOutput().split('\n');
    ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0].toStdString(), "made 1000 drops, score 44, step every 30 ms");
    EXPECT_TRUE(lines[1] == "after 10 s: score 44, step every 30 ms" ||
                lines[1] == "after 10 s: score 45, step every 30 ms")
        << lines[1].toStdString();
}

// The pauses' lines never cost the watch its window: a reader that goes (head -n 1) or a
// standard output closed from the start loses the lines, said in one line as the window
// closes, and the window goes on and closes on Escape as ever.
TEST_F(UnderXvfb, AWatchOutlivesTheReaderOfItsStandardOutput) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    writeFile(scratch.filePath("play.txt"), "# 0 ms\nload\n");
    const struct {
        const char* what;
        bool closed;  // standard output closed, rather than a pipe whose reader goes
        const char* note;
    } cases[] = {
        {"a reader gone after the first line", false,
         "lapkor: cannot write standard output: Broken pipe; 3 lines dropped\n"},
        {"no standard output", true,
         "lapkor: cannot write standard output: Bad file descriptor; 4 lines dropped\n"},
    };
    for (const auto& c : cases) {
        int ends[2];
        ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
        QProcess lapkor;
        lapkor.setProcessEnvironment(environment_);
        const int writeEnd = ends[1];
        const bool closed = c.closed;
        lapkor.setChildProcessModifier([writeEnd, closed] {
            if (closed) {
                ::close(STDOUT_FILENO);
            } else {
                ::dup2(writeEnd, STDOUT_FILENO);
            }
        });
        lapkor.start(kProgram, {"--watch", scratch.filePath("play.txt")});
        ASSERT_TRUE(lapkor.waitForStarted());
        ::close(ends[1]);
        const xcb_window_t window = findWindow("^Form1 — play.txt — ");
        int pauses = 4;
        if (!c.closed) {
            typeInto(window, "space");
            EXPECT_EQ(lineFrom(ends[0]), "paused at line 2\n") << c.what;
            ::close(ends[0]);
            ends[0] = -1;
            typeInto(window, "space");
            pauses = 3;
        }
        for (int pause = 0; pause < pauses; ++pause) {
            typeInto(window, "space");
            typeInto(window, "space");
        }
        EXPECT_EQ(lapkor.state(), QProcess::Running) << c.what;
        typeInto(window, "Escape");
        EXPECT_TRUE(lapkor.waitForFinished(10000)) << c.what;
        EXPECT_EQ(lapkor.exitStatus(), QProcess::NormalExit) << c.what;
        EXPECT_EQ(lapkor.exitCode(), 0) << c.what;
        EXPECT_EQ(lapkor.readAllStandardError().toStdString(), c.note) << c.what;
        if (ends[0] >= 0) {
            ::close(ends[0]);
        }
    }
}

// A reader that never reads fills the pipe; the lines past that are dropped, never waited for,
// so the window still takes every key and closes on Escape.
TEST_F(UnderXvfb, AWatchDoesNotWaitForAReaderThatDoesNotRead) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    writeFile(scratch.filePath("play.txt"), "# 0 ms\nload\n");
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    // A pipe of one page, which some 240 lines fill (the default 16 pages take some 3,800): a
    // short flood is enough.
    ASSERT_GT(::fcntl(ends[1], F_SETPIPE_SZ, 4096), 0);
    QProcess lapkor;
    lapkor.setProcessEnvironment(environment_);
    const int writeEnd = ends[1];
    lapkor.setChildProcessModifier([writeEnd] { ::dup2(writeEnd, STDOUT_FILENO); });
    lapkor.start(kProgram, {"--watch", scratch.filePath("play.txt")});
    ASSERT_TRUE(lapkor.waitForStarted());
    ::close(ends[1]);
    const xcb_window_t window = findWindow("^Form1 — play.txt — ");
    // 400 pauses, with the speed keys among them.
    QStringList flood{"--delay", "1"};
    for (int i = 0; i < 400; ++i) {
        flood << "space" << (i % 2 == 0 ? "plus" : "minus") << "space";
    }
    xdotool({"windowfocus", "--sync", QString::number(window)});
    xdotool(QStringList{"key"} + flood);
    typeInto(window, "Escape");
    EXPECT_TRUE(lapkor.waitForFinished(10000)) << "the window waits for the pipe";
    EXPECT_EQ(lapkor.exitCode(), 0);
    const std::string errors = lapkor.readAllStandardError().toStdString();
    EXPECT_TRUE(errors.starts_with("lapkor: standard output is not being read; ") &&
                errors.ends_with(" lines dropped\n"))
        << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    // What did go in are whole lines.
    ASSERT_EQ(::fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
    QByteArray written(8192, '\0');
    written.resize(std::max<qsizetype>(::read(ends[0], written.data(), written.size()), 0));
    ::close(ends[0]);
    EXPECT_TRUE(written.startsWith("paused at line 2\n") && written.endsWith("\n"));
    EXPECT_EQ(written.size() % qsizetype(sizeof "paused at line 2\n" - 1), 0);
}

TEST_F(UnderXvfb, ARecordingThatCannotBeCreatedOpensNoWindow) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // A play that `--record` for `--watch` must not destroy, and a file as a crash leaves it.
    const QByteArray play = "# 0 ms\nload\n# 2135 ms\ntimer2\n# 2300 ms\nkey 52\n";
    writeFile(scratch.filePath("play.txt"), play);
    writeFile(scratch.filePath("empty.txt"), "");
    const struct {
        QString path;
        const char* reason;
    } cases[] = {{scratch.filePath("missing/play.txt"), "No such file or directory"},
                 {scratch.path(), "Is a directory"},
                 {QString(), "No such file or directory"},
                 // Refused at once rather than waiting, with no window, for a reader to come.
                 {scratch.filePath("fifo"), "a FIFO that no program reads"},
                 {scratch.filePath("play.txt"), "the file exists; --overwrite replaces it"},
                 {scratch.filePath("empty.txt"), "the file exists; --overwrite replaces it"}};
    ASSERT_EQ(::mkfifo(scratch.filePath("fifo").toLocal8Bit().constData(), 0600), 0);
    for (const auto& c : cases) {
        // Load's box would keep the program waiting: it ends at once, so no window opened.
        const Finished run = runProgram(environment_, {"--record", c.path});
        EXPECT_EQ(run.exitCode, 1) << c.path.toStdString();
        EXPECT_EQ(run.errors.toStdString(),
                  "lapkor: cannot create '" + c.path.toStdString() + "': " + c.reason + "\n");
    }
    EXPECT_EQ(contentsOf(scratch.filePath("play.txt")), play) << "not a byte changed";
    EXPECT_EQ(contentsOf(scratch.filePath("empty.txt")), "");
}

// A second game on a file that a running game records is refused before any window, however
// it is asked; the first game's recording is never emptied and goes on to a whole play.
TEST_F(UnderXvfb, ASecondGameCannotRecordTheFileOfARunningOne) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString recording = scratch.filePath("play.txt");
    QProcess first;
    const xcb_window_t window = startPlay(first, {"--record", recording});
    typeInto(window, "4");
    const auto eventuallyHolds = [&](const char* line) {
        QElapsedTimer clock;
        clock.start();
        while (!contentsOf(recording).contains(line) && clock.elapsed() < 10000) {
            QThread::msleep(20);
        }
        return contentsOf(recording).contains(line);
    };
    ASSERT_TRUE(eventuallyHolds("\nkey 52\n"));

    const struct {
        QStringList arguments;
        const char* reason;
    } cases[] = {
        {{"--record", recording}, "the file exists; --overwrite replaces it"},
        {{"--record", recording, "--overwrite"}, "another running game records it"},
        {{"--overwrite", "--record", scratch.path() + "/./play.txt"},
         "another running game records it"},
    };
    for (const auto& c : cases) {
        const QByteArray before = contentsOf(recording);
        const Finished second = runProgram(environment_, c.arguments);
        EXPECT_EQ(second.exitCode, 1) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(second.errors.toStdString(), "lapkor: cannot create '" +
                                                   c.arguments.filter("play.txt")[0].toStdString() +
                                                   "': " + c.reason + "\n");
        EXPECT_TRUE(contentsOf(recording).startsWith(before))
            << "the first game's play is kept whole: " << c.arguments.join(' ').toStdString();
    }

    typeInto(window, "6");
    EXPECT_TRUE(eventuallyHolds("\nkey 54\n")) << "the first game records on";
    EXPECT_EQ(closeAndFinish(first, window), "");
    const QByteArray recorded = contentsOf(recording);
    EXPECT_TRUE(recorded.startsWith("# ")) << recorded.data();
    EXPECT_EQ(recorded.count("\nload\n"), 1) << "one play, not two mixed";
    QByteArray output;
    const Finished replayed = replayWithADump(recorded, &output);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.errors.data();
    EXPECT_TRUE(output.contains("\"score\":"));
}

// Every way a target can stop taking the play is one line, and the play goes on: a full
// device, a pipe whose reader goes away, and a file past the size limit in a process that
// leaves the limit's signal at its default, which kills.
TEST_F(UnderXvfb, APlayGoesOnWhenItsRecordingCannotBeWritten) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString fifo = scratch.filePath("fifo"), limited = scratch.filePath("limited.txt");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const struct {
        QString path;
        const char* reason;
    } cases[] = {{"/dev/full", "No space left on device"},
                 {fifo, "Broken pipe"},
                 {limited, "File too large"}};
    for (const auto& c : cases) {
        const std::string what = c.path.toStdString();
        QProcess lapkor;
        if (c.path == limited) {
            // Room for the start-up's lines, not for the first event after them.
            lapkor.setChildProcessModifier([] {
                const rlimit small{20, 20};
                setrlimit(RLIMIT_FSIZE, &small);
                std::signal(SIGXFSZ, SIG_DFL);
            });
        }
        const int reader = c.path == fifo ? ::open(fifo.toLocal8Bit().constData(),
                                                   O_RDONLY | O_NONBLOCK | O_CLOEXEC)
                                          : -1;
        const xcb_window_t window = startPlay(lapkor, {"--record", c.path});
        typeInto(window, "4");
        QByteArray recorded;
        if (reader >= 0) {
            QElapsedTimer clock;
            clock.start();
            while (!recorded.contains("key 52\n") && clock.elapsed() < 5000) {
                char buffer[4096];
                const ssize_t n = ::read(reader, buffer, sizeof buffer);
                if (n > 0) {
                    recorded.append(buffer, n);
                } else {
                    QThread::msleep(20);
                }
            }
            ::close(reader);
        }
        typeInto(window, "4");
        typeInto(window, "4");
        EXPECT_TRUE(eventually(window, "unrecorded", [](const QImage& shot) {
            return catcherLeft(shot) == atTwips(3120 - 3 * 80);
        })) << what;
        EXPECT_EQ(closeAndFinish(lapkor, window), "lapkor: cannot write '" + what +
                                                      "': " + c.reason +
                                                      "; the play goes on, recorded up to here\n");
        if (c.path == limited) {
            QFile file(limited);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            recorded = file.readAll();
        }
        if (c.path != "/dev/full") {
            EXPECT_TRUE(recorded.startsWith("# ") && recorded.contains(" ms\nload\n"))
                << what << ": " << recorded.data();
            QByteArray output;
            const Finished replayed = replayWithADump(recorded, &output);
            EXPECT_EQ(replayed.exitCode, 0) << what << ": " << replayed.errors.data();
            EXPECT_TRUE(output.contains("\"score\":")) << what;
        }
    }
}

// A server that takes every connection and never says a word: a listening socket that nothing
// reads. `path` names a socket file or, after a leading '@', an abstract socket.
class SilentServer {
  public:
    explicit SilentServer(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const bool abstract = path.starts_with('@');
        std::strncpy(address.sun_path + (abstract ? 1 : 0), path.c_str() + (abstract ? 1 : 0),
                     sizeof address.sun_path - 2);
        // An abstract name is as long as it is said to be.
        const auto length =
            socklen_t(abstract ? offsetof(sockaddr_un, sun_path) + path.size() : sizeof address);
        listening_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                     ::listen(fd_, 16) == 0;
    }
    ~SilentServer() { ::close(fd_); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    bool listening() const { return listening_; }

  private:
    int fd_;
    bool listening_ = false;
};

// A silent X server on the first free display from :6000, on the abstract socket where the X
// library looks first; gives the display's name.
QString silentXServer(std::unique_ptr<SilentServer>& server) {
    for (int number = 6000; number < 7000; ++number) {
        const std::string socketFile = "/tmp/.X11-unix/X" + std::to_string(number);
        if (::access(socketFile.c_str(), F_OK) == 0) {
            continue;
        }
        server = std::make_unique<SilentServer>("@" + socketFile);
        if (server->listening()) {
            return ":" + QString::number(number);
        }
    }
    return {};
}

// A TCP port that a listener of the test's holds, on every IPv4 address.
class TakenPort {
  public:
    TakenPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        socklen_t length = sizeof address;
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
            ::listen(fd_, 1) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    ~TakenPort() { ::close(fd_); }
    TakenPort(const TakenPort&) = delete;
    TakenPort& operator=(const TakenPort&) = delete;
    int port() const { return port_; }

  private:
    int fd_;
    int port_ = 0;
};

// A server that takes the connection and never answers is given up after a second or two, and
// a plugin that misses its device or port is named, not left to abort Qt (status 134) or to
// show the window nowhere. The bound of 10 s leaves room for a loaded machine.
TEST(WithoutADisplay, APlatformThatCannotWorkIsNamedInOneLineInGoodTime) {
    startCoreApplication();
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const SilentServer compositor(runtime.filePath("wayland-silent").toStdString());
    ASSERT_TRUE(compositor.listening());
    std::unique_ptr<SilentServer> xServer;
    const QString display = silentXServer(xServer);
    ASSERT_FALSE(display.isEmpty()) << "no free display";
    const TakenPort taken;
    ASSERT_NE(taken.port(), 0);
    const QString missing = runtime.filePath("fb0");
    const bool noFramebuffer = !QFile::exists("/dev/fb0") && !QFile::exists("/dev/graphics/fb0");
    // Where the machine has a DRM device, linuxfb might take the console: not tried there.
    const bool noDrm = !QFile::exists("/dev/dri");
    const QString silentCompositor = "the Wayland compositor 'wayland-silent' does not answer";
    const struct {
        const char* what;
        bool tried;
        std::vector<std::pair<const char*, QString>> environment;
        QString line;  // after "lapkor: "
    } cases[] = {
        {"an X server that does not answer",
         true,
         {{"DISPLAY", display}},
         "the X server '" + display + "' does not answer"},
        {"a compositor that does not answer, no X display",
         true,
         {{"WAYLAND_DISPLAY", "wayland-silent"}},
         silentCompositor + "; no X display to open the window on (DISPLAY is not set)"},
        {"neither answers",
         true,
         {{"WAYLAND_DISPLAY", "wayland-silent"}, {"DISPLAY", display}},
         silentCompositor + "; the X server '" + display + "' does not answer"},
        {"linuxfb on the machine's framebuffer, where there is none",
         noFramebuffer,
         {{"QT_QPA_PLATFORM", "linuxfb"}},
         "Qt's platform plugin linuxfb cannot draw on the framebuffer '/dev/fb0': No such file "
         "or directory"},
        {"linuxfb on a framebuffer that is not there",
         true,
         {{"QT_QPA_PLATFORM", "linuxfb:fb=" + missing}},
         "Qt's platform plugin linuxfb cannot draw on the framebuffer '" + missing +
             "': No such file or directory"},
        {"linuxfb on what is no framebuffer",
         true,
         {{"QT_QPA_PLATFORM", "linuxfb:fb=/dev/null"}},
         "Qt's platform plugin linuxfb cannot draw on the framebuffer '/dev/null': not a "
         "framebuffer"},
        // Past the check: Qt starts the plugin, which finds no device and so no screen.
        {"linuxfb on DRM without a DRM device",
         noDrm,
         {{"QT_QPA_PLATFORM", "linuxfb"}, {"QT_QPA_FB_DRM", "1"}},
         "Qt's platform plugin 'linuxfb' found no screen to open the window on"},
        {"vkkhrdisplay",
         true,
         {{"QT_QPA_PLATFORM", "vkkhrdisplay"}},
         "Qt's platform plugin vkkhrdisplay shows only Vulkan windows, not the game's"},
        {"vnc on a port that is taken",
         true,
         {{"QT_QPA_PLATFORM", "vnc:port=" + QString::number(taken.port())}},
         "Qt's platform plugin vnc cannot listen on port " + QString::number(taken.port()) +
             ": Address already in use"},
    };
    for (const auto& c : cases) {
        if (!c.tried) {
            continue;
        }
        QProcessEnvironment environment = withoutADisplay();
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        for (const auto& [name, value] : c.environment) {
            environment.insert(name, value);
        }
        QElapsedTimer clock;
        clock.start();
        const Finished run = runProgram(environment);
        EXPECT_LT(clock.elapsed(), 10000) << c.what;
        EXPECT_EQ(run.exitStatus, QProcess::NormalExit) << c.what;
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_EQ(run.errors.toStdString(), ("lapkor: " + c.line + "\n").toStdString()) << c.what;
    }
}

// In a session with both, a compositor that takes the connection and never answers is left
// for X11 after a second or two, with one line that says so, and the play opens there.
TEST_F(UnderXvfb, ACompositorThatDoesNotAnswerIsLeftForX11) {
    const SilentServer compositor(runtime_.filePath("wayland-silent").toStdString());
    ASSERT_TRUE(compositor.listening());
    environment_.insert("WAYLAND_DISPLAY", "wayland-silent");
    QElapsedTimer clock;
    clock.start();
    QProcess lapkor;
    const xcb_window_t window = startPlay(lapkor, {});
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_NE(window, 0u);
    EXPECT_EQ(closeAndFinish(lapkor, window),
              "lapkor: the Wayland compositor 'wayland-silent' does not answer; trying X11\n");
}

}  // namespace
}  // namespace desktop_test
