#include "lapkor_program.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "command_line.h"
#include "display_check.h"
#include "files/descriptor_buffer.h"
#include "forms/day_random.h"
#include "forms/drawing/device_grid.h"
#include "forms/qt/event_loop.h"
#include "forms/qt/form_window.h"
#include "forms/qt/pictures.h"
#include "forms/qt/qt_message_box.h"
#include "forms/quoted.h"
#include "platform_start.h"
#include "race_box.h"
#include "record_file.h"
#include "replay/live_play.h"
#include "replay/play_draws.h"
#include "replay/play_link.h"
#include "replay/race.h"
#include "replay/shared_link.h"
#include "watch_window.h"
#include "window/lapkor_design.h"
#include "window/lapkor_pictures.h"
#include "x11_frames.h"

namespace app {

namespace {

void reportRecordingStopped(std::string_view problem) {
    std::cerr << "lapkor: " << problem << "; the play goes on, recorded up to here\n";
}

// The recorded play `source` names, a link or a file ("-": standard input), or the one line
// that says what is wrong.
std::variant<replay::SharedPlay, std::string> readSharedPlay(const std::string& source) {
    if (replay::isLink(source)) {
        return readPlayLink(source);
    }
    return readPlayFile(
        source, [](const std::string& note) { std::cerr << "lapkor: " << note << std::endl; });
}

// The recorded play `source` names into `read`, or false after the line that says what is wrong.
bool readSharedPlayInto(const std::string& source, std::optional<replay::SharedPlay>& read) {
    auto shared = readSharedPlay(source);
    if (const auto* problem = std::get_if<std::string>(&shared)) {
        std::cerr << "lapkor: " << *problem << '\n';
        return false;
    }
    read = std::get<replay::SharedPlay>(std::move(shared));
    return true;
}

// The form's timers, with what is to run before each of their wake-ups.
class PrecededWakeUps final : public forms::WakeUps {
  public:
    PrecededWakeUps(forms::WakeUps& timers, BeforeWakeUp before)
        : timers_(timers), before_(std::move(before)) {}
    std::optional<forms::Millis> nextWakeUp() const override { return timers_.nextWakeUp(); }
    void wakeUp() override {
        if (before_) {
            before_();
        }
        timers_.wakeUp();
    }

  private:
    forms::WakeUps& timers_;
    BeforeWakeUp before_;
};

// The play in its window, or the recording `watched` watched there, until the window is closed.
// A play that races `raced` draws its drops from it first, or from its day's challenge.
int play(const CommandLine& line, std::optional<replay::SharedPlay> watched,
         std::optional<replay::SharedPlay> raced, const forms::Clock& clock,
         const BeforeShow& beforeShow) {
    try {
        const forms::qt::Pictures pictures =
            forms::qt::loadPictures(window::kLapkor, window::kPictureDirectory);
        QApplication::setWindowIcon(pictures.icon);
        if (watched) {
            return watchInWindow(std::move(watched->recording), *line.watch, clock, pictures);
        }

        // Opened, and held, before anything is shown, so that a path it cannot or may not
        // record to opens no window, not even the start-up box.
        const auto recordFile =
            line.record ? std::make_unique<RecordFile>(
                              *line.record, line.overwrite ? RecordFile::Existing::Replaced
                                                           : RecordFile::Existing::Refused)
                        : nullptr;
        forms::qt::QtMessageBox messageBox;
        replay::PlayDraws random(raced ? raced->recording.draws : std::vector<double>{},
                                 raced      ? raced->day
                                 : line.day ? std::optional(forms::today())
                                            : std::nullopt);
        replay::LivePlay play(messageBox, random, clock, recordFile.get(), reportRecordingStopped);

        // Load runs before the window is first seen; its message box is the first thing shown.
        play.form().load();
        BeforeWakeUp beforeWakeUp = beforeShow ? beforeShow(play.form(), play.rules()) : nullptr;
        const auto played =
            forms::drawing::ShownForm::play(play.form(), logic::Lapkor::kCommandKeys);
        // The race starts as the play's timers do, once the start-up box is closed.
        RaceBox result;
        std::optional<replay::Race> race;
        if (raced) {
            race.emplace(std::move(raced->recording), play.form(), play.rules(), clock,
                         [&result](const replay::RaceResult& told) { result.show(told); });
        }
        PrecededWakeUps wakeUps(race ? static_cast<forms::WakeUps&>(*race) : play.form(),
                                std::move(beforeWakeUp));
        forms::drawing::ShownForm shown(
            play.form(), wakeUps, [&played, &race](std::int16_t character) {
                return race ? race->type(character) : played.type(character);
            });
        if (race) {
            shown.showGhost([&race] { return race->ghost(); });
        }
        forms::qt::FormWindow lapkor(std::move(shown), clock, pictures);
        lapkor.show();
        return forms::qt::runEventLoop();
    } catch (const std::exception& error) {
        std::cerr << "lapkor: " << error.what() << '\n';
        return 1;
    }
}

// A standard stream the caller closed would be taken by the next file opened (the recording,
// the display's connection) and written into by mistake. /dev/null opened for reading holds
// its number instead, and a write to it fails as a write to a closed stream does.
void holdClosedStandardStreams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
            [[maybe_unused]] const int held = ::open("/dev/null", O_RDONLY);
        }
    }
}

