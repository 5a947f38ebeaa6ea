"use strict";
// The page's clocks and timers on virtual time, for the tests that run in every engine: the
// tests' server puts this first into index.html when asked to, and then the game's clock
// (performance.now), the wall clock (Date.now), the timeouts, the intervals and the animation
// frames all stand still until the test moves them with lapkorClock.runFor(ms). Time starts
// at 0, as a stopped Playwright clock's does, so every engine plays the very same play.
(() => {
    let now = 0;
    let lastId = 0;
    // Each pending timer by its id: when it is due, its period if it repeats, what it calls.
    const timers = new Map();
    const add = (callback, delay, interval, args) => {
        const id = ++lastId;
        const wait = Math.max(0, Number(delay) || 0);
        // An interval of 0 would be due again at once, for ever.
        timers.set(id, {at: now + wait, interval: interval ? Math.max(1, wait) : 0, callback, args});
        return id;
    };
    const clear = (id) => { timers.delete(id); };
    // The first timer due by `end`, the earliest armed first among those due together.
    const nextDue = (end) => {
        let found = null;
        for (const [id, timer] of timers) {
            if (timer.at <= end && (found === null || timer.at < found[1].at)) {
                found = [id, timer];
            }
        }
        return found;
    };
    // What the page's own promises do after a timer runs before the next timer: a task of the
    // browser's own that the clock does not hold back.
    const channel = new MessageChannel();
    const afterTask = () => new Promise((resolve) => {
        channel.port1.onmessage = resolve;
        channel.port2.postMessage(null);
    });

    globalThis.setTimeout = (callback, delay, ...args) => add(callback, delay, false, args);
    globalThis.setInterval = (callback, delay, ...args) => add(callback, delay, true, args);
    globalThis.clearTimeout = clear;
    globalThis.clearInterval = clear;
    // A frame every 16 ms of the virtual time.
    globalThis.requestAnimationFrame = (callback) =>
        add(() => callback(now), 16 - now % 16, false, []);
    globalThis.cancelAnimationFrame = clear;
    Object.defineProperty(performance, "now", {value: () => now, configurable: true});
    Object.defineProperty(Date, "now", {value: () => now, configurable: true});

    globalThis.lapkorClock = {
        // Moves the time `ms` on, running each timer due at its own time, in time order.
        async runFor(ms) {
            const end = now + ms;
            for (let due = nextDue(end); due !== null; due = nextDue(end)) {
                const [id, timer] = due;
                now = timer.at;
                if (timer.interval) {
                    timer.at += timer.interval;
                } else {
                    timers.delete(id);
                }
                try {
                    timer.callback(...timer.args);
                } catch (error) {
                    // Said as an uncaught error of the page, as a real timer's would be.
                    reportError(error);
                }
                await afterTask();
            }
            now = end;
        },
    };
})();
