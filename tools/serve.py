"""Serves a folder of static files on 127.0.0.1, for tools/web.sh:

    serve.py PORT FOLDER

Each file goes with its real type (the module as application/wasm, so that the browser compiles
it while it downloads) and its modification time as Last-Modified, and a request that already
has the current file (If-Modified-Since) is answered 304 with no body. The address is printed
only once the port is bound; a port that is taken ends the server with one line and status 1.
PORT 0 lets the system choose a free one.
"""
import errno
import functools
import json
import sys
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path

# The site's types, which the page's tests serve it with too.
TYPES = json.loads((Path(__file__).parent / "mime-types.json").read_text(encoding="utf-8"))


class Handler(SimpleHTTPRequestHandler):
    # The site's types only, not the machine's /etc/mime.types, which a fresh system may lack.
    extensions_map = {"": "application/octet-stream", **TYPES}


def main(port, folder):
    handler = functools.partial(Handler, directory=folder)
    try:
        server = ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            sys.exit(f"tools/web.sh: port {port} is taken; choose another with --port N")
        sys.exit(f"tools/web.sh: cannot serve on port {port}: {error.strerror}")
    print(f"Lapkor in the browser: http://127.0.0.1:{server.server_address[1]}/ "
          "(Ctrl+C stops the server)", flush=True)
    with server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    if len(sys.argv) != 3 or not sys.argv[1].isdigit() or int(sys.argv[1]) > 65535:
        sys.exit("usage: serve.py PORT FOLDER (PORT 0 to 65535)")
    main(int(sys.argv[1]), sys.argv[2])
