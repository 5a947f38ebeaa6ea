#include "watch_window.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <sstream>
#include <utility>

#include "forms/playback.h"
#include "forms/qt/event_loop.h"
#include "forms/qt/form_window.h"
#include "forms/script/quoted.h"
#include "headless/descriptor_buffer.h"
#include "headless/headless_play.h"

namespace app {

std::variant<forms::Recording, std::string> readRecordingFile(const std::string& path) {
    const std::string shown = forms::quotedWord(path, forms::kQuotedPathCharacters);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return "cannot read " + shown + ": " + std::strerror(errno);
    }
    std::ostringstream text;
    int error = 0;
    {
        headless::DescriptorBuffer buffer(fd);
        text << &buffer;
        error = buffer.error();
    }
    ::close(fd);
    if (error != 0) {
        return "cannot read " + shown + ": " + std::strerror(error);
    }
    auto read = forms::readRecording(window::kLapkor, text.view());
    if (const auto* wrong = std::get_if<forms::RecordingError>(&read)) {
        return shown + ": " + wrong->message();
    }
    return std::get<forms::Recording>(std::move(read));
}

int watchInWindow(forms::Recording recording, const forms::Clock& clock,
                  const forms::qt::Pictures& pictures) {
    headless::HeadlessPlay play;
    forms::Playback playback(std::move(recording), play.watched(), clock);
    forms::qt::FormWindow window(
        play.form, playback,
        [&](std::int16_t character) {
            const forms::WatchingKey key = playback.typed(character);
            if (key == forms::WatchingKey::Stop) {
                window.close();
            } else if (key == forms::WatchingKey::Taken && playback.paused()) {
                std::cout << "paused at line " << playback.lineShown() << std::endl;
            }
        },
        clock, pictures);
    window.show();
    return forms::qt::runEventLoop();
}

}  // namespace app
