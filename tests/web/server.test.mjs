// The site as tools/web.sh serves it (web/server/serve.mjs, nginx with web/server's
// configuration): the precompressed copies beside its files, each file with its real type and
// the page's headers, the Brotli copy where it is taken (on every request of a connection),
// validators and ranges, a port that is taken refused in one line, and Ctrl+C stopping nginx.
import {test} from "node:test";
import assert from "node:assert/strict";
import {spawn, spawnSync} from "node:child_process";
import {once} from "node:events";
import {mkdtemp, readdir, readFile, rm, stat} from "node:fs/promises";
import {Agent, get} from "node:http";
import {tmpdir} from "node:os";
import path from "node:path";
import {brotliDecompressSync, gunzipSync} from "node:zlib";
import {site} from "./support/harness.mjs";

const sources = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");

// What tools/web.sh runs once the site is built, on `port`, until it has printed its address
// or ended: {url, server, runs, exited}. In a process group of its own, as a terminal's
// foreground job is, so that a Ctrl+C can be sent to the whole group.
async function startServer(t, port = 0) {
    const runs = await mkdtemp(path.join(tmpdir(), "lapkor-runs-"));
    const server = spawn("node", [path.join(sources, "web/server/serve.mjs"), String(port), site, runs],
                         {stdio: ["ignore", "pipe", "pipe"], detached: true});
    let stdout = "";
    let stderr = "";
    server.stderr.on("data", (data) => { stderr += data; });
    const exited = once(server, "close").then(([code]) => ({code, stdout, stderr}));
    t.after(async () => {
        if (server.exitCode === null) {
            server.kill();
            await exited;
        }
        await rm(runs, {recursive: true, force: true});
    });
    const address = new Promise((resolve) => server.stdout.on("data", (data) => {
        stdout += data;
        const found = stdout.match(/http:\/\/127\.0\.0\.1:\d+\//);
        if (found) {
            resolve({url: found[0], server, runs, exited});
        }
    }));
    return Promise.race([address, exited]);
}

// GET `url` on the one connection `agent` keeps: {status, headers, body}. `url` may be
// {port, path} instead, for a path sent as it is, not as an URL would put it.
const fetchOn = (agent, url, headers = {}) => new Promise((resolve, reject) => {
    const target = typeof url === "string" ? [url, {agent, headers}] : [{host: "127.0.0.1", ...url, agent, headers}];
    get(...target, (response) => {
        const chunks = [];
        response.on("data", (chunk) => chunks.push(chunk));
        response.on("end", () => resolve({status: response.statusCode, headers: response.headers,
                                          body: Buffer.concat(chunks)}));
    }).on("error", reject);
});
const oneConnection = (t) => {
    const agent = new Agent({keepAlive: true, maxSockets: 1});
    t.after(() => agent.destroy());
    return agent;
};

const policy = async () => (await readFile(path.join(site, "index.html"), "utf8"))
    .match(/http-equiv="Content-Security-Policy"\s+content="([^"]*)"/)[1] + "; frame-ancestors 'self'";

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

test("every answer has its real type, the page's policy, nosniff and no version of the server", async (t) => {
    const {url} = await startServer(t);
    const agent = oneConnection(t);
    const types = {
        ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
        ".css": "text/css; charset=utf-8", ".wasm": "application/wasm", ".svg": "image/svg+xml",
        ".png": "image/png", ".gif": "image/gif", ".jpg": "image/jpeg", ".woff2": "font/woff2",
        ".txt": "text/plain; charset=utf-8", ".webmanifest": "application/manifest+json",
        ".gz": "application/gzip", ".br": "application/octet-stream",
    };
    const expected = await policy();
    const names = await readdir(site);
    assert.ok(names.includes("lapkor.wasm") && names.includes("sw.js"));
    for (const name of [...names, ""]) {
        const {status, headers} = await fetchOn(agent, url + name);
        assert.equal(status, 200, name);
        assert.equal(headers["content-type"], types[path.extname(name || "index.html")], name);
        assert.equal(headers["content-security-policy"], expected, name);
        assert.equal(headers["x-content-type-options"], "nosniff", name);
        assert.equal(headers.server, "nginx", name);
    }
    // Refusals and errors carry the headers too; nginx does not list a folder.
    const {port} = new URL(url);
    for (const [address, status] of [["/nothing.html", 404], ["/%00", 400], ["/../../etc/passwd", 400]]) {
        const answer = await fetchOn(agent, {port, path: address});
        assert.equal(answer.status, status, address);
        assert.equal(answer.headers["content-security-policy"], expected, address);
    }
});

