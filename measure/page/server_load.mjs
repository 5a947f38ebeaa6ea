// Figures of the page's server as tools/web.sh runs it (web/server/serve.mjs: nginx with
// web/server's configuration) under slow and careless clients, printed, not judged: ordinary
// requests while 300 clients send half a request a byte at a time and connect again when cut
// off, while 300 keep-alive clients hold their connections idle, and with the server's output
// on a pipe whose reader has ended or that nobody reads. Run after tools/web.sh --build:
//   node measure/page/server_load.mjs [SECONDS-PER-CASE]
import {spawn} from "node:child_process";
import {once} from "node:events";
import {mkdtemp, rm} from "node:fs/promises";
import {get} from "node:http";
import net from "node:net";
import {tmpdir} from "node:os";
import path from "node:path";
import {site} from "../../tests/web/support/harness.mjs";

const sources = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const seconds = Number(process.argv[2] ?? 20);
const crowd = 300;
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The server on a free port, its output on pipes: {url, server, close}.
async function startServer() {
    const runs = await mkdtemp(path.join(tmpdir(), "lapkor-load-"));
    const server = spawn("node", [path.join(sources, "web/server/serve.mjs"), "0", site, runs],
                         {stdio: ["ignore", "pipe", "pipe"]});
    let printed = "";
    const url = await new Promise((resolve, reject) => {
        server.stdout.on("data", (data) => {
            printed += data;
            const found = printed.match(/http:\/\/127\.0\.0\.1:\d+\//);
            if (found) {
                resolve(found[0]);
            }
        });
        server.on("exit", () => reject(new Error(`the server ended: ${printed}`)));
    });
    const ended = once(server, "exit");
    return {url, server, close: async () => {
        server.kill();
        await ended;
        await rm(runs, {recursive: true, force: true});
    }};
}

// One ordinary request on a connection of its own: its time in ms, or null with no whole answer
// within 10 s.
function ordinary(url) {
    const start = performance.now();
    return new Promise((resolve) => {
        const request = get(url, {agent: false, timeout: 10000}, (response) => {
            response.resume();
            response.on("end", () => resolve(response.statusCode === 200 ? performance.now() - start : null));
            response.on("error", () => resolve(null));
        });
        request.on("timeout", () => request.destroy());
        request.on("error", () => resolve(null));
    });
}

// Ordinary requests, eight at a time, for `seconds`: how many had an answer, and their times.
async function ordinaryRequests(url) {
    const times = [];
    let failed = 0;
    const end = Date.now() + seconds * 1000;
    await Promise.all(Array.from({length: 8}, async () => {
        while (Date.now() < end) {
            const time = await ordinary(url + "lapkor.wasm");
            time === null ? ++failed : times.push(time);
            await pause(100);
        }
    }));
    times.sort((a, b) => a - b);
    const at = (share) => times[Math.min(times.length - 1, Math.floor(times.length * share))]?.toFixed(1);
    return `ordinary requests answered ${times.length} of ${times.length + failed}, ` +
        `median ${at(0.5)} ms, p99 ${at(0.99)} ms, slowest ${times.at(-1)?.toFixed(1)} ms`;
}

// `crowd` clients that each send the start of a request and then a byte a second, connecting
// again whenever the server cuts them off.
function slowClients(port) {
    let running = true;
    let cutOff = 0;
    const sockets = new Set();
    const client = () => {
        if (!running) {
            return;
        }
        const socket = net.connect(port, "127.0.0.1", () => socket.write("GET / HTTP/1.1\r\nHost: x\r\nX-Slow: "));
        sockets.add(socket);
        const drip = setInterval(() => socket.writable && socket.write("a"), 1000);
        socket.on("error", () => {});
        socket.on("data", () => {});
        socket.on("close", () => {
            clearInterval(drip);
            sockets.delete(socket);
            if (running) {
                ++cutOff;
                setTimeout(client, 10);
            }
        });
    };
    for (let i = 0; i < crowd; ++i) {
        client();
    }
    return () => {
        running = false;
        sockets.forEach((socket) => socket.destroy());
        return cutOff;
    };
}

// `crowd` clients that each send one whole request at once and keep the connection open after
// it: the slowest answer's time.
async function idleClients(port) {
    const sockets = [];
    const times = await Promise.all(Array.from({length: crowd}, () => new Promise((resolve) => {
        const start = performance.now();
        const socket = net.connect(port, "127.0.0.1", () => socket.write("GET /information.svg HTTP/1.1\r\nHost: x\r\n\r\n"));
        sockets.push(socket);
        socket.on("error", () => resolve(Infinity));
        socket.once("data", () => resolve(performance.now() - start));
    })));
    return {slowest: Math.max(...times), close: () => sockets.forEach((socket) => socket.destroy())};
}

async function measure(name, run) {
    const server = await startServer();
    try {
        console.log(`${name}: ${await run(server)}`);
    } finally {
        await server.close();
    }
}

await measure(`${crowd} slow clients sending half a request`, async ({url}) => {
    const stop = slowClients(Number(new URL(url).port));
    await pause(1000);
    const figures = await ordinaryRequests(url);
    return `${figures}; the slow ones cut off ${stop()} times`;
});
await measure(`${crowd} keep-alive clients holding their connections`, async ({url}) => {
    const idle = await idleClients(Number(new URL(url).port));
    const figures = await ordinaryRequests(url);
    idle.close();
    return `slowest of their first answers ${idle.slowest.toFixed(1)} ms; ${figures}`;
});
await measure("its output on a pipe whose reader has ended", async ({url, server}) => {
    server.stdout.destroy();
    server.stderr.destroy();
    return ordinaryRequests(url);
});
await measure("its output on a pipe nobody reads", async ({url, server}) => {
    server.stdout.pause();
    server.stderr.pause();
    const answered = [];
    for (let i = 0; i < 5000; i += 50) {
        answered.push(...await Promise.all(Array.from({length: 50}, () => ordinary(url + "favicon.png"))));
    }
    return `${answered.filter((time) => time !== null).length} of ${answered.length} requests answered`;
});
