// The page's two buttons for recordings and the controls of a recording being watched, in
// web/watch.js: saving the play as a text file, and opening one (a file picker, or a file
// dropped on the page) to watch. The files are read and written by the browser alone.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "replay/playback.h"
#include "replay/recording.h"

namespace page {

class RecordingFiles {
  public:
    // `save` gives the play's recording so far; `watch` is handed an opened file's text;
    // `choosing` is told when the file chooser opens (true) and closes (false).
    struct Actions {
        std::function<std::string_view()> save;
        std::function<void(const std::string& text)> watch;
        std::function<void(bool choosing)> choosing;
    };
    explicit RecordingFiles(Actions actions);
    RecordingFiles(const RecordingFiles&) = delete;
    RecordingFiles& operator=(const RecordingFiles&) = delete;

    // The play has started: its recording can be saved from now on.
    void offerSaving();
    // Says in the page what is wrong with the file opened; the play shown goes on.
    void refuse(const replay::RecordingError& error);
    // Shows the watching's controls as the playback stands.
    void showWatching(const replay::Playback& playback);
    // The watcher has had enough: a new play starts.
    void stopWatching();

  private:
    // PageCallbacks: the player saves the play; a file of `length` bytes is opened to watch.
    static int save(void* files, int);
    static int opened(void* files, int length);
    static int choosing(void* files, int open);

    Actions actions_;
};

}  // namespace page
