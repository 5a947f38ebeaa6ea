#include "web/recording_files.h"

#include <utility>

#include "forms/web/page_callback.h"
#include "replay/playback_clock.h"

// In library_recording_files.js.
extern "C" {
void lapkor_connect_recordings(forms::web::PageCallback save, forms::web::PageCallback share,
                               forms::web::PageCallback opened, void* files, int slowest,
                               int fastest);
void lapkor_share_link(const char* fragment, const char* text);
int lapkor_page_link_length();
void lapkor_take_page_link(char* into);
void lapkor_refuse_link(int kind, int line, const char* problem);
void lapkor_offer_saving();
void lapkor_save_text(const char* text, int length);
void lapkor_take_opened(char* into);
void lapkor_refuse_recording(int line, const char* problem);
void lapkor_show_watching(int paused, int speed, int line, int finished);
void lapkor_stop_watching();
}

namespace page {

RecordingFiles::RecordingFiles(Actions actions) : actions_(std::move(actions)) {
    lapkor_connect_recordings(&RecordingFiles::save, &RecordingFiles::share,
                              &RecordingFiles::opened, this, replay::PlaybackClock::kSlowest,
                              replay::PlaybackClock::kFastest);
}

void RecordingFiles::offerSaving() {
    lapkor_offer_saving();
}

void RecordingFiles::refuse(const replay::RecordingError& error) {
    lapkor_refuse_recording(static_cast<int>(error.line), error.problem.c_str());
}

std::string RecordingFiles::pageLink() const {
    std::string link(static_cast<std::size_t>(lapkor_page_link_length()), '\0');
    lapkor_take_page_link(link.data());
    return link;
}

void RecordingFiles::refuseLink(const replay::LinkError& error) {
    lapkor_refuse_link(static_cast<int>(error.kind), 0, error.problem.c_str());
}

void RecordingFiles::refuseLink(const replay::RecordingError& error) {
    lapkor_refuse_link(static_cast<int>(replay::LinkError::Kind::Damaged),
                       static_cast<int>(error.line), error.problem.c_str());
}

void RecordingFiles::showWatching(const replay::Playback& playback) {
    lapkor_show_watching(playback.paused() ? 1 : 0, playback.speed(),
                         static_cast<int>(playback.lineShown()), playback.finished() ? 1 : 0);
}

void RecordingFiles::stopWatching() {
    lapkor_stop_watching();
}

int RecordingFiles::save(void* files, int) {
    const std::string_view text = static_cast<RecordingFiles*>(files)->actions_.save();
    lapkor_save_text(text.data(), static_cast<int>(text.size()));
    return 0;
}

int RecordingFiles::share(void* files, int) {
    const Shared shared = static_cast<RecordingFiles*>(files)->actions_.share();
    lapkor_share_link(shared.fragment.c_str(), shared.text.c_str());
    return 0;
}

int RecordingFiles::opened(void* files, int length) {
    std::string text(static_cast<std::size_t>(length), '\0');
    lapkor_take_opened(text.data());
    static_cast<RecordingFiles*>(files)->actions_.watch(text);
    return 0;
}

}  // namespace page
