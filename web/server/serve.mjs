// The server of tools/web.sh: the site in FOLDER through nginx on 127.0.0.1:PORT (0: any free
// port), its configuration and logs in RUNS/PORT, until Ctrl+C (or SIGTERM) stops both.
//     node web/server/serve.mjs PORT FOLDER RUNS
import path from "node:path";
import {PortTaken, startNginx} from "./nginx.mjs";

const [port, folder, runs] = process.argv.slice(2);
const fail = (words) => {
    console.error(`tools/web.sh: ${words}`);
    process.exit(1);
};
// Nobody may read what it prints (its output piped into a reader that has ended): it serves on.
process.stdout.on("error", () => {});
process.stderr.on("error", () => {});

let server;
try {
    server = await startNginx({folder, port: Number(port), runs});
} catch (error) {
    fail(error instanceof PortTaken ? `port ${port} is taken; choose another with --port N` :
        error.code === "EACCES" ? `port ${port} is not open to this user; choose another with --port N` :
        error.message);
}
process.stderr.write(server.warnings);
let stopping = false;
for (const signal of ["SIGINT", "SIGTERM", "SIGHUP"]) {
    process.on(signal, async () => {
        stopping = true;
        await server.close();
        process.exit(0);
    });
}
console.log(`Lapkor in the browser: ${server.url} (Ctrl+C stops the server; logs in ${server.run})`);
const [code, signal] = await server.ended;
if (!stopping) {
    fail(`nginx ended (${signal ?? code}); see ${path.join(server.run, "error.log")}`);
}
