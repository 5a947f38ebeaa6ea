#include "watch_window.h"

#include <unistd.h>

#include <iostream>
#include <sstream>
#include <string>
#include <utility>

#include "files/input_file.h"
#include "forms/qt/event_loop.h"
#include "forms/qt/form_window.h"
#include "replay/playback.h"
#include "replay/scripted_play.h"
#include "unwaited_write.h"

namespace app {

std::variant<replay::Recording, std::string> readRecordingFile(const std::string& path) {
    files::InputFile file(path);
    std::ostringstream text;
    if (file.opened()) {
        text << file.stream().rdbuf();
    }
    if (const std::string problem = file.problem(); !problem.empty()) {
        return problem;
    }
    auto read = replay::readRecording(window::kLapkor, text.view());
    if (const auto* wrong = std::get_if<replay::RecordingError>(&read)) {
        return file.shownName() + ": " + wrong->message();
    }
    return std::get<replay::Recording>(std::move(read));
}

int watchInWindow(replay::Recording recording, const forms::Clock& clock,
                  const forms::qt::Pictures& pictures) {
    replay::ScriptedPlay play;
    replay::Playback playback(std::move(recording), play.watched(), clock);
    // Whoever reads standard output (a pipe, head -n 1) must not freeze the window or end it.
    UnwaitedLines output(STDOUT_FILENO);
    forms::qt::FormWindow window(
        {play.form, playback,
         [&](std::int16_t character) {
             const replay::WatchingKey key = playback.typed(character);
             if (key == replay::WatchingKey::Stop) {
                 window.close();
             } else if (key == replay::WatchingKey::Taken && playback.paused()) {
                 output.write("paused at line " + std::to_string(playback.lineShown()) + '\n');
             }
             return key != replay::WatchingKey::Ignored;
         }},
        clock, pictures);
    window.show();
    const int status = forms::qt::runEventLoop();
    if (const std::string note = output.droppedNote("standard output"); !note.empty()) {
        writeUnwaited(STDERR_FILENO, "lapkor: " + note + '\n');
    }
    return status;
}

}  // namespace app
