// The message box as the page's <dialog>, for DialogMessageBox.
mergeInto(LibraryManager.library, {
    // void lapkor_open_box(const char* title, const char* prompt, PageCallback closed,
    //                      void* box)
    // The dialog is part of the page (`page.box` with its `boxTitle`, `boxPrompt` and `boxOk`);
    // this fills in its texts and opens it modally, with the focus on OK so that Enter closes
    // it. Closing it puts the focus on the game's canvas, where it was before rather than on
    // the page's body, and calls `closed` with the box once.
    lapkor_open_box__deps: ["$lapkorCall"],
    lapkor_open_box: function(title, prompt, closed, box) {
        const page = Module["page"];
        page["boxTitle"].textContent = UTF8ToString(title);
        page["boxPrompt"].textContent = UTF8ToString(prompt);
        page["box"].addEventListener("close", () => {
            page["canvas"].focus({preventScroll: true});
            lapkorCall(closed, box, 0);
        }, {once: true});
        page["box"].showModal();
        page["boxOk"].focus();
    },
});
