// RecordingFiles on the page: the recordings' buttons and the watching's controls are
// `page.recordings`, made by web/watch.js.
mergeInto(LibraryManager.library, {
    // void lapkor_connect_recordings(PageCallback save, PageCallback opened,
    //                                PageCallback choosing, void* files, int slowest,
    //                                int fastest)
    // The buttons work from now on: `save` is called with the files when the player saves the
    // play, `opened` with the length of a file opened to watch, `choosing` with 1 when the
    // file chooser opens and 0 when it closes. The watching's speeds, as powers of two, run
    // from `slowest` to `fastest`.
    lapkor_connect_recordings__deps: ["$lapkorCall"],
    lapkor_connect_recordings: function(save, opened, choosing, files, slowest, fastest) {
        Module["page"]["recordings"].connect({
            save: () => lapkorCall(save, files, 0),
            opened: (length) => lapkorCall(opened, files, length),
            choosing: (open) => lapkorCall(choosing, files, open ? 1 : 0),
        }, {slowest, fastest});
    },
    // void lapkor_offer_saving()
    lapkor_offer_saving: function() {
        Module["page"]["recordings"].offerSaving();
    },
    // void lapkor_save_text(const char* text, int length)
    lapkor_save_text: function(text, length) {
        Module["page"]["recordings"].save(HEAPU8.slice(text, text + length));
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
