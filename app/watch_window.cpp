#include "watch_window.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <sstream>
#include <utility>

#include "files/descriptor_buffer.h"
#include "forms/qt/event_loop.h"
#include "forms/qt/form_window.h"
#include "forms/quoted.h"
#include "replay/playback.h"
#include "replay/scripted_play.h"

namespace app {

std::variant<replay::Recording, std::string> readRecordingFile(const std::string& path) {
    const std::string shown = forms::quotedWord(path, forms::kQuotedPathCharacters);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return "cannot read " + shown + ": " + std::strerror(errno);
    }
    std::ostringstream text;
    int error = 0;
    {
        files::DescriptorBuffer buffer(fd);
        text << &buffer;
        error = buffer.error();
    }
    ::close(fd);
    if (error != 0) {
        return "cannot read " + shown + ": " + std::strerror(error);
    }
    auto read = replay::readRecording(window::kLapkor, text.view());
    if (const auto* wrong = std::get_if<replay::RecordingError>(&read)) {
        return shown + ": " + wrong->message();
    }
    return std::get<replay::Recording>(std::move(read));
}

int watchInWindow(replay::Recording recording, const forms::Clock& clock,
                  const forms::qt::Pictures& pictures) {
    replay::ScriptedPlay play;
    replay::Playback playback(std::move(recording), play.watched(), clock);
    forms::qt::FormWindow window(
        play.form, playback,
        [&](std::int16_t character) {
            const replay::WatchingKey key = playback.typed(character);
            if (key == replay::WatchingKey::Stop) {
                window.close();
            } else if (key == replay::WatchingKey::Taken && playback.paused()) {
                std::cout << "paused at line " << playback.lineShown() << std::endl;
            }
        },
        clock, pictures);
    window.show();
    return forms::qt::runEventLoop();
}

}  // namespace app
