#include "watch_window.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>

#include "files/input_file.h"
#include "forms/qt/event_loop.h"
#include "forms/qt/form_window.h"
#include "forms/qt/qstring.h"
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

namespace {

// The watching's state beside the design's caption: "Form1 — play.txt — 1/4× — pozastaveno".
QString watchTitle(const QString& caption, const QString& file, const replay::Playback& playback) {
    const int speed = playback.speed();
    const QString times = speed >= 0 ? QString::number(1 << speed)
                                     : QStringLiteral("1/") + QString::number(1 << -speed);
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

int watchInWindow(replay::Recording recording, const std::string& path, const forms::Clock& clock,
                  const forms::qt::Pictures& pictures) {
    replay::ScriptedPlay play;
    replay::Playback playback(std::move(recording), play.watched(), clock);
    // Whoever reads standard output (a pipe, head -n 1) must not freeze the window or end it.
    UnwaitedLines output(STDOUT_FILENO);
    const QString caption = forms::qt::toQString(play.form.scene().design().window.caption);
    const QString file = QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).fileName();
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
}

}  // namespace app
