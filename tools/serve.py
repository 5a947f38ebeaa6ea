"""Serves a folder of static files on 127.0.0.1, for tools/web.sh:

    serve.py PORT FOLDER

Each file goes with its real type (the module as application/wasm, so that the browser compiles
it while it downloads), its modification time as Last-Modified and its length, over connections
that are kept open between requests; a request that already has the current file
(If-Modified-Since) is answered 304 with no body. Where the build left a Brotli (.br) or gzip
(.gz) copy beside a file and the browser accepts that encoding, the copy is sent instead.
The page's security policy (from index.html's <meta>) goes with every answer as a header too.

It is one thread of asyncio, so that slow or idle clients cost a socket each, not a thread; at
most 256 are served at once, the next ones wait in a listen queue of 128. A request's line and
headers must arrive whole within LAPKOR_SERVE_TIMEOUT seconds (30 by default; also the most an
open connection waits for its next request or for the client to take more of a file), and are
at most 16 kB in 100 headers (else 431). Only regular files
inside the folder are served (no listing of a folder, nothing through a link out of it).

The address is printed only once the port is bound; a port that is taken ends the server with
one line and status 1. PORT 0 lets the system choose a free one.
"""
import asyncio
import email.utils
import errno
import json
import os
import re
import socket
import sys
from pathlib import Path
from urllib.parse import unquote_to_bytes

# The site's types, which the page's tests serve it with too; not the machine's /etc/mime.types,
# which a fresh system may lack.
TYPES = json.loads((Path(__file__).parent / "mime-types.json").read_text(encoding="utf-8"))
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
HEAD_BYTES = 16 * 1024
HEAD_LINES = 100
CHUNK = 64 * 1024
# Enough for every request of a visit at once, few enough for a small machine.
MAX_CONNECTIONS = 256
PORT = re.compile(r"[0-9]{1,5}")
BAD_ESCAPE = re.compile(r"%(?![0-9A-Fa-f]{2})")
REASONS = {200: "OK", 301: "Moved Permanently", 304: "Not Modified", 400: "Bad Request",
           404: "Not Found", 405: "Method Not Allowed", 408: "Request Timeout",
           413: "Content Too Large", 414: "URI Too Long",
           431: "Request Header Fields Too Large", 501: "Not Implemented",
           505: "HTTP Version Not Supported"}


def timeout_from_environment():
    text = os.environ.get("LAPKOR_SERVE_TIMEOUT", "30")
    if not re.fullmatch(r"[0-9]{1,3}(\.[0-9]{1,3})?", text) or not 0 < float(text) <= 60:
        sys.exit("serve.py: LAPKOR_SERVE_TIMEOUT must be seconds from 0 to 60")
    return float(text)


def page_policy(folder):
    """The policy of index.html's <meta>, and that no other site may frame the page."""
    try:
        html = (folder / "index.html").read_text(encoding="utf-8")
    except OSError:
        return None
    found = re.search(r'<meta\s+http-equiv="Content-Security-Policy"\s+content="([^"]*)"', html,
                      re.IGNORECASE)
    return found and found.group(1) + "; frame-ancestors 'self'"


class Reject(Exception):
    """An answer that ends the connection: the request cannot be read on."""

    def __init__(self, status):
        super().__init__(status)
        self.status = status


class Site:
    def __init__(self, folder, timeout):
        self.root = Path(os.path.realpath(folder))
        self.timeout = timeout
        self.policy = page_policy(self.root)

    def inside(self, file):
        """The file's real path if it is a regular file inside the site, else None."""
        real = os.path.realpath(file)
        if os.path.commonpath([real, self.root]) != str(self.root) or not os.path.isfile(real):
            return None
        return real

    def common_headers(self):
        headers = [("Date", email.utils.formatdate(usegmt=True)), ("Server", "lapkor"),
                   ("X-Content-Type-Options", "nosniff")]
        if self.policy:
            headers.append(("Content-Security-Policy", self.policy))
        return headers

    def find(self, target):
        """(status, file or redirect, path) for the request's target."""
        if not target.startswith("/"):
            raise Reject(400)
        address = target.split("?", 1)[0].split("#", 1)[0]
        if BAD_ESCAPE.search(address):
            raise Reject(400)
        try:
            name = unquote_to_bytes(address).decode("utf-8")
        except UnicodeDecodeError:
            raise Reject(400) from None
        parts = name.split("/")
        if "\0" in name or "\\" in name or ".." in parts:
            raise Reject(400)
        file = self.root.joinpath(*[part for part in parts if part])
        if os.path.isdir(file):
            if not address.endswith("/"):
                return 301, address + "/"
            file = file / "index.html"
        real = self.inside(file)
        return (200, real) if real else (404, None)


