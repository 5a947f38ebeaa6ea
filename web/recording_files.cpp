#include "web/recording_files.h"

#include <emscripten.h>

#include <utility>

using Callback = void (*)(void*);
using IntCallback = void (*)(void*, int);

// clang-format off
EM_JS(void, lapkor_connect_recordings, (Callback save, IntCallback opened, void* files), {
    lapkorRecordings.connect({
        save: () => wasmTable.get(save)(files),
        opened: (length) => wasmTable.get(opened)(files, length),
    });
});
EM_JS(void, lapkor_offer_saving, (), { lapkorRecordings.offerSaving(); });
EM_JS(void, lapkor_save_text, (const char* text, int length), {
    lapkorRecordings.save(HEAPU8.slice(text, text + length));
});
EM_JS(void, lapkor_take_opened, (char* into), {
    HEAPU8.set(lapkorRecordings.takeOpened(), into);
});
EM_JS(void, lapkor_refuse_recording, (int line, const char* problem), {
    lapkorRecordings.refuse(line, UTF8ToString(problem));
});
EM_JS(void, lapkor_show_watching, (int paused, int speed, int line, int finished), {
    lapkorRecordings.showWatching({paused: paused !== 0, speed, line, finished: finished !== 0});
});
EM_JS(void, lapkor_stop_watching, (), { lapkorRecordings.stop(); });
// clang-format on

namespace page {

RecordingFiles::RecordingFiles(Actions actions) : actions_(std::move(actions)) {
    lapkor_connect_recordings(&RecordingFiles::save, &RecordingFiles::opened, this);
}

void RecordingFiles::offerSaving() {
    lapkor_offer_saving();
}

void RecordingFiles::refuse(const replay::RecordingError& error) {
    lapkor_refuse_recording(static_cast<int>(error.line), error.problem.c_str());
}

void RecordingFiles::showWatching(const replay::Playback& playback) {
    lapkor_show_watching(playback.paused() ? 1 : 0, playback.speed(),
                         static_cast<int>(playback.lineShown()), playback.finished() ? 1 : 0);
}

void RecordingFiles::stopWatching() {
    lapkor_stop_watching();
}

void RecordingFiles::save(void* files) {
    const std::string_view text = static_cast<RecordingFiles*>(files)->actions_.save();
    lapkor_save_text(text.data(), static_cast<int>(text.size()));
}

void RecordingFiles::opened(void* files, int length) {
    std::string text(static_cast<std::size_t>(length), '\0');
    lapkor_take_opened(text.data());
    static_cast<RecordingFiles*>(files)->actions_.watch(text);
}

}  // namespace page