// --help's and --version's text, or one line saying why it could not be written, as
// lapkor-replay says it.
int answer(const CommandLine& line) {
    files::DescriptorBuffer buffer(STDOUT_FILENO);
    std::ostream out(&buffer);
    out << line.output;
    if (!out.flush()) {
        std::cerr << "lapkor: cannot write standard output: " << std::strerror(buffer.error())
                  << '\n';
        return 2;
    }
    std::cerr << line.errors;
    return *line.exitCode;
}

}  // namespace

int runLapkor(int argc, char* argv[], const forms::Clock& clock, const BeforeShow& beforeShow) {
    holdClosedStandardStreams();
    // A reader of standard output that goes away is a write that fails, said in one line, not
    // a silent death of the game.
    std::signal(SIGPIPE, SIG_IGN);
    QStringList arguments;
    // Each byte as the character of that number, so that a file name that is not UTF-8 comes
    // back from the command line as the very bytes given.
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLatin1(argv[i]);
    }
    const CommandLine line = readCommandLine(arguments);
    if (line.exitCode) {
        return answer(line);
    }
    // A bad recording is refused before a display is looked for, so no window ever opens.
    std::optional<replay::SharedPlay> watched, raced;
    if ((line.watch && !readSharedPlayInto(*line.watch, watched)) ||
        (line.challenge && !readSharedPlayInto(*line.challenge, raced))) {
        return 2;
    }
    const auto platform =
        choosePlatform(line.platform, line.display, machineProbes(line.platformPluginPath));
    if (const auto* missing = std::get_if<MissingDisplay>(&platform)) {
        std::cerr << "lapkor: " << missing->what << '\n';
        return 1;
    }
    const auto& [chosenPlatform, notice] = std::get<ChosenPlatform>(platform);
    if (!notice.empty()) {
        std::cerr << "lapkor: " << notice << '\n';
    }
    // Qt takes the last -platform it is given: the one found to work, so that it does not try
    // the others first and complain about them.
    std::string chosen = chosenPlatform;
    std::vector<char*> qtArguments(argv, argv + argc);
    char platformOption[] = "-platform";
    qtArguments.insert(qtArguments.end(), {platformOption, chosen.data(), nullptr});
    int qtArgumentCount = argc + 2;
    // Read by Qt as it connects; the window's size is the design's.
    const char* display = line.display ? line.display->c_str() : std::getenv("DISPLAY");
    const forms::drawing::Size client = forms::drawing::clientSize(window::kLapkor);
    if (framesInRequests(chosen, display != nullptr ? display : "", client.width, client.height,
                         qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))) {
        qputenv("QT_XCB_NO_MITSHM", "1");
    }
    std::optional<QApplication> application;
    {
        const PlatformStart start;
        application.emplace(qtArgumentCount, qtArguments.data());
        // A plugin that could not reach its device (linuxfb on DRM without one) starts with no
        // screen, and Qt would abort when the window is made.
        if (QGuiApplication::primaryScreen() == nullptr) {
            start.fail("Qt's platform plugin " +
                       forms::quotedWord(QGuiApplication::platformName().toStdString()) +
                       " found no screen to open the window on");
        }
    }
    // Ties the window to its desktop entry where the window system asks for it (Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral(LAPKOR_APP_ID));
    const int status = play(line, std::move(watched), std::move(raced), clock, beforeShow);
    // Qt 6.4 can hang for good as it tears its Wayland connection down, its event thread waiting
    // for a read that never comes. Everything of the play is closed by now, the recording
    // included, so the program ends without that teardown.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        std::cout.flush();
        std::cerr.flush();
        std::_Exit(status);
    }
    return status;
}

}  // namespace app
