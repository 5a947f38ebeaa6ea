/*
 * Turns the arguments into one play run without a window: they are parsed and checked against each
 * other before any input is read, then the link or script is fetched and handed to `play`. A link
 * ends up as a script too, its decoded text going down the same path as a file's. A refusal writes
 * its line on `err` where it is found and travels up as status 2, as the int of a variant or as an
 * empty optional, so whoever receives one returns at once and writes nothing more.
 */
#include "replay_tool/replay_program.h"

#include <cerrno>
#include <cstring>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <variant>

#include "files/descriptor_buffer.h"
#include "files/file_start.h"
#include "files/input_file.h"
#include "forms/day_random.h"
#include "forms/quoted.h"
#include "replay/challenge_random.h"
#include "replay/play_link.h"
#include "replay/recording.h"
#include "replay/shared_link.h"
#include "replay_tool/script_run.h"
#include "window/lapkor_design.h"

namespace replay_tool {

namespace {

constexpr std::string_view kName = "lapkor-replay";

constexpr std::string_view kHelp =
    "Usage: lapkor-replay [SCRIPT]\n"
    "  or:  lapkor-replay --link LINK|FILE|-\n"
    "  or:  lapkor-replay --day YYYY-MM-DD [SCRIPT]\n"
    "  or:  lapkor-replay --challenge LINK|FILE|- [SCRIPT]\n"
    "Plays a script of the game's events without a display, one command a line, and writes\n"
    "the scene as JSON wherever the script says dump. Reads SCRIPT, or standard input when\n"
    "SCRIPT is missing or -.\n"
    "\n"
    "Options:\n"
    "  --link LINK    Play the play in LINK, shared from the game's page (the whole link or\n"
    "                 its fragment, #L1...), and dump the scene at its end. Any other\n"
    "                 argument is a file that holds the link; - is standard input.\n"
    "  --day DATE     Draw the numbers the script does not give from the challenge of that\n"
    "                 day (UTC), as the game's \"Výzva dne\" does, until a seed command.\n"
    "  --challenge LINK  Draw the numbers the script does not give from the draws of the\n"
    "                 play in LINK first, as a race against it does, until a seed command.\n"
    "                 LINK is read as --link reads it.\n"
    "  -h, --help     Show this help and exit.\n"
    "  -v, --version  Show the version and exit.\n";

// Hands back the exit status so that a caller can refuse and return in one statement; where the
// caller returns a variant, the int becomes its status alternative.
int refuse(std::ostream& err, const std::string& what) {
    err << kName << ": " << what << '\n';
    return 2;
}

// The error a stream's buffer kept, where it keeps one; 0 if none.
int errorOf(const std::ios& stream) {
    // A stream on another kind of buffer, such as the string stream `playLink` makes, gives null
    // here and so counts as having no error.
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
    // Buffered output may fail only at this flush, and a stream that failed earlier fails here
    // again, so one test covers every write before it.
    if (!out.flush()) {
        return refuse(err, "cannot write standard output: " + reason(out));
    }
    return 0;
}

// Plays the script in `in`, named `name` in messages, and says which stream failed, if one did.
// Numbers it does not give come from the challenge of `day`, or first from `raced`'s draws,
// where one is given.
int play(std::istream& in, const std::string& name, std::ostream& out, std::ostream& err,
         std::optional<std::int64_t> day = std::nullopt, const replay::Recording* raced = nullptr) {
    // A day wins over `raced` if both are given. Each source is built inside an optional of this
    // frame, so it stays in place until the script has run.
    replay::ScriptedPlay scripted;
    std::optional<forms::DayRandom> dayRandom;
    // After the shared draws, the numbers a script gets without a seed.
    replay::ScriptedRandom unseeded;
    std::optional<replay::ChallengeRandom> challenge;
    if (day) {
        scripted.random.drawFrom(dayRandom.emplace(*day));
    } else if (raced != nullptr) {
        scripted.random.drawFrom(challenge.emplace(raced->draws, unseeded));
    }
    const int status = runScript(scripted, in, out, err);
    // Status 2 means the bad line is already reported, and the short circuit keeps `written` from
    // adding a second message. Status 1 does not say which stream failed, so the output is tried
    // first.
    if (status == 2 || written(out, err) != 0) {
        return 2;
    }
    // With the output found good, a status of 1 can only mean the input. The buffer's error is
    // looked at after a 0 as well, since a failed read could otherwise pass for the script's end.
    if (status != 0 || errorOf(in) != 0) {
        return refuse(err, "cannot read " + name + ": " + reason(in));
    }
    return 0;
}

// The play a link holds, or why there is none, said on `err`.
std::optional<replay::SharedPlay> playOfLink(std::string_view link, std::ostream& err) {
    auto read = replay::readSharedLink(window::kLapkor, link);
    if (const auto* error = std::get_if<replay::LinkError>(&read)) {
        refuse(err, "link: " + error->problem);
        return std::nullopt;
    }
    if (const auto* wrong = std::get_if<replay::RecordingError>(&read)) {
        refuse(err, "link: " + wrong->message());
        return std::nullopt;
    }
    return std::get<replay::SharedPlay>(std::move(read));
}

// Plays the recording a link holds, read as a watching reads it, to a dump of its end. A link
// of a day's play is played as any, once its drops are found to be the day's.
int playLink(std::string_view link, std::ostream& out, std::ostream& err) {
    // The day is split off first but checked last, because the check needs the recording that is
    // read in between.
    const auto [played, day] = replay::splitDay(link);
    auto decoded = replay::decodeLink(window::kLapkor, played);
    if (const auto* error = std::get_if<replay::LinkError>(&decoded)) {
        return refuse(err, "link: " + error->problem);
    }
    // A reference into `decoded`, so the line appended below changes the decoded text in place and
    // it can then be moved out without a copy.
    std::string& text = std::get<std::string>(decoded);
    const auto read = replay::readRecording(window::kLapkor, text);
    if (const auto* wrong = std::get_if<replay::RecordingError>(&read)) {
        return refuse(err, "link: " + wrong->message());
    }
    if (const auto wrong = replay::wrongDay(std::get<replay::Recording>(read), day)) {
        return refuse(err, "link: " + wrong->problem);
    }
    // The recording read above serves only for the checks; this text is what gets played. It has
    // to end in a newline already, or the command would run into its last line.
    text += "dump\n";
    std::istringstream in(std::move(text));
    return play(in, "the link", out, err);
}

// The link that `held` holds, named `name` in messages, or the status of its refusal.
std::variant<std::string, int> linkHeldIn(std::istream& held, const std::string& name,
                                          std::ostream& err) {
    // One byte past the limit tells a full-length link from a longer file: were the limit 100, a
    // file of 100 bytes would pass and one of 101 would be refused.
    files::FileStart start = files::readFileStart(held, replay::kLongestLinkFile + 1);
    // Tested before the length, so that a failed read is not reported as a file that is too long.
    if (errorOf(held) != 0) {
        return refuse(err, "cannot read " + name + ": " + reason(held));
    }
    if (!start.ended || start.read.size() > replay::kLongestLinkFile) {
        return refuse(err, "link: " + name + " holds more than a link");
    }
    return std::move(start.read);
}

// The link `source` gives: itself, or what the file it names holds ("-": `in`), or the status
// of its refusal.
std::variant<std::string, int> linkIn(std::string_view source, std::istream& in,
                                      std::ostream& err) {
    // An empty source is passed on as a link, for the link's reader to judge, rather than opened
    // as a file with no name.
    if (replay::isLink(source) || source.empty()) {
        return std::string(source);
    }
    if (source == "-") {
        return linkHeldIn(in, "standard input", err);
    }
    // Closed on return, which is fine because `linkHeldIn` gives back a string of its own.
    files::InputFile file(source);
    if (!file.opened()) {
        return refuse(err, file.problem());
    }
    return linkHeldIn(file.stream(), file.shownName(), err);
}

}  // namespace

int runReplayProgram(const std::vector<std::string_view>& arguments, std::istream& in,
                     std::ostream& out, std::ostream& err) {
    // Views into the caller's strings, which must outlive the call. The optionals tell a missing
    // argument from an empty one: `--link=` sets an empty link.
    std::optional<std::string_view> script;
    std::optional<std::string_view> link;
    std::optional<std::int64_t> day;
    std::optional<std::string_view> challenge;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Only the first `--` is swallowed; after it every argument is a script's name, even
        // `--help` or another `--`.
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == "--link" || argument.starts_with("--link="))) {
            if (link) {
                return refuse(err, "one link at a time");
            }
            if (argument == "--link" && i + 1 == arguments.size()) {
                return refuse(err, "--link needs a link. Try '" + std::string(kName) + " --help'.");
            }
            // The seven characters skipped are `--link=`, so `--link=#L1` gives `#L1`. In the
            // other form the next argument is taken whatever it looks like, even an option.
            link = argument == "--link" ? arguments[++i] : argument.substr(7);
        } else if (!optionsEnded && argument == "--challenge") {
            if (i + 1 == arguments.size()) {
                return refuse(err,
                              "--challenge needs a link. Try '" + std::string(kName) + " --help'.");
            }
            // A later --challenge replaces an earlier one, as a later --day does, whereas a second
            // --link is refused.
            challenge = arguments[++i];
        } else if (!optionsEnded && argument == "--day") {
            if (i + 1 == arguments.size()) {
                return refuse(err, "--day needs a date. Try '" + std::string(kName) + " --help'.");
            }
            day = forms::dayOfDate(arguments[++i]);
            if (!day) {
                return refuse(err, "--day needs a date as YYYY-MM-DD, not " +
                                       forms::quotedWord(arguments[i]));
            }
        } else if (!optionsEnded && (argument == "-h" || argument == "--help")) {
            // Acted on as soon as it is met: a mistake before it is still refused, one after it is
            // not seen.
            out << kHelp;
            return written(out, err);
        } else if (!optionsEnded && (argument == "-v" || argument == "--version")) {
            out << kName << ' ' << LAPKOR_VERSION << '\n';
            // A lone `-` is too short for this test and falls through to be the script, meaning
            // standard input.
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
    // Has to come before a raced play's own day is stored in `day`, or that day would look like a
    // --day given beside --challenge.
    if ((link && (day || challenge)) || (day && challenge)) {
        return refuse(err, "--link, --day and --challenge each give the draws: one at a time");
    }
    // Both would be read from the same stream. `--challenge -` alone is refused, since a missing
    // script also means standard input; `--challenge - play.txt` is accepted.
    if (challenge && *challenge == "-" && (!script || *script == "-")) {
        return refuse(err, "the challenge's link or the script on standard input, not both");
    }
    // Declared out here because `racedPlay` points into it until `play` returns.
    std::optional<replay::SharedPlay> raced;
    if (challenge) {
        const auto held = linkIn(*challenge, in, err);
        if (const auto* status = std::get_if<int>(&held)) {
            return *status;
        }
        if (!(raced = playOfLink(std::get<std::string>(held), err))) {
            return 2;
        }
        // As the game races a day's play (replay::PlayDraws): on that day's draws, whose first
        // are the ones the play drew.
        day = raced->day;
    }
    // At most one source reaches `play`: a raced play with a day has set `day` and leaves this
    // null, and one without a day leaves `day` empty and sets this.
    const replay::Recording* racedPlay = raced && !raced->day ? &raced->recording : nullptr;
    if (link) {
        const auto held = linkIn(*link, in, err);
        if (const auto* status = std::get_if<int>(&held)) {
            return *status;
        }
        return playLink(std::get<std::string>(held), out, err);
    }
    if (!script || *script == "-") {
        return play(in, "standard input", out, err, day, racedPlay);
    }

    // Kept in this frame because `play` reads from its stream to the end.
    files::InputFile file(*script);
    if (!file.opened()) {
        return refuse(err, file.problem());
    }
    return play(file.stream(), file.shownName(), out, err, day, racedPlay);
}

}  // namespace replay_tool
