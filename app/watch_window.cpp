#include "watch_window.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <iostream>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>

#include "files/file_start.h"
#include "files/input_file.h"
#include "forms/qt/event_loop.h"
#include "forms/qt/form_window.h"
#include "forms/qt/qstring.h"
#include "replay/play_link.h"
#include "replay/playback.h"
#include "replay/scripted_play.h"
#include "unwaited_write.h"
#include "window/lapkor_design.h"

namespace app {

namespace {

using namespace std::chrono_literals;

// Says `line` to `note` once, after a second, unless the file is read by then: a pipe or a
// terminal may stay open for long, and nothing is shown until it ends.
class SlowReadingNote {
  public:
    SlowReadingNote(const std::function<void(const std::string&)>& note, std::string line) {
        try {
            thread_ = std::jthread([&note, line = std::move(line)](const std::stop_token& read) {
                std::mutex mutex;
                std::condition_variable_any never;
                std::unique_lock lock(mutex);
                if (!never.wait_for(lock, read, 1s, [&read] { return read.stop_requested(); })) {
                    note(line);
                }
            });
        } catch (const std::exception&) {
            // No thread to spare: the file is read without the note.
        }
    }

  private:
    std::jthread thread_;
};

// The watching's state beside the design's caption: "Form1 — play.txt — ¼× — pozastaveno". The
// slow speeds are the fraction signs the page shows too.
QString watchTitle(const QString& caption, const QString& file, const replay::Playback& playback) {
    const int speed = playback.speed();
    const QString times = speed >= 0    ? QString::number(1 << speed)
                          : speed == -1 ? QStringLiteral("½")
                                        : QStringLiteral("¼");
    QString title = caption + QStringLiteral(" — ") + file + QStringLiteral(" — ") + times +
                    QStringLiteral("×");
    if (playback.finished()) {
        title += QStringLiteral(" — konec");
    } else if (playback.paused()) {
        title += QStringLiteral(" — pozastaveno");
    }
    return title;
}

// The playback as the window wakes for it, telling after each wake-up: the end comes with one.
class ToldPlayback final : public forms::WakeUps {
  public:
    ToldPlayback(replay::Playback& playback, std::function<void()> woken)
        : playback_(playback), woken_(std::move(woken)) {}
    std::optional<forms::Millis> nextWakeUp() const override { return playback_.nextWakeUp(); }
    void wakeUp() override {
        playback_.wakeUp();
        woken_();
    }

  private:
    replay::Playback& playback_;
    std::function<void()> woken_;
};

}  // namespace

std::variant<replay::SharedPlay, std::string> readPlayLink(std::string_view link) {
    auto read = replay::readSharedLink(window::kLapkor, link);
    if (const auto* error = std::get_if<replay::LinkError>(&read)) {
        return "link: " + error->problem;
    }
    if (const auto* wrong = std::get_if<replay::RecordingError>(&read)) {
        return "link: " + wrong->message();
    }
    return std::get<replay::SharedPlay>(std::move(read));
}

std::variant<replay::SharedPlay, std::string> readPlayFile(
    const std::string& path, const std::function<void(const std::string& note)>& note) {
    files::InputFile file =
        path == "-" ? files::InputFile(files::InputFile::StandardInput{}) : files::InputFile(path);
    if (!file.opened()) {
        return file.problem();
    }
    struct stat status {};
    ::fstat(file.descriptor(), &status);
    try {
        std::variant<replay::SharedPlay, std::string> read;
        {
            // A regular file ends where its size says; a pipe or a terminal, when its writer says.
            std::optional<SlowReadingNote> slow;
            if (!S_ISREG(status.st_mode)) {
                slow.emplace(note, "reading " + file.shownName() + " to its end");
            }
            // A file may hold a link instead, as one word.
            files::FileStart start = files::readFileStart(file.stream(), replay::kLongestLinkFile);
            if (start.ended && replay::isLinkText(start.read)) {
                read = readPlayLink(start.read);
            } else {
                files::RestartedBuffer whole(std::move(start.read), *file.stream().rdbuf());
                std::istream in(&whole);
                auto recording = replay::readRecording(window::kLapkor, in);
                if (auto* wrong = std::get_if<replay::RecordingError>(&recording)) {
                    read = wrong->message();
                } else {
                    read = replay::SharedPlay{std::get<replay::Recording>(std::move(recording)),
                                              std::nullopt};
                }
            }
        }
        if (const std::string problem = file.problem(); !problem.empty()) {
            return problem;
        }
        if (const auto* wrong = std::get_if<std::string>(&read)) {
            return file.shownName() + ": " + *wrong;
        }
        return read;
    } catch (const std::bad_alloc&) {
        return file.shownName() + ": not enough memory to read it";
    }
}

// Out of memory, the watch ends with the line that says so, never as if it had been watched.
int watchInWindow(replay::Recording recording, const std::string& source, const forms::Clock& clock,
                  const forms::qt::Pictures& pictures) try {
    replay::ScriptedPlay play;
    replay::Playback playback(std::move(recording), play.watched(), clock);
    // Whoever reads standard output (a pipe, head -n 1) must not freeze the window or end it.
    UnwaitedLines output(STDOUT_FILENO);
    const QString caption = forms::qt::toQString(play.form.scene().design().window.caption);
    // A link names no file: its play is what it holds.
    const QString file =
        replay::isLink(source) ? QStringLiteral("odkaz")
        : source == "-"
            ? QStringLiteral("standardní vstup")
            : QFileInfo(QFile::decodeName(QByteArray::fromStdString(source))).fileName();
    forms::qt::FormWindow* shown = nullptr;
    const auto retitle = [&] {
        if (shown != nullptr) {
            shown->setWindowTitle(watchTitle(caption, file, playback));
        }
    };
    ToldPlayback woken(playback, retitle);
    forms::qt::FormWindow window(
        {play.form, woken,
         [&](std::int16_t character) {
             const replay::WatchingKey key = playback.typed(character);
             if (key == replay::WatchingKey::Stop) {
                 window.close();
             } else if (key == replay::WatchingKey::Taken && playback.paused()) {
                 output.write("paused at line " + std::to_string(playback.lineShown()) + '\n');
             }
             retitle();
             return key != replay::WatchingKey::Ignored;
         }},
        clock, pictures);
    shown = &window;
    retitle();
    window.show();
    const int status = forms::qt::runEventLoop();
    if (const std::string note = output.droppedNote("standard output"); !note.empty()) {
        writeUnwaited(STDERR_FILENO, "lapkor: " + note + '\n');
    }
    return status;
} catch (const std::bad_alloc&) {
    throw std::runtime_error("too little memory to watch the recording");
}

}  // namespace app
