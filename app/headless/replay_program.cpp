/*
 * Goes through the arguments once, then picks the stream to play from and passes on the status of
 * runScript. Help and version are answered as soon as the loop meets them, so a bad argument after
 * them goes unnoticed while one before them is refused first. Refusals write one line to err and
 * give 2.
 */
#include "replay_program.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "forms/script/quoted.h"
#include "replay.h"

namespace headless {

namespace {

constexpr std::string_view kName = "lapkor-replay";

constexpr std::string_view kHelp =
    "Usage: lapkor-replay [SCRIPT]\n"
    "Plays a script of the game's events without a display, one command a line, and writes\n"
    "the scene as JSON wherever the script says dump. Reads SCRIPT, or standard input when\n"
    "SCRIPT is missing or -.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Show this help and exit.\n"
    "  -v, --version  Show the version and exit.\n";

int refuse(std::ostream& err, const std::string& what) {
    err << kName << ": " << what << '\n';
    return 2;
}

}  // namespace

int runReplayProgram(const std::vector<std::string_view>& arguments, std::istream& in,
                     std::ostream& out, std::ostream& err) {
    std::optional<std::string_view> script;
    bool optionsEnded = false;
    for (const std::string_view argument : arguments) {
        // The first -- is dropped and makes all that follows a name: "-- -x" plays the file -x. A
        // second -- is itself taken as a name.
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == "-h" || argument == "--help")) {
            out << kHelp << std::flush;
            return 0;
        } else if (!optionsEnded && (argument == "-v" || argument == "--version")) {
            out << kName << ' ' << LAPKOR_VERSION << '\n' << std::flush;
            return 0;
        } else if (!optionsEnded && argument.size() > 1 && argument.front() == '-') {
            return refuse(err, "unknown option " + forms::quotedWord(argument) + ". Try '" +
                                   std::string(kName) + " --help'.");
        } else if (script) {
            return refuse(err, "one script at a time, not also " + forms::quotedWord(argument));
        } else {
            script = argument;
        }
    }
    // A lone - is too short for the unknown-option test, so it is stored as the script and means
    // standard input here, even after --. A file of that name can be given as ./-.
    if (!script || *script == "-") {
        return runScript(in, out, err);
    }

    const std::string path(*script);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return refuse(err, "cannot read " + forms::quotedWord(path, forms::kQuotedPathCharacters) + ": " +
                               std::strerror(errno));
    }
    // On Linux a folder can be opened for reading and fails only when read, so it is asked about
    // separately. With an error_code, a query that fails returns false instead of throwing, and
    // the file is then played as usual.
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        return refuse(err, "cannot read " + forms::quotedWord(path, forms::kQuotedPathCharacters) + ": " +
                               std::strerror(EISDIR));
    }
    const int status = runScript(file, out, err);
    if (status == 0 && file.bad()) {
        return refuse(err, "reading " + forms::quotedWord(path, forms::kQuotedPathCharacters) + " failed");
    }
    return status;
}

}  // namespace headless
