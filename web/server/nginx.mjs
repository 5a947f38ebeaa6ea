// Debian's nginx serving a folder on 127.0.0.1 with this folder's configuration (nginx.conf
// and site.conf), for tools/web.sh (serve.mjs) and the page's tests.
import {execFileSync, spawn} from "node:child_process";
import {mkdir, readFile, writeFile} from "node:fs/promises";
import net from "node:net";
import path from "node:path";

const here = path.dirname(new URL(import.meta.url).pathname);

export class PortTaken extends Error {}

// The page's security policy, as its index.html's <meta> gives it: written into nginx's
// configuration as a quoted string, where a quote, a backslash or a $ would mean something
// else. A folder with no page (the measuring build's) has none.
async function pagePolicy(folder) {
    const html = await readFile(path.join(folder, "index.html"), "utf8").catch((error) => {
        if (error.code === "ENOENT") {
            return null;
        }
        throw error;
    });
    if (html === null) {
        return null;
    }
    const policy = html.match(/<meta\s+http-equiv="Content-Security-Policy"\s+content="([^"]*)"/i)?.[1];
    if (!policy || /["\\$\n]/.test(policy)) {
        throw new Error(`${folder}/index.html has no security policy nginx can send`);
    }
    return policy;
}

// The template with each @NAME@ replaced by its value; a line with a name whose value is null
// is left out.
function fill(template, values) {
    return template.split("\n").filter((line) => ![...line.matchAll(/@([A-Z]+)@/g)].some(
        ([, name]) => values[name] === null)).join("\n").replace(/@([A-Z]+)@/g, (_, name) => {
        if (!(name in values)) {
            throw new Error(`no value for @${name}@`);
        }
        return values[name];
    });
}

// Started by root, nginx would run its workers as nobody, who may not read a build in a
// private home folder; they run as the files' owner instead.
function workersUser(folder) {
    if (process.getuid() !== 0) {
        return null;
    }
    const [user, group] = execFileSync("stat", ["-L", "-c", "%U %G", folder], {encoding: "utf8"}).trim().split(" ");
    return `${user} ${group}`;
}

// `port` if it is free on 127.0.0.1 (a free one of the system's choice for 0), else PortTaken.
function freePort(port) {
    return new Promise((resolve, reject) => {
        const probe = net.createServer();
        probe.once("error", (error) => reject(error.code === "EADDRINUSE" ? new PortTaken(`port ${port} is taken`) : error));
        probe.listen({port, host: "127.0.0.1", exclusive: true}, () => {
            const chosen = probe.address().port;
            probe.close(() => resolve(chosen));
        });
    });
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// nginx serving `root` (`folder`, or a folder that holds it further down) on 127.0.0.1:`port`
// (0: a free one), with its configuration, pid, logs and temporary files in `runs`/PORT. Resolves
// once it has bound its port: {url, port, run, process, ended, warnings, close}, `warnings`
// what nginx said as it started (nothing, for a configuration it takes as it is); rejects with
// nginx's own words if it ends first (PortTaken if its port was taken). It runs in a process
// group of its own: a Ctrl+C reaches only its starter, which stops it by close().
export async function startNginx({folder, root = folder, port, runs}) {
    const chosen = await freePort(port);
    const run = path.join(runs, String(chosen));
    await mkdir(run, {recursive: true});
    const values = {
        RUN: path.resolve(run), ROOT: path.resolve(root), PORT: String(chosen),
        POLICY: await pagePolicy(folder), USER: workersUser(folder),
    };
    for (const name of ["nginx.conf", "site.conf"]) {
        await writeFile(path.join(run, name), fill(await readFile(path.join(here, name), "utf8"), values));
    }
    const pidFile = path.join(run, "nginx.pid");
    await writeFile(pidFile, "");
    // Where Debian puts it: not on a normal user's PATH.
    const nginx = spawn("/usr/sbin/nginx", ["-p", values.RUN, "-c", path.join(values.RUN, "nginx.conf")],
                        {stdio: ["ignore", "ignore", "pipe"], detached: true});
    const stop = () => nginx.kill("SIGTERM");
    process.on("exit", stop);
    let said = "";
    let quiet = false;
    nginx.stderr.on("data", (data) => { said += data; });
    // Once started it writes its errors to its log: what it said until then are its warnings.
    nginx.stderr.on("end", () => { quiet = true; });
    // Not installed, it ends with an error and no exit.
    nginx.once("error", (error) => { said += `${error.message}\n`; });
    const ended = new Promise((resolve) => nginx.once("close", (code, signal) => resolve([code, signal])));
    // Its pid is written once its port is bound; until then it may be trying the port again.
    for (const deadline = Date.now() + 10000; ; await pause(20)) {
        if (nginx.exitCode !== null || nginx.signalCode !== null) {
            await ended;
            process.off("exit", stop);
            const words = said.trim().split("\n").at(-1) ?? "";
            throw /Address already in use/.test(said) ? new PortTaken(`port ${chosen} is taken`) :
                new Error(`nginx did not start: ${words}`);
        }
        if (quiet && (await readFile(pidFile, "utf8")).trim() === String(nginx.pid)) {
            break;
        }
        if (Date.now() > deadline) {
            stop();
            throw new Error(`nginx did not start within 10 s: ${said}`);
        }
    }
    return {
        url: `http://127.0.0.1:${chosen}/`, port: chosen, run, process: nginx, ended, warnings: said,
        close: async () => {
            if (nginx.exitCode === null && nginx.signalCode === null) {
                stop();
                await ended;
            }
            process.off("exit", stop);
        },
    };
}
