#include "lapkor_program.h"

#include <QApplication>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "command_line.h"
#include "forms/clock_seeded_random.h"
#include "forms/qt/display_check.h"
#include "forms/qt/event_loop.h"
#include "forms/qt/form_window.h"
#include "forms/qt/pictures.h"
#include "forms/qt/qt_message_box.h"
#include "platform_start.h"
#include "record_file.h"
#include "replay/live_play.h"
#include "watch_window.h"
#include "window/lapkor_design.h"
#include "window/lapkor_pictures.h"

namespace app {

namespace {

void reportRecordingStopped(std::string_view problem) {
    std::cerr << "lapkor: " << problem << "; the play goes on, recorded up to here\n";
}

// The play in its window, or the recording `watched` watched there, until the window is closed.
int play(const CommandLine& line, std::optional<replay::Recording> watched,
         const forms::Clock& clock, const BeforeShow& beforeShow) {
    try {
        // Opened before anything is shown, so that a path it cannot create opens no window.
        const auto recordFile = line.record ? std::make_unique<RecordFile>(*line.record) : nullptr;
        const forms::qt::Pictures pictures =
            forms::qt::loadPictures(window::kLapkor, window::kPictureDirectory);
        QApplication::setWindowIcon(pictures.icon);
        if (watched) {
            return watchInWindow(std::move(*watched), clock, pictures);
        }

        forms::qt::QtMessageBox messageBox;
        forms::ClockSeededRandom random;
        replay::LivePlay play(messageBox, random, clock, recordFile.get(), reportRecordingStopped);

        // Load runs before the window is first seen; its message box is the first thing shown.
        play.form().load();
        if (beforeShow) {
            beforeShow(play.form(), play.rules());
        }
        forms::qt::FormWindow lapkor(
            forms::drawing::ShownForm::play(play.form(), logic::Lapkor::kCommandKeys), clock,
            pictures);
        lapkor.show();
        return forms::qt::runEventLoop();
    } catch (const std::exception& error) {
        std::cerr << "lapkor: " << error.what() << '\n';
        return 1;
    }
}

}  // namespace

int runLapkor(int argc, char* argv[], const forms::Clock& clock, const BeforeShow& beforeShow) {
    QStringList arguments;
    // Each byte as the character of that number, so that a file name that is not UTF-8 comes
    // back from the command line as the very bytes given.
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLatin1(argv[i]);
    }
    const CommandLine line = readCommandLine(arguments);
    if (line.exitCode) {
        std::cout << line.output << std::flush;
        std::cerr << line.errors;
        return *line.exitCode;
    }
    // A bad recording is refused before a display is looked for, so no window ever opens.
    std::optional<replay::Recording> watched;
    if (line.watch) {
        auto read = readRecordingFile(*line.watch, [](const std::string& note) {
            std::cerr << "lapkor: " << note << std::endl;
        });
        if (const auto* problem = std::get_if<std::string>(&read)) {
            std::cerr << "lapkor: " << *problem << '\n';
            return 2;
        }
        watched = std::get<replay::Recording>(std::move(read));
    }
    const auto platform = forms::qt::choosePlatform(
        line.platform, line.display, forms::qt::machineProbes(line.platformPluginPath));
    if (const auto* missing = std::get_if<forms::qt::MissingDisplay>(&platform)) {
        std::cerr << "lapkor: " << missing->what << '\n';
        return 1;
    }
    // Qt takes the last -platform it is given: the one found to work, so that it does not try
    // the others first and complain about them.
    std::string chosen = std::get<std::string>(platform);
    std::vector<char*> qtArguments(argv, argv + argc);
    char platformOption[] = "-platform";
    qtArguments.insert(qtArguments.end(), {platformOption, chosen.data(), nullptr});
    int qtArgumentCount = argc + 2;
    std::optional<QApplication> application;
    {
        const PlatformStart start;
        application.emplace(qtArgumentCount, qtArguments.data());
    }
    // Ties the window to its desktop entry where the window system asks for it (Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral(LAPKOR_APP_ID));
    const int status = play(line, std::move(watched), clock, beforeShow);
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
