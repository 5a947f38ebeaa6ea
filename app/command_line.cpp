/*
 * Turns the program's argument list into a CommandLine: either an exit code with the text to
 * print, or the settings for a game. One parser is taught the game's options and Qt's, then the
 * parse result goes through a row of checks, and the first that applies fills in the exit code and
 * returns. Values are copied out only after the checks have passed. Nothing is printed and the
 * program is not ended here; that is left to the caller.
 */
#include "command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <array>

#include "forms/quoted.h"

namespace app {
namespace {

// Begins the error lines and the version text and fills the help text's placeholder, so these read
// the same whatever path the program was started by.
constexpr const char* kName = "lapkor";

// The options QGuiApplication, QApplication and Qt's X11 platform take for themselves.
// QApplication reads them from argv later; here they only have to be known.
constexpr std::array kQtOptionsWithValue = {"platform",
                                            "platformpluginpath",
                                            "platformtheme",
                                            "plugin",
                                            "qwindowgeometry",
                                            "geometry",
                                            "qwindowicon",
                                            "icon",
                                            "qwindowtitle",
                                            "title",
                                            "session",
                                            "display",
                                            "name",
                                            "visual",
                                            "style",
                                            "stylesheet",
                                            "qmljsdebugger"};
// These take no value. Were "sync" in the list above, "-sync --day" would swallow --day as its
// value.
constexpr std::array kQtFlags = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// Works on its own copy, so a call can build the option in place. The flag affects only the help
// text; the option is parsed as usual.
QCommandLineOption hidden(QCommandLineOption option) {
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    return option;
}

// Keeps "not given" apart from "given but empty": without --record the result is nullopt, with
// "--record=" it is an empty string. When an option is repeated, the last value counts.
std::optional<std::string> valueOf(const QCommandLineParser& parser, const QString& name) {
    if (!parser.isSet(name)) {
        return std::nullopt;
    }
    // Each character stands for one byte, so Latin-1 gives the bytes back unchanged. The bytes C4
    // 8D arrive as two characters and leave as C4 8D; toStdString() alone would encode them as
    // UTF-8, C3 84 C2 8D, which names another file.
    return parser.value(name).toLatin1().toStdString();
}

// An argument in an error line, as safe for a terminal as the replay's words.
std::string quoted(const QString& argument) {
    return forms::quotedWord(argument.toLatin1().toStdString());
}

}  // namespace

CommandLine readCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's options are written with one dash: -platform offscreen, -style=fusion.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Catch the falling drops: 4 and 6 move the catcher, p pauses, o resumes.\n"
        "Qt's own options, such as -platform, -display and -style, work as in every Qt "
        "program."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    // The last argument, the value's name, makes the parser expect a value; --overwrite and --day
    // have none and are plain flags.
    const QCommandLineOption record(
        QStringLiteral("record"),
        QStringLiteral(
            "Write the play to <file> as it goes, a script that lapkor-replay plays "
            "back to the same scene. An existing file is refused, and so is one that another "
            "running game records."),
        QStringLiteral("file"));
    const QCommandLineOption overwrite(
        QStringLiteral("overwrite"),
        QStringLiteral("With --record: replace <file> if it exists, unless another running "
                       "game records it."));
    const QCommandLineOption watch(
        QStringLiteral("watch"),
        QStringLiteral("Watch the play recorded in <file> in the game's window, at the pace it was "
                       "played: Space pauses, + and - change the speed, Escape ends. <file> may "
                       "be a link shared from the game's page instead: an argument that starts "
                       "with http://, https:// or #, or with a host and path before its #, is "
                       "a link (name a file so named ./#...). A file may hold a link; - is "
                       "standard input."),
        QStringLiteral("file"));
    const QCommandLineOption challenge(
        QStringLiteral("challenge"),
        QStringLiteral("Race the play recorded in <file> on the same drops: they fall in the same "
                       "columns at the same seconds, and the other play's catcher is shown as a "
                       "faint outline (d hides and shows it). <file> may be a link, as for "
                       "--watch, or - for standard input. The play is recorded as any play."),
        QStringLiteral("file"));
    const QCommandLineOption day(
        QStringLiteral("day"),
        QStringLiteral("Play the challenge of the day (\"Výzva dne\"): the drops everyone gets "
                       "today (in UTC), here, on the game's page and in lapkor-replay --day."));
    // The help text lists the options in this order. addOption() refuses a name already taken and
    // its result is not looked at, so a new option must not share a name with Qt's lists.
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(record);
    parser.addOption(overwrite);
    parser.addOption(watch);
    parser.addOption(challenge);
    parser.addOption(day);
    for (const char* name : kQtOptionsWithValue) {
        // The value's name must not be empty: without it, "offscreen" in "-platform offscreen"
        // would be left over and refused as an unexpected argument.
        parser.addOption(hidden({QString::fromLatin1(name), QString(), QStringLiteral("value")}));
    }
    for (const char* name : kQtFlags) {
        parser.addOption(hidden({QString::fromLatin1(name), QString()}));
    }

