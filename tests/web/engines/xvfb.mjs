// An X server of the test's own, for a browser that draws only on a screen. The server picks a
// free display number itself and writes it (-displayfd), so that tests running at the same time
// never take the same one; a test needs no DISPLAY of its own.
import {startProgram, stopProgram} from "./processes.mjs";

// -> {display: ":N", pid, close()} with one screen of width × height pixels.
export async function startXvfb(width, height) {
    const server = startProgram("Xvfb", [
        "-displayfd", "3", "-nolisten", "tcp", "-noreset", "-screen", "0", `${width}x${height}x24`,
    ], {stdio: ["ignore", "ignore", "pipe", "pipe"]});
    let written = "";
    const number = await new Promise((resolve, reject) => {
        server.stdio[3].setEncoding("utf8").on("data", (text) => {
            written += text;
            if (written.includes("\n")) {
                resolve(written.trim());
            }
        });
        server.ended.then((end) => reject(new Error(`Xvfb ended (${end}): ${server.errors}`)));
    });
    return {display: `:${number}`, pid: server.pid, close: () => stopProgram(server)};
}
