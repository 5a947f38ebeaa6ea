// The keys, the touch buttons and the page's visibility, for PageWindow.
mergeInto(LibraryManager.library, {
    // void lapkor_listen_for_keys(PageCallback typed, void* window)
    // One KeyPress per character typed, auto-repeat included: a key whose value is one
    // character ("4" from the main row and from the keypad with Num Lock alike), not a shortcut
    // with Ctrl or the system key (AltGr, which some systems report as Ctrl and Alt, still
    // types); and Escape, which ends the watching of a recording. `typed` gets the character
    // and answers 1 where the browser is to be kept from acting on it.
    //
    // The touch buttons (`page.touchKeys`, each typing its `data-key`) type their character
    // when a finger or the pointer goes down on them and, held, repeat it as a keyboard does,
    // until it lifts or leaves the button; each finger on its own. The implicit capture of a
    // touch is released so that leaving the button is seen. They never take the focus, so the
    // keyboard goes on reaching the game, and a press never selects, zooms or opens a menu.
    lapkor_listen_for_keys__deps: ["$lapkorCall"],
    lapkor_listen_for_keys: function(typed, window) {
        const type = (text) => lapkorCall(typed, window, text.charCodeAt(0)) !== 0;
        addEventListener("keydown", (event) => {
            const shortcut = (event.ctrlKey && !event.getModifierState("AltGraph")) ||
                             event.metaKey;
            const key = event.key === "Escape" ? String.fromCharCode(27) : event.key;
            if (key.length === 1 && !shortcut && !event.isComposing && type(key)) {
                event.preventDefault();
            }
        });
        const firstRepeatMs = 500, repeatMs = 1000 / 30;
        const held = new Map();  // pointer id: the timer of its next repeat
        const lift = (event) => {
            clearTimeout(held.get(event.pointerId));
            held.delete(event.pointerId);
        };
        for (const button of Module["page"]["touchKeys"]) {
            const key = button.dataset.key;
            button.addEventListener("pointerdown", (event) => {
                event.preventDefault();
                if (button.hasPointerCapture(event.pointerId)) {
                    button.releasePointerCapture(event.pointerId);
                }
                lift(event);
                type(key);
                held.set(event.pointerId, setTimeout(() => {
                    type(key);
                    held.set(event.pointerId, setInterval(() => type(key), repeatMs));
                }, firstRepeatMs));
            });
            for (const end of ["pointerup", "pointercancel", "pointerleave"]) {
                button.addEventListener(end, lift);
            }
            button.addEventListener("contextmenu", (event) => event.preventDefault());
        }
        document.addEventListener("visibilitychange", () => {
            held.forEach((timer) => clearTimeout(timer));
            held.clear();
        });
    },

    // int lapkor_listen_for_visibility(PageCallback changed, void* window)
    // While the page is hidden its clock stands still (see BrowserClock): `changed` gets 1 when
    // it is hidden, 0 when it is shown again. Returns whether it is hidden now.
    lapkor_listen_for_visibility__deps: ["$lapkorCall"],
    lapkor_listen_for_visibility: function(changed, window) {
        document.addEventListener("visibilitychange",
                                  () => lapkorCall(changed, window, document.hidden ? 1 : 0));
        return document.hidden ? 1 : 0;
    },
});