    CommandLine line;
    // parse() only reports failure, where process() would print and exit by itself.
    if (!parser.parse(arguments)) {
        line.exitCode = 2;
        // Qt's text echoes an unknown option raw; the other errors name only known options.
        const std::string problem =
            parser.unknownOptionNames().isEmpty()
                ? parser.errorText().toStdString()
                : "Unknown option " + quoted(parser.unknownOptionNames().constFirst()) + ".";
        line.errors = std::string(kName) + ": " + problem + " Try '" + kName + " --help'.\n";
        return line;
    }
    // The game takes no bare arguments, so a file name without its option, as in "lapkor
    // play.txt", ends here.
    if (!parser.positionalArguments().isEmpty()) {
        line.exitCode = 2;
        line.errors = std::string(kName) + ": unexpected argument " +
                      quoted(parser.positionalArguments().constFirst()) + ". Try '" + kName +
                      " --help'.\n";
        return line;
    }
    // Stands before the checks of option pairs, so "--help --watch a --record b" still shows the
    // help. A mistyped option has already won over it.
    if (parser.isSet(help)) {
        line.exitCode = 0;
        // Without a QCoreApplication, which must not be made before the window's QApplication,
        // the parser names the program with a placeholder.
        line.output = parser.helpText()
                          .replace(QStringLiteral("<executable_name>"), QString::fromLatin1(kName))
                          .toStdString() +
                      "\nReport bugs to " LAPKOR_BUG_ADDRESS ".\n";
        return line;
    }
    if (parser.isSet(version)) {
        line.exitCode = 0;
        // LAPKOR_COPYRIGHT is joined to its neighbours by the compiler, so it must be a string
        // literal, as must LAPKOR_BUG_ADDRESS above.
        line.output = std::string(kName) + ' ' + LAPKOR_VERSION +
                      "\nCopyright (c) " LAPKOR_COPYRIGHT
                      "\nUnder the MIT License, without any warranty: the licence comes with the "
                      "game, as its file copyright.\n";
        return line;
    }
    // With several conflicts only the first is reported: "--watch a --record b --day" names
    // --watch and --record.
    if (parser.isSet(record) && parser.isSet(watch)) {
        line.exitCode = 2;
        line.errors = std::string(kName) + ": --watch and --record cannot go together. Try '" +
                      kName + " --help'.\n";
        return line;
    }
    if (parser.isSet(watch) && parser.isSet(challenge)) {
        line.exitCode = 2;
        line.errors = std::string(kName) + ": --watch and --challenge cannot go together. Try '" +
                      kName + " --help'.\n";
        return line;
    }
    // Past this check at most one of --watch, --challenge and --day is set. --record may still go
    // with either of the last two.
    if (parser.isSet(day) && (parser.isSet(watch) || parser.isSet(challenge))) {
        line.exitCode = 2;
        line.errors = std::string(kName) +
                      ": --day goes with neither --watch nor --challenge, whose plays hold their "
                      "own drops. Try '" +
                      kName + " --help'.\n";
        return line;
    }
    // From here on, overwrite being true means that record holds a value.
    if (parser.isSet(overwrite) && !parser.isSet(record)) {
        line.exitCode = 2;
        line.errors = std::string(kName) + ": --overwrite goes only with --record. Try '" + kName +
                      " --help'.\n";
        return line;
    }
    // valueOf() looks options up by name, so these strings must match the names declared above.
    line.record = valueOf(parser, QStringLiteral("record"));
    line.overwrite = parser.isSet(overwrite);
    line.watch = valueOf(parser, QStringLiteral("watch"));
    line.challenge = valueOf(parser, QStringLiteral("challenge"));
    line.day = parser.isSet(day);
    // The difference between absent and empty matters here: choosePlatform() turns to
    // QT_QPA_PLATFORM when the platform is nullopt, but takes an empty string as a list that names
    // no platform.
    line.platform = valueOf(parser, QStringLiteral("platform"));
    line.display = valueOf(parser, QStringLiteral("display"));
    line.platformPluginPath = valueOf(parser, QStringLiteral("platformpluginpath"));
    return line;
}

}  // namespace app
