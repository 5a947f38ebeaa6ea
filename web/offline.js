"use strict";
// Installs the worker that keeps the page's files, so that the game plays offline after one
// visit. A new build's worker waits until no page of the old build is open; a page that is the
// only one open and whose play has not started yet lets it take over at once and loads again,
// so that a reload brings a new build without cutting a play short.
(() => {
    if (!("serviceWorker" in navigator)) {
        return;
    }
    const box = document.getElementById("box");
    let played = false;
    box.addEventListener("close", () => { played = true; }, {once: true});
    let handedOver = false;
    const handOver = (worker) => {
        if (!played && navigator.serviceWorker.controller) {
            handedOver = true;
            worker.postMessage("take over");
        }
    };
    navigator.serviceWorker.addEventListener("controllerchange", () => {
        if (handedOver && !played) {
            location.reload();
        }
    });
    navigator.serviceWorker.register("sw.js", {scope: "./"}).then((registration) => {
        if (registration.waiting) {
            handOver(registration.waiting);
        }
        registration.addEventListener("updatefound", () => {
            const worker = registration.installing;
            worker.addEventListener("statechange", () => {
                if (worker.state === "installed") {
                    handOver(worker);
                }
            });
        });
    }, () => {
        // Without the worker the game still plays, only not offline.
    });
})();
