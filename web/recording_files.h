// The page's buttons for recordings and the controls of a recording being watched, in
// web/watch.js: saving the play as a text file, sharing it as a link, and opening a file (a file
// picker, or a file dropped on the page) or the page's own link to watch. The files are read
// and written by the browser alone. A link the open page is sent to is watched as well.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "replay/play_link.h"
#include "replay/playback.h"
#include "replay/recording.h"

namespace page {

class RecordingFiles {
  public:
    // A play shared: the link's fragment, and what the link is, said to whoever it goes to.
    struct Shared {
        std::string fragment;
        std::string text;
    };
    // `save` gives the play's recording so far, `share` it as a link; `watch` is handed an
    // opened file's text; `choosing` is told when the file chooser opens (true) and closes
    // (false); `follow` is handed the link the open page has been sent to.
    struct Actions {
        std::function<std::string_view()> save;
        std::function<Shared()> share;
        std::function<void(const std::string& text)> watch;
        std::function<void(bool choosing)> choosing;
        std::function<void(const std::string& link)> follow;
    };
    explicit RecordingFiles(Actions actions);
    RecordingFiles(const RecordingFiles&) = delete;
    RecordingFiles& operator=(const RecordingFiles&) = delete;

    // The play has started: its recording can be saved from now on.
    void offerSaving();
    // Says in the page what is wrong with the file opened; the play shown goes on.
    void refuse(const replay::RecordingError& error);
    // The fragment the page was opened with (without its '#'), or nothing.
    std::string pageLink() const;
    // Whether the player agrees to leave the play under way for the link they have opened.
    bool askToWatch();
    // Says in the page what is wrong with the link it was opened with.
    void refuseLink(const replay::LinkError& error);
    // The same for a link that decoded to no recording.
    void refuseLink(const replay::RecordingError& error);
    // Shows the watching's controls as the playback stands.
    void showWatching(const replay::Playback& playback);
    // The watcher has had enough: a new play starts.
    void stopWatching();

  private:
    // PageCallbacks: the player saves the play; a file of `length` bytes is opened to watch.
    static int save(void* files, int);
    static int share(void* files, int);
    static int opened(void* files, int length);
    static int choosing(void* files, int open);
    // A PageCallback: the page has been sent to a link of its own (pageLink() now).
    static int linked(void* files, int);

    Actions actions_;
};

}  // namespace page
