// The command line of the game: its own options (--help, --version, --record FILE,
// --overwrite, --watch FILE, --challenge FILE, --day), and Qt's (-platform, -display, -style, ...)
// let through for QApplication. Read before any display is opened, so that --help works on a
// terminal without one and a mistyped option opens no window.
#pragma once

#include <QStringList>
#include <optional>
#include <string>

namespace app {

struct CommandLine {
    // Set when the program has nothing to play: it prints `output` on standard output and
    // `errors` on standard error and ends with `exitCode`.
    std::optional<int> exitCode;
    std::string output;
    std::string errors;
    // --record FILE: where the play is written as it goes.
    std::optional<std::string> record;
    // --overwrite: an existing file of --record is replaced rather than refused.
    bool overwrite = false;
    // --watch FILE: the recorded play to watch instead of playing.
    std::optional<std::string> watch;
    // --challenge FILE: the shared play (a file, a link, or "-" for standard input) whose drops
    // this play races.
    std::optional<std::string> challenge;
    // --day: the challenge of the day, today's drops in UTC, the same for everyone.
    bool day = false;
    // Qt's own options that decide where the window opens, as given.
    std::optional<std::string> platform;
    std::optional<std::string> display;
    std::optional<std::string> platformPluginPath;
};

// `arguments` starts with the program's name, as QCoreApplication::arguments() does; each
// argument holds its bytes as Latin-1 characters, and the values come back as those bytes.
CommandLine readCommandLine(const QStringList& arguments);

}  // namespace app
