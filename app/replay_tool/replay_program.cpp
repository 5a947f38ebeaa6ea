#include "replay_tool/replay_program.h"

#include <cerrno>
#include <cstring>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "files/descriptor_buffer.h"
#include "files/file_start.h"
#include "files/input_file.h"
#include "forms/quoted.h"
#include "replay/play_link.h"
#include "replay/recording.h"
#include "replay_tool/script_run.h"
#include "window/lapkor_design.h"

namespace replay_tool {

namespace {

constexpr std::string_view kName = "lapkor-replay";

constexpr std::string_view kHelp =
    "Usage: lapkor-replay [SCRIPT]\n"
    "  or:  lapkor-replay --link LINK|FILE|-\n"
    "Plays a script of the game's events without a display, one command a line, and writes\n"
    "the scene as JSON wherever the script says dump. Reads SCRIPT, or standard input when\n"
    "SCRIPT is missing or -.\n"
    "\n"
    "Options:\n"
    "  --link LINK    Play the play in LINK, shared from the game's page (the whole link or\n"
    "                 its fragment, #L1...), and dump the scene at its end. Any other\n"
    "                 argument is a file that holds the link; - is standard input.\n"
    "  -h, --help     Show this help and exit.\n"
    "  -v, --version  Show the version and exit.\n";

int refuse(std::ostream& err, const std::string& what) {
    err << kName << ": " << what << '\n';
    return 2;
}

// The error a stream's buffer kept, where it keeps one; 0 if none.
int errorOf(const std::ios& stream) {
    const auto* buffer = dynamic_cast<const files::DescriptorBuffer*>(stream.rdbuf());
    return buffer != nullptr ? buffer->error() : 0;
}

// Why a stream failed, where its buffer knows.
std::string reason(const std::ios& stream) {
    const int error = errorOf(stream);
    return error != 0 ? std::strerror(error) : "input/output error";
}

// 0 once all that went to `out` is written; otherwise 2, and why not.
int written(std::ostream& out, std::ostream& err) {
    if (!out.flush()) {
        return refuse(err, "cannot write standard output: " + reason(out));
    }
    return 0;
}

// Plays the script in `in`, named `name` in messages, and says which stream failed, if one did.
int play(std::istream& in, const std::string& name, std::ostream& out, std::ostream& err) {
    const int status = runScript(in, out, err);
    if (status == 2 || written(out, err) != 0) {
        return 2;
    }
    if (status != 0 || errorOf(in) != 0) {
        return refuse(err, "cannot read " + name + ": " + reason(in));
    }
    return 0;
}

// Plays the recording a link holds, read as a watching reads it, to a dump of its end.
int playLink(std::string_view link, std::ostream& out, std::ostream& err) {
    auto decoded = replay::decodeLink(window::kLapkor, link);
    if (const auto* error = std::get_if<replay::LinkError>(&decoded)) {
        return refuse(err, "link: " + error->problem);
    }
    std::string& text = std::get<std::string>(decoded);
    const auto read = replay::readRecording(window::kLapkor, text);
    if (const auto* wrong = std::get_if<replay::RecordingError>(&read)) {
        return refuse(err, "link: " + wrong->message());
    }
    text += "dump\n";
    std::istringstream in(std::move(text));
    return play(in, "the link", out, err);
}

// Plays the link that `in` holds, named `name` in messages.
int playLinkIn(std::istream& in, const std::string& name, std::ostream& out, std::ostream& err) {
    const files::FileStart start = files::readFileStart(in, replay::kLongestLinkFile + 1);
    if (errorOf(in) != 0) {
        return refuse(err, "cannot read " + name + ": " + reason(in));
    }
    if (!start.ended || start.read.size() > replay::kLongestLinkFile) {
        return refuse(err, "link: " + name + " holds more than a link");
    }
    return playLink(start.read, out, err);
}

}  // namespace

int runReplayProgram(const std::vector<std::string_view>& arguments, std::istream& in,
                     std::ostream& out, std::ostream& err) {
    std::optional<std::string_view> script;
    std::optional<std::string_view> link;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == "--link" || argument.starts_with("--link="))) {
            if (link) {
                return refuse(err, "one link at a time");
            }
            if (argument == "--link" && i + 1 == arguments.size()) {
                return refuse(err, "--link needs a link. Try '" + std::string(kName) + " --help'.");
            }
            link = argument == "--link" ? arguments[++i] : argument.substr(7);
        } else if (!optionsEnded && (argument == "-h" || argument == "--help")) {
            out << kHelp;
            return written(out, err);
        } else if (!optionsEnded && (argument == "-v" || argument == "--version")) {
            out << kName << ' ' << LAPKOR_VERSION << '\n';
            return written(out, err);
        } else if (!optionsEnded && argument.size() > 1 && argument.front() == '-') {
            return refuse(err, "unknown option " + forms::quotedWord(argument) + ". Try '" +
                                   std::string(kName) + " --help'.");
        } else if (script) {
            return refuse(err, "one script at a time, not also " + forms::quotedWord(argument));
        } else {
            script = argument;
        }
    }
    if (link && script) {
        return refuse(err, "a link or a script, not both");
    }
    if (link && (replay::isLink(*link) || link->empty())) {
        return playLink(*link, out, err);
    }
    if (link && *link == "-") {
        return playLinkIn(in, "standard input", out, err);
    }
    if (link) {
        files::InputFile file(*link);
        if (!file.opened()) {
            return refuse(err, file.problem());
        }
        return playLinkIn(file.stream(), file.shownName(), out, err);
    }
    if (!script || *script == "-") {
        return play(in, "standard input", out, err);
    }

    files::InputFile file(*script);
    if (!file.opened()) {
        return refuse(err, file.problem());
    }
    return play(file.stream(), file.shownName(), out, err);
}

}  // namespace replay_tool
