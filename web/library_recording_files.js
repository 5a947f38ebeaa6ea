// RecordingFiles on the page: the recordings' buttons and the watching's controls are
// `page.recordings`, made by web/watch.js.
mergeInto(LibraryManager.library, {
    // void lapkor_connect_recordings(PageCallback save, PageCallback share, PageCallback opened,
    //                                PageCallback choosing, PageCallback linked, void* files,
    //                                int slowest, int fastest)
    // The buttons work from now on: `save` is called with the files when the player saves the
    // play, `share` when they share it, `opened` with the length of a file opened to watch,
    // `choosing` with 1 when the file chooser opens and 0 when it closes, `linked` when the
    // open page is sent to a link of its own (the page link from then on). The watching's
    // speeds, as powers of two, run from `slowest` to `fastest`.
    lapkor_connect_recordings__deps: ["$lapkorCall"],
    lapkor_connect_recordings: function(save, share, opened, choosing, linked, files, slowest,
                                        fastest) {
        Module["page"]["recordings"].connect({
            save: () => lapkorCall(save, files, 0),
            share: () => lapkorCall(share, files, 0),
            opened: (length) => lapkorCall(opened, files, length),
            choosing: (open) => lapkorCall(choosing, files, open ? 1 : 0),
            linked: () => lapkorCall(linked, files, 0),
        }, {slowest, fastest});
    },
    // int lapkor_ask_to_watch()
    // 1 where the player agrees to leave the play under way for the link they have opened.
    lapkor_ask_to_watch: function() {
        return Module["page"]["recordings"].askToWatch() ? 1 : 0;
    },
    // void lapkor_offer_saving()
    lapkor_offer_saving: function() {
        Module["page"]["recordings"].offerSaving();
    },
    // void lapkor_save_text(const char* text, int length)
    lapkor_save_text: function(text, length) {
        Module["page"]["recordings"].save(HEAPU8.slice(text, text + length));
    },
    // void lapkor_share_link(const char* fragment, const char* text)
    lapkor_share_link: function(fragment, text) {
        Module["page"]["recordings"].share(UTF8ToString(fragment), UTF8ToString(text));
    },
    // int lapkor_page_link_length()
    // The bytes of the fragment the page was opened with (or sent to since): its characters are all ASCII, or it
    // is no link of a play and is refused as one.
    lapkor_page_link_length: function() {
        return lengthBytesUTF8(Module["page"]["recordings"].pageLink());
    },
    // void lapkor_take_page_link(char* into)
    lapkor_take_page_link: function(into) {
        const link = Module["page"]["recordings"].pageLink();
        stringToUTF8(link, into, lengthBytesUTF8(link) + 1);
    },
    // void lapkor_refuse_link(int kind, int line, const char* problem)
    // kind: replay::LinkError::Kind, line: the line of the decoded recording that is wrong.
    lapkor_refuse_link: function(kind, line, problem) {
        Module["page"]["recordings"].refuseLink(kind, line, UTF8ToString(problem));
    },
    // void lapkor_take_opened(char* into)
    // The file opened, as many bytes as `opened` was told.
    lapkor_take_opened: function(into) {
        HEAPU8.set(Module["page"]["recordings"].takeOpened(), into);
    },
    // void lapkor_refuse_recording(int line, const char* problem)
    lapkor_refuse_recording: function(line, problem) {
        Module["page"]["recordings"].refuse(line, UTF8ToString(problem));
    },
    // void lapkor_show_watching(int paused, int speed, int line, int finished)
    lapkor_show_watching: function(paused, speed, line, finished) {
        Module["page"]["recordings"].showWatching(
            {paused: paused !== 0, speed, line, finished: finished !== 0});
    },
    // void lapkor_stop_watching()
    lapkor_stop_watching: function() {
        Module["page"]["recordings"].stop();
    },
});
