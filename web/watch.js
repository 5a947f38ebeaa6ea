"use strict";
// The page's recordings: "Uložit záznam" saves the play so far as a text file, "Sdílet" shares
// it as a link to this page whose fragment holds the play, "Přehrát záznam" (or a file dropped
// on the page) opens one to watch, as does the page opened or sent to such a link, and the watching's
// own controls pause it and change its speed, for a touch screen as for a keyboard. page.js
// hands what this makes to the module as `page.recordings`, and the module connects to it once
// it runs; the file is read and written by the browser and sent nowhere, and the link goes only
// where the player sends it.
/* exported makeLapkorRecordings */
function makeLapkorRecordings() {
    const element = (id) => document.getElementById(id);
    // A recording of nine hours of play is some 24 MB; anything much larger is no recording.
    const largest = 128 << 20;
    // The watching's speeds by their power of two.
    const speeds = new Map([[-2, "¼×"], [-1, "½×"], [0, "1×"], [1, "2×"], [2, "4×"], [3, "8×"],
                            [4, "16×"]]);
    let actions = null;
    let opened = null;
    let openedName = "";
    // The play the page was opened with, if any, as the module asks after start-up; the one it
    // has been sent to since, once the module is told.
    let pageLink = location.hash.slice(1);
    // A new play is one's own: the page loaded afresh without the link (this runs before
    // page.js's reload).
    element("new-play").addEventListener("click", () => {
        if (location.hash !== "") {
            history.replaceState(null, "", location.pathname + location.search);
        }
    });

    // The player reads the page's Czech; the replay's own words for what is wrong are kept
    // beside it, for whoever looks closer at the note. A problem stays until the next note; a
    // notice of what went well, said politely, goes by itself after `noticeMs` (0: stays).
    const noticeMs = 6000;
    let noticeTimer = 0;
    const note = (id, text) => {
        const shown = element(id);
        shown.textContent = text;
        shown.hidden = text === "";
    };
    const say = (text, detail = "") => {
        clearTimeout(noticeTimer);
        note("recording-notice", "");
        note("recording-problem", text);
        element("recording-problem").title = detail;
    };
    const tell = (text, lasting = noticeMs) => {
        say("");
        note("recording-notice", text);
        if (lasting > 0) {
            noticeTimer = setTimeout(() => note("recording-notice", ""), lasting);
        }
    };
    const open = async (file) => {
        if (!actions || !file || element("box").open) {
            return;
        }
        openedName = file.name;
        if (file.size > largest) {
            say(`Soubor „${file.name}“ je na záznam hry příliš velký.`);
            return;
        }
        opened = new Uint8Array(await file.arrayBuffer());
        say("");
        actions.opened(opened.length);
    };
    // A press of a button with a pointer leaves the focus where it was; the keyboard reaches
    // them all, and the game's keys go on reaching the game whatever has the focus.
    const button = (id, click) => {
        element(id).addEventListener("pointerdown", (event) => event.preventDefault());
        element(id).addEventListener("click", click);
    };
    // The controls type the watching's keys, as the touch keys type the game's.
    const type = (key) => dispatchEvent(new KeyboardEvent("keydown", {key, cancelable: true}));
    const twoDigits = (n) => String(n).padStart(2, "0");
    // Where the browser neither shares nor copies, the link is shown to be copied by hand.
    const showLink = (url) => {
        const field = element("share-link");
        field.value = url;
        field.hidden = false;
        field.focus();
        field.select();
        tell("Odkaz na záznam hry si zkopírujte z pole vedle.", 0);
    };
    // Once a control the focus is on has gone or no longer acts, the focus goes on to the
    // first of `next` that acts; so too after "Přehrát záznam" (`after`) has opened a recording.
    const passFocus = (had, next, after = null) => {
        const gone = had instanceof HTMLElement && had.closest("#actions") &&
            (had.disabled || !had.checkVisibility());
        if (gone || (after !== null && had === element(after))) {
            next.map(element).find((control) => !control.disabled)?.focus();
        }
    };
    let watchingShown = false;
    // What is wrong with the link the page was opened with, by LinkError::Kind.
    const linkProblems = [
        "Odkaz neobsahuje záznam hry.",
        "Odkaz na záznam je z novější verze hry, tato ho přehrát neumí.",
        "Odkaz na záznam je poškozený: je useknutý nebo změněný.",
        "Odkaz na záznam je na záznam hry příliš dlouhý.",
    ];

    return {
        // The module's speeds run from the power of two `slowest` to `fastest`: the page names
        // each of them and no other.
        connect(connected, {slowest, fastest}) {
            const powers = [...speeds.keys()];
            if (powers.length !== fastest - slowest + 1 ||
                powers.some((power) => power < slowest || power > fastest)) {
                throw new Error(`the page names the speeds ${powers.join(" ")}, ` +
                                `the module's run from ${slowest} to ${fastest}`);
            }
            actions = connected;
            const picker = element("recording-file");
            // The play stands still while the chooser is open, and goes on when it closes
            // with nothing chosen: a cancel, or where that is not told, the focus back.
            let choosing = false;
            const chosen = () => {
                if (choosing) {
                    choosing = false;
                    actions.choosing(false);
                }
            };
            button("watch-recording", () => {
                choosing = true;
                actions.choosing(true);
                picker.click();
            });
            picker.addEventListener("cancel", chosen);
            addEventListener("focus", chosen);
            picker.addEventListener("change", () => {
                chosen();
                open(picker.files[0]);
                picker.value = "";
            });
            addEventListener("dragover", (event) => event.preventDefault());
            addEventListener("drop", (event) => {
                event.preventDefault();
                open(event.dataTransfer.files[0]);
            });
            element("recording-problem").addEventListener("click", () => say(""));
            // A link pasted into the address of the open page is watched as if opened with it;
            // the page still at its box is opened with it anew, as nothing has been played.
            addEventListener("hashchange", () => {
                if (location.hash.length <= 1) {
                    return;
                }
                if (element("box").open) {
                    location.reload();
                    return;
                }
                pageLink = location.hash.slice(1);
                say("");
                actions.linked();
            });
            element("watch-recording").disabled = false;
            button("save-recording", () => actions.save());
            button("share-recording", () => actions.share());
            button("watch-pause", () => type(" "));
            button("watch-slower", () => type("-"));
            button("watch-faster", () => type("+"));
            button("watch-stop", () => type("Escape"));
        },
        offerSaving() {
            element("save-recording").disabled = false;
            element("share-recording").disabled = false;
        },
        // Handed to the browser's sharing where it has one, else copied to the clipboard.
        async share(fragment, text) {
            if (fragment === "") {
                return;
            }
            const url = `${location.origin}${location.pathname}${location.search}#${fragment}`;
            if (typeof navigator.share === "function") {
                try {
                    await navigator.share({title: "Lapkor", text, url});
                    return;
                } catch (error) {
                    // The player changed their mind: nothing more to do.
                    if (error && error.name === "AbortError") {
                        return;
                    }
                }
            }
            if (navigator.clipboard && typeof navigator.clipboard.writeText === "function") {
                try {
                    await navigator.clipboard.writeText(url);
                    tell("Odkaz je zkopírován do schránky.");
                    return;
                } catch {
                    // Not allowed here: shown instead.
                }
            }
            showLink(url);
        },
        pageLink() {
            return pageLink;
        },
        // Asked while the play stands still; a play kept is one's own again, without the link.
        askToWatch() {
            const agreed = confirm("Přehrát záznam z odkazu? Hra, kterou hrajete, tím skončí. " +
                                   "Chcete-li si ji nechat, zvolte Zrušit a uložte ji tlačítkem " +
                                   "„Uložit záznam“.");
            if (!agreed) {
                history.replaceState(null, "", location.pathname + location.search);
            }
            return agreed;
        },
        refuseLink(kind, line, problem) {
            say(line > 0 ? `Odkaz na záznam je poškozený: chyba na řádku ${line}.`
                         : linkProblems[kind] ?? linkProblems[2], problem);
        },
        // Saved under the time of saving: lapkor-20261218-223045.txt.
        save(bytes) {
            const now = new Date();
            const link = document.createElement("a");
            link.download = `lapkor-${now.getFullYear()}${twoDigits(now.getMonth() + 1)}` +
                `${twoDigits(now.getDate())}-${twoDigits(now.getHours())}` +
                `${twoDigits(now.getMinutes())}${twoDigits(now.getSeconds())}.txt`;
            link.href = URL.createObjectURL(new Blob([bytes], {type: "text/plain"}));
            link.click();
            setTimeout(() => URL.revokeObjectURL(link.href), 0);
        },
        takeOpened() {
            const bytes = opened;
            opened = null;
            return bytes;
        },
        refuse(line, problem) {
            say(line > 0 ? `Soubor „${openedName}“ nejde přehrát: chyba na řádku ${line}.`
                         : `Soubor „${openedName}“ není záznam hry.`, problem);
        },
        // Watching ends in a new play, which is the page loaded afresh.
        stop() {
            element("new-play").click();
        },
        // What the races (challenges.js) share of the controls: a button that acts as these do,
        // a key typed as they type theirs, and the play's controls back in the watching's place.
        button,
        type,
        showPlaying() {
            element("watch-controls").hidden = true;
            element("save-recording").hidden = false;
            element("share-recording").hidden = false;
            document.querySelectorAll(".touch-key").forEach((key) => { key.hidden = false; });
        },
        showWatching({paused, speed, line, finished}) {
            const had = document.activeElement;
            element("save-recording").hidden = true;
            element("share-recording").hidden = true;
            element("share-link").hidden = true;
            // The game's keys do nothing while a recording plays.
            document.querySelectorAll(".touch-key").forEach((key) => { key.hidden = true; });
            element("watch-controls").hidden = false;
            element("watch-pause").textContent = paused ? "Pokračovat" : "Pozastavit";
            // At the end only "Konec" still acts.
            for (const id of ["watch-pause", "watch-slower", "watch-faster"]) {
                element(id).disabled = finished;
            }
            element("watch-speed").textContent = speeds.get(speed);
            element("watch-status").textContent =
                finished ? `Konec záznamu (řádek ${line})` :
                paused ? `Pozastaveno na řádku ${line}` : "Přehrává se záznam";
            passFocus(had, ["watch-pause", "watch-stop"], watchingShown ? null : "watch-recording");
            watchingShown = true;
        },
    };
}
