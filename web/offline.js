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
    const whenInstalled = (worker) => {
        const check = () => {
            if (worker.state === "installed") {
                handOver(worker);
            }
        };
        check();
        worker.addEventListener("statechange", check);
    };
    // Once the page has loaded: the install asks again for every file, which would otherwise
    // share the link with the files of the first frame and fetch the ones not there yet twice.
    const register = () => navigator.serviceWorker.register("sw.js", {scope: "./"}).then((registration) => {
        // The load itself may have found the new build before this script ran.
        const pending = registration.waiting ?? registration.installing;
        if (pending) {
            whenInstalled(pending);
        }
        registration.addEventListener("updatefound", () => whenInstalled(registration.installing));
    }, () => {
        // Without the worker the game still plays, only not offline.
    });
    if (document.readyState === "complete") {
        register();
    } else {
        addEventListener("load", register, {once: true});
    }
})();
