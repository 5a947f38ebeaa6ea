#include "watch_window.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <utility>

#include "forms/playback.h"
#include "forms/qt/event_loop.h"
#include "forms/qt/form_window.h"
#include "forms/script/quoted.h"
#include "headless/headless_play.h"

namespace app {

std::variant<forms::Recording, std::string> readRecordingFile(const std::string& path) {
    const std::string shown = forms::quotedWord(path, forms::kQuotedPathCharacters);
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ssize_t got = fd < 0 ? -1 : 0;
    struct stat file {};
    if (fd >= 0 && ::fstat(fd, &file) == 0 && S_ISREG(file.st_mode)) {
        text.reserve(static_cast<std::size_t>(file.st_size));
    }
    char buffer[1 << 16];
    while (fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    const int error = errno;
    if (fd >= 0) {
        ::close(fd);
    }
    if (got < 0) {
        return "cannot read " + shown + ": " + std::strerror(error);
    }
    auto read = forms::readRecording(window::kLapkor, text);
    if (const auto* wrong = std::get_if<forms::RecordingError>(&read)) {
        return shown + ": " + wrong->message();
    }
    return std::get<forms::Recording>(std::move(read));
}

int watchInWindow(forms::Recording recording, const forms::Clock& clock,
                  const forms::qt::Pictures& pictures) {
    headless::HeadlessPlay play;
    forms::Playback playback(std::move(recording), {play.form, play.random, play.clock}, clock);
    forms::qt::FormWindow* shown = nullptr;
    forms::qt::FormWindow window(
        play.form, playback,
        [&](std::int16_t character) {
            const forms::WatchingKey key = playback.typed(character);
            if (key == forms::WatchingKey::Stop) {
                shown->close();
            } else if (key == forms::WatchingKey::Taken && playback.paused()) {
                std::cout << "paused at line " << playback.lineShown() << std::endl;
            }
        },
        clock, pictures);
    shown = &window;
    window.show();
    return forms::qt::runEventLoop();
}

}  // namespace app
