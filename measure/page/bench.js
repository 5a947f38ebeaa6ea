"use strict";
// Loads what the page loads, then leaves the module as `lapkorBench` for tests/web/bench.mjs.
(async () => {
    const resources = await loadLapkorResources();
    globalThis.lapkorBench =
        await createLapkorBench({page: {canvas: document.getElementById("lapkor"), ...resources}});
})();
