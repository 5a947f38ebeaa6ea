// Replays a play from a script, one command a line (docs/manual.md lists the commands): the
// way to reproduce any play exactly, and the way the scenario tests drive whole plays.
#pragma once

#include <cstddef>
#include <iosfwd>

#include "replay/script_line.h"
#include "replay/scripted_play.h"

namespace replay_tool {

using replay::ScriptError;

// What a replay holds at the most, so that no script, however long, takes more memory than a
// short one: far beyond a real play, which shows a box or two and queues a few draws at a time.
inline constexpr std::size_t kMostMessageBoxes = 10'000;
inline constexpr std::size_t kMostQueuedDraws = 100'000;

// Carries out a whole script on `play`, line by line within the limits of ScriptReader and
// those above. Returns the exit status: 0 at its end; 2 after writing "line N: what is wrong"
// to `err` at the first bad line; or 1 when `out` failed or `in` could not be read, which the
// caller, knowing the streams, names.
int runScript(replay::ScriptedPlay& play, std::istream& in, std::ostream& out, std::ostream& err);

// The same on a play of its own, from the start.
int runScript(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace replay_tool
