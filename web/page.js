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
    try {
        await createLapkor(await loadLapkorResources(canvas));
    } catch (error) {
        refuse("Hru se nepodařilo spustit: " + (error && error.message ? error.message : error));
    }
})();
