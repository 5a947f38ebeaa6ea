#include "replay.h"

#include <istream>
#include <ostream>
#include <string>
#include <utility>
#include <variant>

#include "dump.h"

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
    void operator()(forms::script::Draw draw) const { play.random.queue(draw.value); }
    void operator()(forms::script::Seed seed) const { play.random.seed(seed.seed); }
    void operator()(forms::script::Advance advance) const { play.advance(advance.by); }
    void operator()(forms::script::Dump) const { out << dump(play) << '\n'; }
};

}  // namespace

void runLine(HeadlessPlay& play, std::string_view line, std::ostream& out) {
    forms::ScriptLine read = forms::readScriptLine(play.scene.design(), line);
    if (auto* error = std::get_if<ScriptError>(&read)) {
        throw std::move(*error);
    }
    std::visit(Play{play, out}, std::get<forms::ScriptCommand>(read));
}

int runScript(HeadlessPlay& play, std::istream& in, std::ostream& out, std::ostream& err) {
    std::string line;
    for (long number = 1; std::getline(in, line); ++number) {
        try {
            runLine(play, line, out);
        } catch (const ScriptError& error) {
            out.flush();
            err << "line " << number << ": " << error.what() << '\n';
            return 2;
        }
    }
    out.flush();
    return 0;
}

int runScript(std::istream& in, std::ostream& out, std::ostream& err) {
    HeadlessPlay play;
    return runScript(play, in, out, err);
}

}  // namespace headless
