// The site as servers send it: the precompressed copies beside its files, and the server of
// tools/web.sh (tools/serve.py): the real type of every file, revalidation answered with 304,
// connections kept open, the copies sent where taken, what a small static server refuses, and
// a port that is taken or not a number refused in one line.
import {test} from "node:test";
import assert from "node:assert/strict";
import {spawn, spawnSync} from "node:child_process";
import {once} from "node:events";
import {cp, mkdir, mkdtemp, readdir, readFile, rm, stat, symlink, writeFile} from "node:fs/promises";
import net from "node:net";
import {tmpdir} from "node:os";
import path from "node:path";
import {brotliDecompressSync, gunzipSync} from "node:zlib";
import {site} from "./harness.mjs";

const sources = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const serveScript = path.join(sources, "tools/serve.py");

// The server on `port`, once it has printed its address (or ended without one).
// `folder` is served instead of the site, with `env` added to the server's environment.
async function startServer(t, port = 0, {folder = site, env = {}} = {}) {
    const server = spawn("python3", [serveScript, String(port), folder],
                         {stdio: ["ignore", "pipe", "pipe"], env: {...process.env, ...env}});
    t.after(() => server.exitCode ?? server.kill());
    let stdout = "";
    let stderr = "";
    server.stderr.on("data", (data) => { stderr += data; });
    const exited = once(server, "exit").then(([code]) => ({code, stdout, stderr}));
    const address = new Promise((resolve) => server.stdout.on("data", (data) => {
        stdout += data;
        const found = stdout.match(/http:\/\/127\.0\.0\.1:\d+\//);
        if (found) {
            resolve({url: found[0]});
        }
    }));
    return Promise.race([address, exited]);
}

test("each text file and the module has a gzip and a Brotli copy of its very bytes", async () => {
    const names = await readdir(site);
    const originals = names.filter((name) => !/\.(gz|br)$/.test(name));
    const compressible = originals.filter((name) => /\.(html|js|css|svg|txt|webmanifest|wasm)$/.test(name));
    assert.ok(compressible.includes("lapkor.wasm") && compressible.includes("sw.js"));
    assert.deepEqual(names.filter((name) => /\.(gz|br)$/.test(name)).sort(),
                     compressible.flatMap((name) => [`${name}.br`, `${name}.gz`]).sort());
    for (const name of compressible) {
        const bytes = await readFile(path.join(site, name));
        assert.ok(gunzipSync(await readFile(path.join(site, `${name}.gz`))).equals(bytes), name);
        assert.ok(brotliDecompressSync(await readFile(path.join(site, `${name}.br`))).equals(bytes), name);
    }
});

test("every file of the site goes with its real type", async (t) => {
    const {url} = await startServer(t);
    const types = {
        ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
        ".css": "text/css; charset=utf-8", ".wasm": "application/wasm", ".svg": "image/svg+xml",
        ".png": "image/png", ".gif": "image/gif", ".jpg": "image/jpeg", ".woff2": "font/woff2",
        ".txt": "text/plain; charset=utf-8", ".webmanifest": "application/manifest+json",
        ".gz": "application/gzip", ".br": "application/octet-stream",
    };
    const names = await readdir(site);
    assert.ok(names.includes("lapkor.wasm") && names.includes("sw.js"));
    for (const name of names) {
        const response = await fetch(url + name);
        assert.equal(response.status, 200, name);
        assert.equal(response.headers.get("content-type"), types[path.extname(name)], name);
        await response.arrayBuffer();
    }
    assert.equal((await fetch(url)).headers.get("content-type"), types[".html"]);
});

test("a request that has the current file is answered 304, a stale one 200 with the file", async (t) => {
    const {url} = await startServer(t);
    const first = await fetch(url + "lapkor.wasm");
    const modified = first.headers.get("last-modified");
    assert.equal(Date.parse(modified), Math.floor((await stat(path.join(site, "lapkor.wasm"))).mtimeMs / 1000) * 1000);
    await first.arrayBuffer();
    const current = await fetch(url + "lapkor.wasm", {headers: {"If-Modified-Since": modified}});
    assert.equal(current.status, 304);
    assert.equal((await current.arrayBuffer()).byteLength, 0);
    const older = new Date(Date.parse(modified) - 1000).toUTCString();
    const stale = await fetch(url + "lapkor.wasm", {headers: {"If-Modified-Since": older}});
    assert.equal(stale.status, 200);
    assert.equal((await stale.arrayBuffer()).byteLength, (await stat(path.join(site, "lapkor.wasm"))).size);
});

test("a port that is taken is said in one line, with no address and a failing status", async (t) => {
    const {url} = await startServer(t);
    const port = new URL(url).port;
    const second = await startServer(t, port);
    assert.equal(second.code, 1);
    assert.equal(second.stdout, "");
    assert.equal(second.stderr, `tools/web.sh: port ${port} is taken; choose another with --port N\n`);
});

test("tools/web.sh refuses a port that is not a number before it builds anything", () => {
    for (const port of ["abc", "80a", "-1", "65536", "1e3", ""]) {
        const run = spawnSync(path.join(sources, "tools/web.sh"), ["--port", port], {encoding: "utf8"});
        assert.equal(run.status, 2, port);
        assert.equal(run.stdout, "", port);
        assert.equal(run.stderr, `tools/web.sh: --port needs a number from 0 to 65535, not '${port}'\n`);
    }
});

// One connection to the server that reads its answers one by one as they come, the bytes as
// they are on the wire; every wait ends after `limit` ms.
async function connect(url, limit = 5000) {
    const socket = net.connect(Number(new URL(url).port), "127.0.0.1");
    await once(socket, "connect");
    let buffer = Buffer.alloc(0);
    let ended = false;
    let wake = () => {};
    socket.on("data", (data) => {
        buffer = Buffer.concat([buffer, data]);
        wake();
    });
    // The server's end of the connection closed, whether or not ours has yet.
    for (const event of ["end", "close"]) {
        socket.on(event, () => {
            ended = true;
            wake();
        });
    }
    socket.on("error", () => {});
    const until = async (done) => {
        const deadline = Date.now() + limit;
        while (!done() && !ended) {
            const left = deadline - Date.now();
            assert.ok(left > 0, "the server answered in time");
            await new Promise((resolve) => {
                wake = resolve;
                setTimeout(resolve, left);
            });
        }
    };
    return {
        send: (text) => socket.write(text),
        // The next answer: its status, headers by lowercase name and body.
        answer: async ({head = false} = {}) => {
            await until(() => buffer.includes("\r\n\r\n"));
            const end = buffer.indexOf("\r\n\r\n");
            assert.ok(end >= 0, "an answer came before the connection closed");
            const [statusLine, ...lines] = buffer.subarray(0, end).toString("latin1").split("\r\n");
            const headers = Object.fromEntries(lines.map((line) => {
                const colon = line.indexOf(":");
                return [line.slice(0, colon).toLowerCase(), line.slice(colon + 1).trim()];
            }));
            assert.ok("content-length" in headers, "every answer says its length");
            const length = head ? 0 : Number(headers["content-length"]);
            await until(() => buffer.length >= end + 4 + length);
            const body = buffer.subarray(end + 4, end + 4 + length);
            buffer = buffer.subarray(end + 4 + length);
            return {status: Number(statusLine.split(" ")[1]), headers, body};
        },
        // Whether the server closes the connection within `limit` ms.
        closed: async () => {
            await until(() => false).catch(() => {});
            return ended;
        },
        close: () => socket.destroy(),
    };
}

const get = (address, headers = "") => `GET ${address} HTTP/1.1\r\nHost: 127.0.0.1\r\n${headers}\r\n`;

test("one connection carries request after request, each answer with its length", async (t) => {
    const {url} = await startServer(t);
    const client = await connect(url);
    t.after(client.close);
    for (const [address, file] of [["/", "index.html"], ["/sw.js", "sw.js"], ["/lapkor.wasm", "lapkor.wasm"],
                                   ["/reward.jpg", "reward.jpg"]]) {
        client.send(get(address));
        const {status, headers, body} = await client.answer();
        assert.equal(status, 200, address);
        assert.notEqual(headers.connection, "close", address);
        assert.ok(body.equals(await readFile(path.join(site, file))), address);
    }
    client.send(get("/information.svg", "Connection: close\r\n"));
    assert.equal((await client.answer()).status, 200);
    assert.ok(await client.closed());
});

test("a browser gets the copy in the encoding it takes, and every answer says that it varies", async (t) => {
    const {url} = await startServer(t);
    const decode = {br: brotliDecompressSync, gzip: gunzipSync, identity: (bytes) => bytes};
    const cases = [
        ["gzip, deflate, br", "br"], ["br", "br"], ["gzip", "gzip"], ["br;q=0, gzip", "gzip"],
        ["GZIP;q=0.5", "gzip"], ["deflate", "identity"], ["", "identity"], ["br;q=0, gzip;q=0", "identity"],
    ];
    for (const file of ["lapkor.wasm", "index.html", "sw.js"]) {
        const original = await readFile(path.join(site, file));
        for (const [accept, coding] of cases) {
            const client = await connect(url);
            client.send(get(`/${file}`, accept ? `Accept-Encoding: ${accept}\r\n` : ""));
            const {status, headers, body} = await client.answer();
            client.close();
            const label = `${file} with '${accept}'`;
            assert.equal(status, 200, label);
            assert.equal(headers.vary, "Accept-Encoding", label);
            assert.equal(headers["content-encoding"] ?? "identity", coding, label);
            assert.equal(headers["content-type"], file.endsWith(".wasm") ? "application/wasm" :
                file.endsWith(".html") ? "text/html; charset=utf-8" : "text/javascript; charset=utf-8", label);
            assert.equal(Number(headers["content-length"]), body.length, label);
            assert.ok(decode[coding](body).equals(original), label);
        }
    }
    // A picture has no copies, so nothing varies.
    const client = await connect(url);
    client.send(get("/reward.jpg", "Accept-Encoding: br, gzip\r\n"));
    const {headers} = await client.answer();
    client.close();
    assert.equal(headers.vary, undefined);
    assert.equal(headers["content-encoding"], undefined);
});

test("what the server refuses is answered with a status and the connection closed", async (t) => {
    const {url} = await startServer(t);
    const header = (bytes) => `X-Filler: ${"a".repeat(bytes)}\r\n`;
    const cases = [
        ["headers of 20 kB", get("/", header(20000)), 431],
        ["97 headers of 65,000 bytes", get("/", header(65000).repeat(97)), 431],
        ["101 short headers", get("/", Array.from({length: 101}, (_, i) => `X-${i}: 1\r\n`).join("")), 431],
        ["a NUL", get("/index.html%00.png"), 400],
        ["a NUL alone", get("/%00"), 400],
        ["a broken escape", get("/%zz"), 400],
        ["a cut escape", get("/index.html%2"), 400],
        ["bytes that are no UTF-8", get("/%ff%fe"), 400],
        ["a way up", get("/../index.html"), 400],
        ["an escaped way up", get("/%2e%2e/index.html"), 400],
        ["no leading slash", get("index.html"), 400],
        ["no version", "GET /\r\n\r\n", 400],
        ["a line of garbage", "GARBAGE\r\n\r\n", 400],
        ["a header with no colon", get("/", "Broken\r\n"), 400],
        ["a body", get("/", "Content-Length: 5\r\n") + "hello", 413],
        ["another protocol", "GET / HTTP/2.0\r\n\r\n", 505],
    ];
    for (const [label, request, expected] of cases) {
        const client = await connect(url);
        client.send(request);
        const {status, headers, body} = await client.answer();
        assert.equal(status, expected, label);
        assert.equal(headers.connection, "close", label);
        assert.ok(!/Traceback|File "/.test(body.toString()), label);
        assert.ok(await client.closed(), label);
        client.close();
    }
    // It still serves after all that.
    assert.equal((await fetch(url)).status, 200);
});

test("a folder is never listed, and nothing outside the site is served through a link", async (t) => {
    const copy = await mkdtemp(path.join(tmpdir(), "lapkor-site-"));
    const outside = await mkdtemp(path.join(tmpdir(), "lapkor-outside-"));
    t.after(() => Promise.all([rm(copy, {recursive: true}), rm(outside, {recursive: true})]));
    await cp(site, copy, {recursive: true});
    await writeFile(path.join(outside, "secret.txt"), "not the site's\n");
    await mkdir(path.join(copy, "empty"));
    await mkdir(path.join(copy, "sub"));
    await writeFile(path.join(copy, "sub/index.html"), "<!DOCTYPE html><title>sub</title>\n");
    await symlink(path.join(outside, "secret.txt"), path.join(copy, "secret.txt"));
    await symlink(outside, path.join(copy, "elsewhere"));
    await symlink(path.join(copy, "sw.js"), path.join(copy, "alias.js"));
    const {url} = await startServer(t, 0, {folder: copy});
    const cases = [
        ["/empty/", 404, null], ["/empty", 301, "/empty/"], ["/sub/", 200, "sub/index.html"],
        ["/sub", 301, "/sub/"], ["/secret.txt", 404, null], ["/elsewhere/secret.txt", 404, null],
        ["/elsewhere/", 404, null], ["/alias.js", 200, "sw.js"], ["/missing.js", 404, null],
        ["/", 200, "index.html"], ["/index.html?x=1", 200, "index.html"],
    ];
    for (const [address, expected, file] of cases) {
        const client = await connect(url);
        client.send(get(address));
        const {status, headers, body} = await client.answer();
        client.close();
        assert.equal(status, expected, address);
        if (status === 301) {
            assert.equal(headers.location, file, address);
        } else if (file) {
            assert.ok(body.equals(await readFile(path.join(copy, file))), address);
        } else {
            assert.ok(!body.includes("secret") && !body.includes("<a href"), address);
        }
    }
});

test("every answer says its type is meant, the page's policy and no version of the server", async (t) => {
    const {url} = await startServer(t);
    const html = await readFile(path.join(site, "index.html"), "utf8");
    const policy = html.match(/http-equiv="Content-Security-Policy"\s+content="([^"]*)"/)[1];
    for (const address of ["", "lapkor.wasm", "reward.jpg", "missing", "%00"]) {
        const response = await fetch(url + address);
        await response.arrayBuffer();
        assert.equal(response.headers.get("x-content-type-options"), "nosniff", address);
        assert.equal(response.headers.get("content-security-policy"), `${policy}; frame-ancestors 'self'`, address);
        assert.equal(response.headers.get("server"), "lapkor", address);
    }
});

test("a connection that sends nothing, or half a request, is closed after the timeout", async (t) => {
    const {url} = await startServer(t, 0, {env: {LAPKOR_SERVE_TIMEOUT: "1"}});
    for (const [label, request] of [["nothing", ""], ["half a line", "GET /ind"],
                                    ["half the headers", "GET / HTTP/1.1\r\nHost: 127"],
                                    ["idle after an answer", get("/sw.js")]]) {
        const client = await connect(url, 4000);
        const started = Date.now();
        client.send(request);
        if (label === "idle after an answer") {
            assert.equal((await client.answer()).status, 200);
        }
        assert.ok(await client.closed(), label);
        assert.ok(Date.now() - started >= 900, label);
        client.close();
    }
});

test("serve.py takes a port of ASCII digits only, up to 65535", () => {
    for (const port of ["\u0663", "\u0663\u0660\u0660\u0660", "\uff18\uff10", "abc", "-1", "65536", "1e3", "",
                        " 80", "80 ", "+80", "123456"]) {
        const run = spawnSync("python3", [serveScript, port, site], {encoding: "utf8", timeout: 10000});
        assert.equal(run.status, 1, port);
        assert.equal(run.stdout, "", port);
        assert.equal(run.stderr, "usage: serve.py PORT FOLDER (PORT 0 to 65535)\n", port);
    }
});

test("200 clients at once are all answered, while 100 idle ones hold their connections", async (t) => {
    const {url} = await startServer(t);
    const idle = await Promise.all(Array.from({length: 100}, () => connect(url)));
    t.after(() => idle.forEach((client) => client.close()));
    const clients = await Promise.all(Array.from({length: 200}, () => connect(url, 20000)));
    clients.forEach((client) => client.send(get("/index.html", "Connection: close\r\n")));
    const answers = await Promise.all(clients.map((client) => client.answer()));
    clients.forEach((client) => client.close());
    assert.deepEqual(answers.map((answer) => answer.status), Array(200).fill(200));
});
