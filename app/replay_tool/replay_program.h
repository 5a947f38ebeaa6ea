// The command line of lapkor-replay: `lapkor-replay [SCRIPT]`, with --help and --version.
#pragma once

#include <iosfwd>
#include <string_view>
#include <vector>

namespace replay_tool {

// `arguments` are those after the program's name. Reads the script from the file named, or
// from `in` when none is named or the name is "-". Returns the exit status: 0 for a script
// played to its end and every dump written, or 2 after one line on `err` for a bad line, a bad
// command line, a script that cannot be read or an output that cannot be written. Where the
// streams are on a DescriptorBuffer, the line says why they failed.
int runReplayProgram(const std::vector<std::string_view>& arguments, std::istream& in,
                     std::ostream& out, std::ostream& err);

}  // namespace replay_tool
