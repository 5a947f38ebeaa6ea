// What web/lapkor_page.cpp says on the page beside the window.
mergeInto(LibraryManager.library, {
    // void lapkor_check_touch_keys(const std::int16_t* keys, int count)
    // The touch buttons (`page.touchKeys`, each typing its `data-key`) are the rules' command
    // keys, one button to each; the page's markup names them, so a page that does not match
    // the rules stops here rather than offer a button that does nothing.
    lapkor_check_touch_keys: function(keys, count) {
        const rules = Array.from(HEAP16.subarray(keys >> 1, (keys >> 1) + count),
                                 (key) => String.fromCharCode(key)).sort().join(" ");
        const buttons = Module["page"]["touchKeys"].map((button) => button.dataset.key)
            .sort().join(" ");
        if (buttons !== rules) {
            throw new Error("the touch buttons type " + buttons + ", the rules' keys are " + rules);
        }
    },
    // void lapkor_announce(const char* text)
    // The page's live region says the text politely, for those who do not see the canvas.
    lapkor_announce: function(text) {
        Module["page"]["announcement"].textContent = UTF8ToString(text);
    },
    // void lapkor_offer_new_play(int offered)
    // Once the play has ended, the page offers a new one beside the window.
    lapkor_offer_new_play: function(offered) {
        Module["page"]["newPlay"].hidden = !offered;
    },
    // void lapkor_show_panel(const char* score, const char* level, const char* share)
    // The panel's lines as text on the page (its elements with `data-panel`, beside the live
    // region), legible where the window is drawn small; screen readers hear the live region.
    lapkor_show_panel: function(score, level, share) {
        const lines = {score: UTF8ToString(score), level: UTF8ToString(level),
                       share: UTF8ToString(share)};
        // A line whose text stays is left alone: a new text node would have the page laid out
        // and its layers committed again at the next frame.
        for (const line of Module["page"]["announcement"].parentElement
                 .querySelectorAll("[data-panel]")) {
            if (line.textContent !== lines[line.dataset.panel]) {
                line.textContent = lines[line.dataset.panel];
            }
        }
    },
});
