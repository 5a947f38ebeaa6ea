/*
 * Runs a script by taking one line at a time from the reader and turning each command into a call
 * on the play. Bad lines and exceeded limits both become a ScriptError, caught in one place that
 * adds the line number and stops the run. Commands before the bad line have taken effect by then,
 * and their dumps stay written.
 */
#include "replay_tool/script_run.h"

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <variant>

#include "replay/script_reader.h"
#include "replay_tool/dump.h"

namespace replay_tool {

namespace {

// Carries out a command read from the script.
struct Play {
    replay::ScriptedPlay& play;
    std::ostream& out;

    // std::visit needs a call for each kind of command, so a blank line has one too, which does
    // nothing.
    void operator()(replay::script::Blank) const {}
    void operator()(replay::script::Load) const { play.form.load(); }
    void operator()(replay::script::Tick tick) const { play.form.raiseTimer(tick.timer); }
    void operator()(replay::script::Key key) const { play.form.keyPress(key.code); }
    void operator()(replay::script::Draw draw) const {
        // Tested before queueing: with 99,999 waiting one more is taken, with 100,000 it is
        // refused. Draws already used no longer count if they have left the queue.
        if (play.random.queued() >= kMostQueuedDraws) {
            throw ScriptError("more than " + std::to_string(kMostQueuedDraws) +
                              " random numbers waiting to be drawn");
        }
        play.random.queue(draw.value);
    }
    void operator()(replay::script::Seed seed) const { play.random.seed(seed.seed); }
    void operator()(replay::script::Advance advance) const { play.advance(advance.by); }
    void operator()(replay::script::Dump) const { out << dump(play) << '\n'; }
};

void runCommand(replay::ScriptedPlay& play, const replay::ScriptLine& line, std::ostream& out) {
    // The reader hands over a bad line as a value; throwing it here sends it the same way as a
    // broken limit.
    if (const auto* error = std::get_if<ScriptError>(&line)) {
        throw *error;
    }
    std::visit(Play{play, out}, std::get<replay::ScriptCommand>(line));
    // A handler shows at most a box or two, so the count stays within a few of the bound.
    if (play.messageBox.shown().size() > kMostMessageBoxes) {
        throw ScriptError("more than " + std::to_string(kMostMessageBoxes) +
                          " message boxes shown");
    }
}

}  // namespace

int runScript(replay::ScriptedPlay& play, std::istream& in, std::ostream& out, std::ostream& err) {
    replay::ScriptReader script(play.scene.design(), in);
    // A dump that cannot be written ends the replay at once: nothing after it would be seen.
    while (out) {
        // No line means the input has given its last, by a normal end or a failed read; the return
        // after the loop tells the two apart.
        const std::optional<replay::ScriptLine> line = script.next();
        if (!line) {
            break;
        }
        try {
            runCommand(play, *line, out);
        } catch (const ScriptError& error) {
            // Sends out the dumps made so far before the error is written. The status is 2 even if
            // this flush fails.
            out.flush();
            err << "line " << script.lineNumber() << ": " << error.what() << '\n';
            return 2;
        }
    }
    out.flush();
    // Only bad() counts for the input, because reaching its end normally may set the eof and fail
    // bits as well.
    return !out || in.bad() ? 1 : 0;
}

int runScript(std::istream& in, std::ostream& out, std::ostream& err) {
    replay::ScriptedPlay play;
    return runScript(play, in, out, err);
}

}  // namespace replay_tool