def accepted(header):
    """The content codings a request's Accept-Encoding takes (q above 0)."""
    codings = set()
    for item in header.split(","):
        coding, _, parameters = item.strip().partition(";")
        quality = re.search(r"q\s*=\s*([0-9.]+)", parameters)
        try:
            if quality and float(quality.group(1)) <= 0:
                continue
        except ValueError:
            continue
        codings.add(coding.strip().lower())
    return codings


async def read_head(reader, timeout):
    """The request line and headers, or Reject; None for a connection closed between requests."""
    try:
        head = await asyncio.wait_for(reader.readuntil(b"\r\n\r\n"), timeout)
    except asyncio.IncompleteReadError as error:
        if error.partial.strip():
            raise Reject(400) from None
        return None
    except asyncio.LimitOverrunError:
        raise Reject(431) from None
    except asyncio.TimeoutError:
        raise Reject(408) from None
    lines = head[:-4].decode("latin-1").split("\r\n")
    if len(lines) - 1 > HEAD_LINES:
        raise Reject(431)
    return lines


def parse(lines):
    """(method, target, version, headers by lowercase name) of a request, or Reject."""
    request = lines[0].split(" ")
    if len(request) != 3:
        raise Reject(400)
    method, target, version = request
    if not re.fullmatch(r"HTTP/1\.[0-9]", version):
        raise Reject(505 if version.startswith("HTTP/") else 400)
    headers = {}
    for line in lines[1:]:
        name, colon, value = line.partition(":")
        if not colon or not re.fullmatch(r"[!#$%&'*+.^_`|~0-9A-Za-z-]+", name):
            raise Reject(400)
        name = name.lower()
        value = value.strip(" \t")
        headers[name] = f"{headers[name]}, {value}" if name in headers else value
    return method, target, version, headers


async def send(writer, status, headers, timeout, body=b""):
    head = f"HTTP/1.1 {status} {REASONS[status]}\r\n" + "".join(
        f"{name}: {value}\r\n" for name, value in headers) + "\r\n"
    writer.write(head.encode("latin-1") + body)
    await asyncio.wait_for(writer.drain(), timeout)


async def drain_and_close(reader, writer):
    """Takes and drops what the client still sends, for as long as it keeps sending (a quarter
    of a second without a byte ends it) and for at most two seconds in all, so that closing with
    it unread does not reset the connection before the client has read the answer: a client
    still writing a flood of headers on a busy machine may be far from its end."""
    try:
        writer.write_eof()
        async with asyncio.timeout(2):
            while await asyncio.wait_for(reader.read(CHUNK), 0.25):
                pass
    except (OSError, TimeoutError):
        pass


async def send_error(site, writer, status, close):
    body = f"{status} {REASONS[status]}\n".encode()
    headers = site.common_headers() + [("Content-Type", "text/plain; charset=utf-8"),
                                       ("Content-Length", str(len(body)))]
    if close:
        headers.append(("Connection", "close"))
    await send(writer, status, headers, site.timeout, body)


