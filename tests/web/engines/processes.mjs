// The programs a driver starts for a browser: each is ended when the driver closes it, and any
// still running when the test process leaves (a failed launch, a test that never closed its
// browser) is killed then, so that no server or browser outlives its test.
import {spawn} from "node:child_process";

const running = new Set();
process.once("exit", () => {
    for (const child of running) {
        child.kill("SIGKILL");
    }
});

// spawn()'s arguments; the child's standard error is kept (its last 4 KiB) to say why it ended.
export function startProgram(command, args, options = {}) {
    const child = spawn(command, args, {stdio: ["ignore", "ignore", "pipe"], ...options});
    running.add(child);
    child.errors = "";
    child.stderr?.setEncoding("utf8").on("data", (text) => {
        child.errors = (child.errors + text).slice(-4096);
    });
    child.ended = new Promise((resolve) => {
        child.once("exit", (code, signal) => {
            running.delete(child);
            resolve(signal ?? code);
        });
        child.once("error", (error) => {
            running.delete(child);
            resolve(error.message);
        });
    });
    return child;
}

// Asks the program to end, and kills it if it has not within `grace` ms.
export async function stopProgram(child, grace = 5000) {
    if (!running.has(child)) {
        return;
    }
    child.kill("SIGTERM");
    const timer = setTimeout(() => child.kill("SIGKILL"), grace);
    await child.ended;
    clearTimeout(timer);
}
