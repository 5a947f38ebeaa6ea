// The message box as the page's <dialog>, for DialogMessageBox.
mergeInto(LibraryManager.library, {
    // void lapkor_open_box(const char* title, const char* prompt, PageCallback closed,
    //                      void* box)
    // The dialog is part of the page (`page.box` with its `boxTitle`, `boxPrompt` and `boxOk`);
    // this fills in its texts and opens it modally, with the focus on OK so that Enter closes
    // it. OK (by click or Enter) and Escape close it here rather than by the dialog's own
    // closing: that one moves the focus to the canvas only in its `close` event, a task later,
    // so a key typed in between would land on the hidden OK. Closed here, the box is shut, the
    // focus is on the game's canvas (not on the page's body) and `closed` is called with the box,
    // once, all in the same task.
    lapkor_open_box__deps: ["$lapkorCall"],
    lapkor_open_box: function(title, prompt, closed, box) {
        const page = Module["page"];
        page["boxTitle"].textContent = UTF8ToString(title);
        page["boxPrompt"].textContent = UTF8ToString(prompt);
        const open = new AbortController();
        const close = (event) => {
            event.preventDefault();
            open.abort();
            page["box"].close();
            page["canvas"].focus({preventScroll: true});
            lapkorCall(closed, box, 0);
        };
        page["box"].addEventListener("submit", close, {signal: open.signal});
        page["box"].addEventListener("cancel", close, {signal: open.signal});
        page["box"].showModal();
        page["boxOk"].focus();
    },
});
