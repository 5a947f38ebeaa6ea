"use strict";
// Starts the game once what it draws with is loaded; where the browser cannot run it, the page
// says so instead. The module finds all of the page in `page`: its elements, never by their ids,
// the pictures and the recordings' controls.
(async () => {
    const element = (id) => document.getElementById(id);
    const recordings = makeLapkorRecordings();
    const page = {
        canvas: element("lapkor"),
        touchKeys: [...document.querySelectorAll(".touch-key")],
        box: element("box"),
        boxTitle: element("box-title"),
        boxPrompt: element("box-prompt"),
        boxOk: element("box-ok"),
        announcement: element("announcement"),
        newPlay: element("new-play"),
        recordings,
        challenges: makeLapkorChallenges(recordings),
    };
    const refuse = (text) => {
        const note = element("unsupported");
        note.textContent = text;
        note.hidden = false;
        page.canvas.hidden = true;
        page.touchKeys.forEach((button) => { button.hidden = true; });
    };
    // A new play is the page loaded afresh, from the start-up box on, as the first one was; an
    // app installed on a home screen, which has no reload of its own, gets it from its worker.
    page.newPlay.addEventListener("click", () => location.reload());
    if (location.protocol === "file:") {
        refuse("Hra se musí otevřít z webového serveru, ne ze souboru: spusťte tools/web.sh " +
               "a otevřete adresu, kterou vypíše (http://127.0.0.1:8000/).");
        return;
    }
    if (typeof WebAssembly !== "object" || typeof createLapkor !== "function") {
        refuse("Tento prohlížeč hru nespustí: neumí WebAssembly.");
        return;
    }
    // Asked of a canvas of its own: the page's canvas keeps the first context made on it, and
    // that must be the module's, opaque.
    if (!document.createElement("canvas").getContext?.("2d")) {
        refuse("Tento prohlížeč hru nespustí: neumí kreslit na plátno (canvas).");
        return;
    }
    let started;
    const start = new Promise((resolve) => { started = resolve; });
    try {
        // The module is fetched and compiled while the faces and pictures load, not after them.
        const [resources, module] = await Promise.all([
            loadLapkorResources(start),
            WebAssembly.compileStreaming(fetch("lapkor.wasm", {credentials: "same-origin"})),
        ]);
        let failed;
        const failure = new Promise((resolve, reject) => { failed = reject; });
        const lapkor = await Promise.race([failure, createLapkor({
            page: {...page, ...resources},
            instantiateWasm: (imports, receive) => {
                WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module), failed);
                return {};
            },
        })]);
        // Called here rather than by the module, so that what stops the start is said below.
        lapkor.callMain();
        started();
    } catch (error) {
        refuse("Hru se nepodařilo spustit: " + (error && error.message ? error.message : error));
    }
})();
