/*
 * Carries calls both ways between the page's script and the C++ side of the play. The constructor
 * hands the script five static callbacks together with `this`, and each callback casts that
 * pointer back to reach `actions_`. The other methods turn C++ values into the ints and C strings
 * the script takes. Text coming in is fetched in two steps, its length first and then its bytes
 * into a buffer of that length, and an opened file must pass a text check before it is watched.
 */
#include "web/recording_files.h"

#include <optional>
#include <string>
#include <utility>

#include "forms/web/page_callback.h"
#include "replay/playback_clock.h"

// In library_recording_files.js.
extern "C" {
void lapkor_connect_recordings(forms::web::PageCallback save, forms::web::PageCallback share,
                               forms::web::PageCallback opened, forms::web::PageCallback choosing,
                               forms::web::PageCallback linked, void* files, int slowest,
                               int fastest);
int lapkor_ask_to_watch();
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

namespace {

// Why `bytes` is no text at all (a NUL byte, or not UTF-8), if it is not: such a file is no
// recording as a whole, whatever its first line seems to say.
std::optional<std::string> notText(const std::string& bytes) {
    // Positions count from 1 and name the start of the bad sequence, even when a later byte of it
    // is at fault.
    const auto at = [](std::size_t i) { return " at byte " + std::to_string(i + 1); };
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead == 0) {
            return "a NUL byte" + at(i);
        }
        // The bytes that follow a lead byte (4: no lead byte), so that overlong forms and
        // stray continuations are refused as UTF-8 refuses them.
        std::size_t more = 4;
        if (lead < 0x80) {
            more = 0;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            more = 1;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            more = 2;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            more = 3;
        }
        // `i` is below the size, so the subtraction cannot wrap. A sequence cut short by the end
        // of the file stops here, before the loop below would read past it: E2 82 at the end
        // leaves 2 bytes where `more` is 2.
        if (more == 4 || bytes.size() - i <= more) {
            return "not UTF-8" + at(i);
        }
        // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 following
        // bytes. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t code = more == 0 ? lead : lead & (0x3F >> more);
        for (std::size_t k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) {
                return "not UTF-8" + at(i);
            }
            code = (code << 6) | (next & 0x3F);
        }
        // Two-byte forms need no minimum, as the leads C0 and C1 are refused above. E0 80 80
        // decodes to 0, below 0x800, so it is overlong.
        const char32_t least = more == 2 ? 0x800 : more == 3 ? 0x10000 : 0;
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) {
            return "not UTF-8" + at(i);
        }
        i += more + 1;
    }
    return std::nullopt;
}

}  // namespace

RecordingFiles::RecordingFiles(Actions actions) : actions_(std::move(actions)) {
    // The script keeps a raw pointer to this object, so it must stay at its address while
    // callbacks can come; copying is deleted for that reason too.
    lapkor_connect_recordings(&RecordingFiles::save, &RecordingFiles::share,
                              &RecordingFiles::opened, &RecordingFiles::choosing,
                              &RecordingFiles::linked, this, replay::PlaybackClock::kSlowest,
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

bool RecordingFiles::askToWatch() {
    return lapkor_ask_to_watch() != 0;
}

void RecordingFiles::refuseLink(const replay::LinkError& error) {
    lapkor_refuse_link(static_cast<int>(error.kind), 0, error.problem.c_str());
}

void RecordingFiles::refuseLink(const replay::RecordingError& error) {
    // A recording error has no link kind of its own, so it goes out as Damaged, with its line
    // number.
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
    // The view is borrowed and need not end in a NUL, so it is passed on at once with its length.
    const std::string_view text = static_cast<RecordingFiles*>(files)->actions_.save();
    lapkor_save_text(text.data(), static_cast<int>(text.size()));
    return 0;
}

int RecordingFiles::share(void* files, int) {
    // The local keeps both strings alive until the script call returns.
    const Shared shared = static_cast<RecordingFiles*>(files)->actions_.share();
    lapkor_share_link(shared.fragment.c_str(), shared.text.c_str());
    return 0;
}

int RecordingFiles::opened(void* files, int length) {
    std::string text(static_cast<std::size_t>(length), '\0');
    lapkor_take_opened(text.data());
    auto& self = *static_cast<RecordingFiles*>(files);
    if (const auto problem = notText(text)) {
        self.refuse({.line = 0, .problem = "not a recording: not text (" + *problem + ")"});
        return 0;
    }
    self.actions_.watch(text);
    return 0;
}

int RecordingFiles::choosing(void* files, int open) {
    static_cast<RecordingFiles*>(files)->actions_.choosing(open != 0);
    return 0;
}

int RecordingFiles::linked(void* files, int) {
    auto& self = *static_cast<RecordingFiles*>(files);
    self.actions_.follow(self.pageLink());
    return 0;
}

}  // namespace page
