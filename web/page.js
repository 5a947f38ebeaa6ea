"use strict";
// Starts the game once what it draws with is loaded; where the browser cannot run it, the page
// says so instead.
(async () => {
    const canvas = document.getElementById("lapkor");
    const refuse = (text) => {
        const note = document.getElementById("unsupported");
        note.textContent = text;
        note.hidden = false;
        canvas.hidden = true;
        document.getElementById("touch-keys").hidden = true;
    };
    if (typeof WebAssembly !== "object" || typeof createLapkor !== "function") {
        refuse("Tento prohlížeč hru nespustí: neumí WebAssembly.");
        return;
    }
    if (!canvas.getContext || !canvas.getContext("2d")) {
        refuse("Tento prohlížeč hru nespustí: neumí kreslit na plátno (canvas).");
        return;
    }
    // A new play is the page loaded afresh, from the start-up box on, as the first one was.
    document.getElementById("new-play").addEventListener("click", () => location.reload());
    try {
        await createLapkor(await loadLapkorResources(canvas));
    } catch (error) {
        refuse("Hru se nepodařilo spustit: " + (error && error.message ? error.message : error));
    }
})();
