// The interface's waitFor for every driver: asked from node, on node's own clock, every 50 ms,
// since the page's timers and animation frames may be the tests' virtual ones that stand still.
import {setTimeout as sleep} from "node:timers/promises";

export async function pollUntil(evaluate, fn, arg, {timeout = 20000} = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
        const value = await evaluate(fn, arg);
        if (value) {
            return value;
        }
        if (Date.now() > deadline) {
            const given = arg === undefined ? "" : ` given ${JSON.stringify(arg)}`;
            throw new Error(`waited ${timeout} ms in vain for ${fn}${given}`);
        }
        await sleep(50);
    }
}
