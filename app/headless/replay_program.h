// The command line of lapkor-replay: `lapkor-replay [SCRIPT]`, with --help and --version.
#pragma once

#include <iosfwd>
#include <string_view>
#include <vector>

namespace headless {

// `arguments` are those after the program's name. Reads the script from the file named, or
// from `in` when none is named or the name is "-". Returns the exit status: that of the script,
// or 2 after one line on `err` for a bad command line or a script that cannot be read.
int runReplayProgram(const std::vector<std::string_view>& arguments, std::istream& in,
                     std::ostream& out, std::ostream& err);

}  // namespace headless