async def answer(site, writer, method, target, headers):
    """Answers one request that has been read whole."""
    if method not in ("GET", "HEAD"):
        await send_error(site, writer, 405, close=False)
        return
    status, found = site.find(target)
    if status == 301:
        extra = [("Location", found), ("Content-Length", "0")]
        await send(writer, 301, site.common_headers() + extra, site.timeout)
        return
    if status == 404:
        await send_error(site, writer, 404, close=False)
        return
    stats = os.stat(found)
    modified = int(stats.st_mtime)
    out = site.common_headers() + [
        ("Last-Modified", email.utils.formatdate(modified, usegmt=True))]
    since = headers.get("if-modified-since")
    if since:
        try:
            if int(email.utils.parsedate_to_datetime(since).timestamp()) >= modified:
                await send(writer, 304, out, site.timeout)
                return
        except (TypeError, ValueError, OverflowError):
            pass
    suffix = os.path.splitext(found)[1]
    out.append(("Content-Type", TYPES.get(suffix, "application/octet-stream")))
    body = found
    copies = [(coding, site.inside(found + ending)) for coding, ending in ENCODINGS]
    if suffix not in (".br", ".gz") and any(copy for _, copy in copies):
        out.append(("Vary", "Accept-Encoding"))
        takes = accepted(headers.get("accept-encoding", ""))
        for coding, copy in copies:
            if copy and coding in takes:
                out.append(("Content-Encoding", coding))
                body = copy
                stats = os.stat(copy)
                break
    out.append(("Content-Length", str(stats.st_size)))
    await send(writer, 200, out, site.timeout)
    if method == "HEAD":
        return
    with open(body, "rb") as file:
        while chunk := file.read(CHUNK):
            writer.write(chunk)
            await asyncio.wait_for(writer.drain(), site.timeout)


async def connection(site, reader, writer):
    try:
        while True:
            lines = None
            try:
                lines = await read_head(reader, site.timeout)
                if lines is None:
                    return
                method, target, version, headers = parse(lines)
                # A body this server has no use for would be read as the next request.
                if headers.get("content-length", "0") != "0" or "transfer-encoding" in headers:
                    raise Reject(413)
            except Reject as reject:
                await send_error(site, writer, reject.status, close=True)
                await drain_and_close(reader, writer)
                return
            finally:
                log(writer, lines)
            keep = headers.get("connection", "").lower()
            keep_open = "close" not in keep and (version != "HTTP/1.0" or "keep-alive" in keep)
            await answer(site, writer, method, target, headers)
            if not keep_open:
                return
    except Reject as reject:
        await send_error(site, writer, reject.status, close=True)
        await drain_and_close(reader, writer)
    except (OSError, asyncio.TimeoutError):
        pass
    finally:
        writer.close()


def log(writer, lines):
    if lines:
        peer = writer.get_extra_info("peername") or ("-",)
        print(f"{peer[0]} {lines[0][:200]!r}", file=sys.stderr, flush=True)


async def handle(site, conn):
    try:
        reader, writer = await asyncio.open_connection(sock=conn, limit=HEAD_BYTES)
    except OSError:
        conn.close()
        return
    await connection(site, reader, writer)


async def serve(port, folder, timeout):
    site = Site(folder, timeout)
    listener = socket.create_server(("127.0.0.1", port), backlog=128)
    listener.setblocking(False)
    print(f"Lapkor in the browser: http://127.0.0.1:{listener.getsockname()[1]}/ "
          "(Ctrl+C stops the server)", flush=True)
    loop = asyncio.get_running_loop()
    # Past this many, the next clients wait in the listen queue until one is done.
    slots = asyncio.Semaphore(MAX_CONNECTIONS)
    running = set()
    while True:
        await slots.acquire()
        try:
            conn, _ = await loop.sock_accept(listener)
        except OSError as error:
            slots.release()
            # Out of descriptors the listening socket stays readable: a pause, not a spin (and
            # not asyncio's own accepting, which retries once per queued client and logs each).
            if error.errno in (errno.EMFILE, errno.ENFILE, errno.ENOBUFS, errno.ENOMEM):
                await asyncio.sleep(0.1)
            continue
        task = asyncio.create_task(handle(site, conn))
        running.add(task)
        task.add_done_callback(lambda done: (running.discard(done), slots.release()))


def main(port, folder):
    timeout = timeout_from_environment()
    try:
        asyncio.run(serve(port, folder, timeout))
    except KeyboardInterrupt:
        pass
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            sys.exit(f"tools/web.sh: port {port} is taken; choose another with --port N")
        sys.exit(f"tools/web.sh: cannot serve on port {port}: {error.strerror}")


if __name__ == "__main__":
    if len(sys.argv) != 3 or not PORT.fullmatch(sys.argv[1]) or int(sys.argv[1]) > 65535:
        sys.exit("usage: serve.py PORT FOLDER (PORT 0 to 65535)")
    main(int(sys.argv[1]), sys.argv[2])
