// One line of a replay script read into the command it names, without carrying anything out:
// the replay tool, a watching window and the page all read scripts, and each plays the
// commands on its own play. Errors are values, not exceptions, so that a build without
// exceptions reads scripts too.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "forms/design.h"
#include "forms/timers.h"

namespace replay {

namespace script {

// An empty line, or a comment (its first word starts with "#").
struct Blank {};
struct Load {};
// "timer1" (see timerCommand).
struct Tick {
    forms::TimerId timer;
};
struct Key {
    std::int16_t code;
};
// "random 0.5": a draw queued for the next handler that asks for one.
struct Draw {
    double value;
};
struct Seed {
    std::uint64_t seed;
};
struct Advance {
    forms::Millis by;
};
struct Dump {};

}  // namespace script

using ScriptCommand = std::variant<script::Blank, script::Load, script::Tick, script::Key,
                                   script::Draw, script::Seed, script::Advance, script::Dump>;

// What is wrong with one line of a script, as one line of text that is safe on a terminal.
class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The command on a line, or what is wrong with it.
using ScriptLine = std::variant<ScriptCommand, ScriptError>;

// The command that raises `timer`: its element's name in lower case, "timer1" for Timer1.
std::string timerCommand(const forms::FormDesign& design, forms::TimerId timer);

// Reads one line (without its newline) of a script for the form of `design`.
ScriptLine readScriptLine(const forms::FormDesign& design, std::string_view line);

}  // namespace replay
