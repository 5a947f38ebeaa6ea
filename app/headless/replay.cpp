/*
 * Drives a HeadlessPlay from script text. Each line read is either a command or a ScriptError:
 * runCommand throws the error, or visits the command with Play, which acts on the form, the random
 * numbers, the clock or the output. runScript turns what is thrown into a numbered message and a
 * status, so the first bad line ends the run, while runLine lets the exception reach its caller.
 */
#include "replay.h"

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <variant>

#include "dump.h"
#include "forms/script/script_reader.h"

namespace headless {

namespace {

// Carries out a command read from the script.
struct Play {
    HeadlessPlay& play;
    std::ostream& out;

    void operator()(forms::script::Blank) const {}
    void operator()(forms::script::Load) const { play.form.load(); }
    void operator()(forms::script::Tick tick) const { play.form.raiseTimer(tick.timer); }
    void operator()(forms::script::Key key) const { play.form.keyPress(key.code); }
    void operator()(forms::script::Draw draw) const {
        // Checked before queueing, so the draw that would pass the bound is refused and the queue
        // stays as it was.
        if (play.random.queued() >= kMostQueuedDraws) {
            throw ScriptError("more than " + std::to_string(kMostQueuedDraws) +
                              " random numbers waiting to be drawn");
        }
        play.random.queue(draw.value);
    }
    void operator()(forms::script::Seed seed) const { play.random.seed(seed.seed); }
    void operator()(forms::script::Advance advance) const { play.advance(advance.by); }
    void operator()(forms::script::Dump) const { out << dump(play) << '\n'; }
};

void runCommand(HeadlessPlay& play, const forms::ScriptLine& line, std::ostream& out) {
    if (const auto* error = std::get_if<ScriptError>(&line)) {
        throw *error;
    }
    // The overload is picked by the command's type, so a new kind of command needs its own
    // operator() in Play before this compiles.
    std::visit(Play{play, out}, std::get<forms::ScriptCommand>(line));
    // A handler shows at most a box or two, so the count stays within a few of the bound.
    if (play.messageBox.shown().size() > kMostMessageBoxes) {
        throw ScriptError("more than " + std::to_string(kMostMessageBoxes) +
                          " message boxes shown");
    }
}

}  // namespace

void runLine(HeadlessPlay& play, std::string_view line, std::ostream& out) {
    runCommand(play, forms::readScriptLine(play.scene.design(), line), out);
}

int runScript(HeadlessPlay& play, std::istream& in, std::ostream& out, std::ostream& err) {
    forms::ScriptReader script(play.scene.design(), in);
    // A dump that cannot be written ends the replay at once: nothing after it would be seen.
    while (out) {
        const std::optional<forms::ScriptLine> line = script.next();
        if (!line) {
            break;
        }
        try {
            runCommand(play, *line, out);
        } catch (const ScriptError& error) {
            // Dumps made before the bad line come out ahead of its message when both streams go to
            // one terminal.
            out.flush();
            err << "line " << script.lineNumber() << ": " << error.what() << '\n';
            return 2;
        }
    }
    out.flush();
    // Reaching the end of the input does not set bad(), so a script that simply ends gives 0.
    return !out || in.bad() ? 1 : 0;
}

int runScript(std::istream& in, std::ostream& out, std::ostream& err) {
    HeadlessPlay play;
    return runScript(play, in, out, err);
}

}  // namespace headless
