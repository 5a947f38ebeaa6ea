// `lapkor --watch FILE`: a recorded play watched in the game's own window, through the same
// form, rules and drawing as a play, on the real clock. The start-up box is not shown and
// what the watcher types goes to the watching only: Space pauses and resumes (and says on
// standard output at which line of the file), "+" and "-" change the speed, Escape closes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "forms/form.h"
#include "forms/qt/pictures.h"
#include "replay/recording.h"
#include "replay/shared_link.h"

namespace app {

// The play a link holds (as replay::isLink spells it, a day's link too), read as a file's is,
// or what is wrong with it.
std::variant<replay::SharedPlay, std::string> readPlayLink(std::string_view link);

// The play in the file at `path` (standard input for "-"), or in the link the file holds, read
// as the replay reads a script and within the limits of replay::readRecording, or the one line
// that says what is wrong with it: the first bad line, a named pipe that no program writes to,
// or too little memory to read it. A pipe or a terminal is read to its end, however long it
// stays open; when that takes more than a second, `note` is told once what the watch waits for.
std::variant<replay::SharedPlay, std::string> readPlayFile(
    const std::string& path, const std::function<void(const std::string& note)>& note);

// Watches `recording`, read from `source` (a file's name or a link), until the window is closed;
// gives the exit status. The window's title names the file and says the speed, the pause and
// the end.
int watchInWindow(replay::Recording recording, const std::string& source, const forms::Clock& clock,
                  const forms::qt::Pictures& pictures);

}  // namespace app