test("the Brotli copy where taken on every request of a connection, gzip else, each with Vary and its own ETag", async (t) => {
    const {url} = await startServer(t);
    const agent = oneConnection(t);
    const module = await readFile(path.join(site, "lapkor.wasm"));
    const cases = [
        ["gzip, deflate, br, zstd", "br"], ["br", "br"], ["gzip, br;q=0", "gzip"], ["gzip", "gzip"],
        ["gzip;q=0", undefined], ["", undefined],
    ];
    const decoders = {br: brotliDecompressSync, gzip: gunzipSync, undefined: (body) => body};
    for (const [accepted, coding] of cases) {
        // The folder's own address first: it once left the next request of its connection
        // without the Brotli copy.
        await fetchOn(agent, url, {"Accept-Encoding": accepted});
        const first = await fetchOn(agent, url + "lapkor.wasm", {"Accept-Encoding": accepted});
        assert.equal(first.headers["content-encoding"], coding, accepted);
        assert.equal(first.headers.vary, "Accept-Encoding", accepted);
        assert.ok(decoders[coding](first.body).equals(module), accepted);
        // A revalidation of that copy is a 304 that still says it varies.
        const again = await fetchOn(agent, url + "lapkor.wasm",
                                    {"Accept-Encoding": accepted, "If-None-Match": first.headers.etag});
        assert.equal(again.status, 304, accepted);
        assert.equal(again.headers.vary, "Accept-Encoding", accepted);
        assert.equal(again.body.length, 0, accepted);
    }
    const [brotli, gzip] = await Promise.all(["br", "gzip"].map((coding) =>
        fetchOn(agent, url + "lapkor.wasm", {"Accept-Encoding": coding})));
    assert.notEqual(brotli.headers.etag, gzip.headers.etag);
    // The gzip copy's ETag is not the Brotli copy's: a browser that now takes Brotli gets it whole.
    const other = await fetchOn(agent, url + "lapkor.wasm", {"Accept-Encoding": "br", "If-None-Match": gzip.headers.etag});
    assert.equal(other.status, 200);
    assert.equal(other.headers["content-encoding"], "br");
});

test("Last-Modified and ranges as the file's", async (t) => {
    const {url} = await startServer(t);
    const agent = oneConnection(t);
    const file = path.join(site, "reward.jpg");
    const bytes = await readFile(file);
    const whole = await fetchOn(agent, url + "reward.jpg");
    const modified = whole.headers["last-modified"];
    assert.equal(Date.parse(modified), Math.floor((await stat(file)).mtimeMs / 1000) * 1000);
    assert.equal((await fetchOn(agent, url + "reward.jpg", {"If-Modified-Since": modified})).status, 304);
    const older = new Date(Date.parse(modified) - 1000).toUTCString();
    assert.equal((await fetchOn(agent, url + "reward.jpg", {"If-Modified-Since": older})).status, 200);
    const part = await fetchOn(agent, url + "reward.jpg", {Range: "bytes=10-19"});
    assert.equal(part.status, 206);
    assert.equal(part.headers["content-range"], `bytes 10-19/${bytes.length}`);
    assert.ok(part.body.equals(bytes.subarray(10, 20)));
});

test("a port that is taken is said in one line, with no address and a failing status", async (t) => {
    const {url} = await startServer(t);
    const port = new URL(url).port;
    const second = await startServer(t, port);
    assert.deepEqual(second, {code: 1, stdout: "",
                              stderr: `tools/web.sh: port ${port} is taken; choose another with --port N\n`});
});

// It says nothing else: nginx takes its configuration with no warning.
test("Ctrl+C stops the server and its nginx", async (t) => {
    const {url, server, runs, exited} = await startServer(t);
    const port = new URL(url).port;
    const nginx = Number(await readFile(path.join(runs, port, "nginx.pid"), "utf8"));
    assert.equal((await fetch(url)).status, 200);
    process.kill(-server.pid, "SIGINT");
    assert.deepEqual(await exited, {code: 0, stderr: "",
                                    stdout: `Lapkor in the browser: ${url} (Ctrl+C stops the server; logs in ${path.join(runs, port)})\n`});
    const alive = () => { try { process.kill(nginx, 0); return true; } catch { return false; } };
    for (const deadline = Date.now() + 10000; alive() && Date.now() < deadline;) {
        await new Promise((resolve) => setTimeout(resolve, 20));
    }
    assert.equal(alive(), false);
    await assert.rejects(fetch(url));
});

test("tools/web.sh refuses a port that is not a number before it builds anything", () => {
    for (const port of ["abc", "80a", "-1", "65536", "1e3", ""]) {
        const run = spawnSync(path.join(sources, "tools/web.sh"), ["--port", port], {encoding: "utf8"});
        assert.equal(run.status, 2, port);
        assert.equal(run.stdout, "", port);
        assert.equal(run.stderr, `tools/web.sh: --port needs a number from 0 to 65535, not '${port}'\n`);
    }
});
