// The site served by Debian's nginx set up as docs/deployment.md says (the precompressed copies through
// gzip_static and brotli_static, connections kept open, the headers of tools/serve.py), on a
// free port of 127.0.0.1 with its configuration and logs in a folder of its own, for the
// measurements of bench.mjs. Needs nginx (nginx-light) and libnginx-mod-http-brotli-static.
import {spawn} from "node:child_process";
import {mkdtemp, readFile, rm, writeFile} from "node:fs/promises";
import {createServer} from "node:net";
import {tmpdir} from "node:os";
import path from "node:path";

const brotli = "/usr/lib/nginx/modules/ngx_http_brotli_static_module.so";
const types = JSON.parse(await readFile(new URL("../../tools/mime-types.json", import.meta.url)));

const freePort = () => new Promise((resolve) => {
    const probe = createServer().listen(0, "127.0.0.1", () => {
        const {port} = probe.address();
        probe.close(() => resolve(port));
    });
});

// {url, close} of nginx serving `folder`.
export async function serveWithNginx(folder) {
    const html = await readFile(path.join(folder, "index.html"), "utf8");
    const policy = html.match(/http-equiv="Content-Security-Policy"\s+content="([^"]*)"/)[1] +
        "; frame-ancestors 'self'";
    const port = await freePort();
    const scratch = await mkdtemp(path.join(tmpdir(), "lapkor-nginx-"));
    const config = `load_module ${brotli};
daemon off;
master_process off;
pid ${scratch}/nginx.pid;
error_log ${scratch}/error.log;
events {}
http {
    types {
${Object.entries(types).map(([suffix, type]) => `        "${type}" ${suffix.slice(1)};`).join("\n")}
    }
    default_type application/octet-stream;
    access_log off;
    client_body_temp_path ${scratch};
    proxy_temp_path ${scratch};
    fastcgi_temp_path ${scratch};
    uwsgi_temp_path ${scratch};
    scgi_temp_path ${scratch};
    sendfile on;
    keepalive_timeout 30s;
    server {
        listen 127.0.0.1:${port};
        root ${path.resolve(folder)};
        server_tokens off;
        disable_symlinks if_not_owner;
        gzip_static on;
        brotli_static on;
        add_header X-Content-Type-Options nosniff always;
        add_header Content-Security-Policy "${policy}" always;
    }
}
`;
    await writeFile(path.join(scratch, "nginx.conf"), config);
    const nginx = spawn("nginx", ["-p", scratch, "-c", path.join(scratch, "nginx.conf")],
                        {stdio: ["ignore", "ignore", "pipe"]});
    let said = "";
    nginx.stderr.on("data", (data) => { said += data; });
    const url = `http://127.0.0.1:${port}/`;
    // Ready once it answers; an nginx that ends first says why.
    for (const deadline = Date.now() + 10000; ; await new Promise((resolve) => setTimeout(resolve, 50))) {
        if (nginx.exitCode !== null || Date.now() > deadline) {
            throw new Error(`nginx did not start: ${said}`);
        }
        if (await fetch(url).then((response) => response.ok, () => false)) {
            break;
        }
    }
    return {
        url,
        close: async () => {
            const ended = new Promise((resolve) => nginx.once("exit", resolve));
            nginx.kill();
            await ended;
            await rm(scratch, {recursive: true, force: true});
        },
    };
}
