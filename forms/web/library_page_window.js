// The keys, the touch buttons and the page's visibility, for PageWindow.
mergeInto(LibraryManager.library, {
    // void lapkor_listen_for_keys(PageCallback typed, void* window)
    // One KeyPress per character typed, auto-repeat included: a key whose value is one
    // character ("4" from the main row and from the keypad with Num Lock alike), not a shortcut
    // with Ctrl or the system key (AltGr, which some systems report as Ctrl and Alt, still
    // types); and Escape, which ends the watching of a recording. `typed` gets the character
    // and answers 1 where the browser is to be kept from acting on it.
    //
    // The keys reach the game whatever has the focus on the page, but a Space on a focused
    // control, which acts the control, as Enter does. A press of a touch button (`page.touchKeys`,
    // each typing its `data-key`, see below) never moves the focus, nor selects, zooms or opens
    // a menu.
    lapkor_listen_for_keys__deps: ["$lapkorCall"],
    lapkor_listen_for_keys: function(typed, window) {
        const type = (text) => lapkorCall(typed, window, text.charCodeAt(0)) !== 0;
        const control = (target) => target instanceof Element &&
                                    target.closest("button, input, select, textarea, a[href]");
        addEventListener("keydown", (event) => {
            const shortcut = (event.ctrlKey && !event.getModifierState("AltGraph")) ||
                             event.metaKey;
            const key = event.key === "Escape" ? String.fromCharCode(27) : event.key;
            const acting = key === " " && control(event.target);
            if (key.length === 1 && !shortcut && !event.isComposing && !acting && type(key)) {
                event.preventDefault();
            }
        });
        // The touch buttons are a game pad. A key is held while at least one pointer is on
        // it (several fingers on one key are one press); held, it types at once, again after
        // firstRepeatMs and then every repeatMs, and looks pressed (`data-held`). A finger
        // slid onto another key lets go of the first and holds the second; slid off every
        // key, lifted or cancelled, it holds nothing. A click that no pointer press typed (a
        // keyboard, an assistive technology) types the key once.
        const firstRepeatMs = 170, repeatMs = 1000 / 30;
        const keys = Module["page"]["touchKeys"];
        const on = new Map();  // pointer id, for pointers that went down on a key: its key or null
        const repeats = new Map();  // held key: the timer of its next repeat
        const holders = (button) => [...on.values()].filter((held) => held === button).length;
        const hold = (button) => {
            type(button.dataset.key);
            button.dataset.held = "";
            repeats.set(button, setTimeout(() => {
                type(button.dataset.key);
                repeats.set(button, setInterval(() => type(button.dataset.key), repeatMs));
            }, firstRepeatMs));
        };
        const letGo = (button) => {
            clearTimeout(repeats.get(button));
            repeats.delete(button);
            delete button.dataset.held;
        };
        // Moves `pointer` onto `button` (null: onto no key, undefined: lifted).
        const moveTo = (pointer, button) => {
            const before = on.has(pointer) ? on.get(pointer) : null;
            if (button === undefined) {
                on.delete(pointer);
            } else {
                on.set(pointer, button);
            }
            if (before === (button || null)) {
                return;
            }
            if (before && holders(before) === 0) {
                letGo(before);
            }
            if (button && holders(button) === 1) {
                hold(button);
            }
        };
        const keyAt = (x, y) => {
            const under = document.elementFromPoint(x, y);
            const button = under && under.closest(".touch-key");
            return keys.includes(button) && !button.hidden ? button : null;
        };
        // Clicks a pointer made follow its press, which typed already.
        const pressedBy = new Set();  // keys a pointer went down on since their last click
        for (const button of keys) {
            button.addEventListener("pointerdown", (event) => {
                event.preventDefault();
                // A touch is captured by the key it starts on; released, it is seen leaving.
                if (button.hasPointerCapture(event.pointerId)) {
                    button.releasePointerCapture(event.pointerId);
                }
                pressedBy.add(button);
                moveTo(event.pointerId, button);
            });
            button.addEventListener("click", (event) => {
                const byPointer = typeof event.pointerType === "string"
                    ? event.pointerType !== "" : pressedBy.has(button);
                pressedBy.delete(button);
                if (!byPointer) {
                    type(button.dataset.key);
                }
            });
            button.addEventListener("contextmenu", (event) => event.preventDefault());
        }
        addEventListener("pointermove", (event) => {
            if (on.has(event.pointerId)) {
                moveTo(event.pointerId, keyAt(event.clientX, event.clientY));
            }
        });
        for (const end of ["pointerup", "pointercancel"]) {
            addEventListener(end, (event) => moveTo(event.pointerId, undefined));
        }
        // A press that lifts off its key makes no click there.
        addEventListener("pointerup", (event) => {
            for (const button of pressedBy) {
                if (keyAt(event.clientX, event.clientY) !== button) {
                    pressedBy.delete(button);
                }
            }
        });
        document.addEventListener("visibilitychange", () => {
            on.clear();
            repeats.forEach((timer, button) => letGo(button));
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
