// Replays a play from a script, one command a line (see the README for the commands): the
// way to reproduce any play exactly, and the way the scenario tests drive whole plays.
#pragma once

#include <iosfwd>
#include <string_view>

#include "forms/script/script_line.h"
#include "headless_play.h"

namespace headless {

using forms::ScriptError;

// Carries out one line on the play; a dump goes to `out`. Throws ScriptError.
void runLine(HeadlessPlay& play, std::string_view line, std::ostream& out);

// Carries out a whole script on `play`. Returns the exit status: 0 at its end, or 2 after
// writing "line N: what is wrong" to `err` at the first bad line.
int runScript(HeadlessPlay& play, std::istream& in, std::ostream& out, std::ostream& err);

// The same on a play of its own, from the start.
int runScript(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace headless
