// The site as servers send it: the precompressed copies beside its files, and the server of
// tools/web.sh (tools/serve.py): the real type of every file, revalidation answered with 304,
// and a port that is taken or not a number refused in one line.
import {test} from "node:test";
import assert from "node:assert/strict";
import {spawn, spawnSync} from "node:child_process";
import {once} from "node:events";
import {readdir, readFile, stat} from "node:fs/promises";
import path from "node:path";
import {brotliDecompressSync, gunzipSync} from "node:zlib";
import {site} from "./harness.mjs";

const sources = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const serveScript = path.join(sources, "tools/serve.py");

// The server on `port`, once it has printed its address (or ended without one).
async function startServer(t, port = 0) {
    const server = spawn("python3", [serveScript, String(port), site], {stdio: ["ignore", "pipe", "pipe"]});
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
    assert.ok(names.includes("lapkor.wasm") && names.includes("LapkorSans-Bold.woff2"));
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
