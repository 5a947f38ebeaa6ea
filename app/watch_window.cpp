#include "watch_window.h"

#include <iostream>
#include <sstream>
#include <utility>

#include "files/input_file.h"
#include "forms/qt/event_loop.h"
#include "forms/qt/form_window.h"
#include "replay/playback.h"
#include "replay/scripted_play.h"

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
    forms::qt::FormWindow window(
        {play.form, playback,
         [&](std::int16_t character) {
             const replay::WatchingKey key = playback.typed(character);
             if (key == replay::WatchingKey::Stop) {
                 window.close();
             } else if (key == replay::WatchingKey::Taken && playback.paused()) {
                 std::cout << "paused at line " << playback.lineShown() << std::endl;
             }
             return key != replay::WatchingKey::Ignored;
         }},
        clock, pictures);
    window.show();
    return forms::qt::runEventLoop();
}

}  // namespace app
