#!/usr/bin/env python3
"""Serves build/web/ over HTTP/1.1 (the page needs http: for its WebAssembly and IndexedDB).

    scripts/web-serve.py [--host H] [--port N] [--dir DIR]   # port 0: any free one

The build writes each file beside its brotli (.br) and gzip (.gz) forms; the server sends the
smallest form the browser accepts, with `Content-Encoding`. Every answer carries an ETag (a hash
of the file) and `Cache-Control: no-cache`: the browser keeps its copy and asks with
`If-None-Match`, and a file that did not change comes back as a short 304.
"""
import argparse
import errno
import functools
import hashlib
import http.server
import os
import socket
import subprocess
import sys
import threading

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
         ".data": "application/octet-stream", ".json": "application/json",
         ".webmanifest": "application/manifest+json", ".png": "image/png",
         ".ico": "image/x-icon", ".otf": "font/otf", ".ogg": "audio/ogg", ".css": "text/css"}
# The precompressed forms, best first, by their Accept-Encoding token.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted_encodings(header):
    """The tokens of an Accept-Encoding header that are not refused with q=0."""
    accepted = set()
    for part in (header or "").split(","):
        token, _, params = part.strip().partition(";")
        q = params.strip()
        if q.startswith("q="):
            try:
                if float(q[2:]) <= 0:
                    continue
            except ValueError:
                continue
        if token:
            accepted.add(token.strip().lower())
    return accepted


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    directory = "build/web"
    missing = ()  # names answered with 404 (the browser tests of a failed download)
    _etags = {}  # path -> ((mtime, size), etag), shared by the server's threads
    _etags_lock = threading.Lock()

    def log_message(self, format, *args):  # quiet: the address is what matters
        pass

    def do_GET(self):
        self.answer(body=True)

    def do_HEAD(self):
        self.answer(body=False)

    def answer(self, body):
        name = self.path.split("?")[0].split("#")[0].lstrip("/") or "index.html"
        path = os.path.realpath(os.path.join(self.directory, name))
        root = os.path.realpath(self.directory)
        if (name in self.missing or not path.startswith(root + os.sep) or not os.path.isfile(path)
                or path.endswith((".br", ".gz"))):
            self.send_error(404)
            return
        encoding, served = None, path
        accepted = accepted_encodings(self.headers.get("Accept-Encoding"))
        for token, suffix in ENCODINGS:
            if token in accepted and os.path.isfile(path + suffix):
                encoding, served = token, path + suffix
                break
        etag = f'"{self.etag(path)}{"-" + encoding if encoding else ""}"'
        self.send_response(304 if etag in self.if_none_match() else 200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1],
                                                   "application/octet-stream"))
        self.send_header("ETag", etag)
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        if etag in self.if_none_match():
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if encoding:
            self.send_header("Content-Encoding", encoding)
        size = os.path.getsize(served)
        self.send_header("Content-Length", str(size))
        self.end_headers()
        if body:
            with open(served, "rb") as f:
                while chunk := f.read(1 << 16):
                    self.wfile.write(chunk)

    def if_none_match(self):
        return [t.strip() for t in self.headers.get("If-None-Match", "").split(",") if t.strip()]

    @classmethod
    def etag(cls, path):
        stat = os.stat(path)
        key = (stat.st_mtime_ns, stat.st_size)
        with cls._etags_lock:
            known = cls._etags.get(path)
        if known and known[0] == key:
            return known[1]
        digest = hashlib.sha256()
        with open(path, "rb") as f:
            while chunk := f.read(1 << 20):
                digest.update(chunk)
        tag = digest.hexdigest()[:20]
        with cls._etags_lock:
            cls._etags[path] = (key, tag)
        return tag


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser that leaves mid-download (a closed tab, a reload) is no fault of the server.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


def make_server(directory, host="127.0.0.1", port=0, missing=()):
    handler = type("Handler", (Handler,), {"directory": directory, "missing": tuple(missing),
                                           "_etags": {}})
    return Server((host, port), handler)


def machine_addresses():
    """The machine's IPv4 addresses other than loopback (for a phone on the same network)."""
    try:
        out = subprocess.run(["hostname", "-I"], capture_output=True, text=True, timeout=5).stdout
        found = [a for a in out.split() if "." in a and not a.startswith("127.")]
        if found:
            return found
    except (OSError, subprocess.SubprocessError):
        pass
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.connect(("192.0.2.1", 9))  # no packet leaves: this only picks the outgoing route
            return [s.getsockname()[0]]
    except OSError:
        return []


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--host", default="127.0.0.1", help="0.0.0.0: every network of the machine")
    parser.add_argument("--port", type=int, default=8021)
    parser.add_argument("--dir", default="build/web")
    args = parser.parse_args()
    try:
        server = make_server(args.dir, args.host, args.port)
    except OSError as e:
        if e.errno == errno.EADDRINUSE:
            print(f"web-serve: port {args.port} is in use (another server?); "
                  f"try another one with WEB_PORT=...", file=sys.stderr)
        else:
            print(f"web-serve: cannot listen on {args.host}:{args.port}: {e.strerror}",
                  file=sys.stderr)
        return 1
    port = server.server_address[1]
    if args.host in ("0.0.0.0", ""):
        addresses = ["127.0.0.1"] + machine_addresses()
    else:
        addresses = [args.host]
    for address in addresses:
        print(f"SlideRun on http://{address}:{port}/", flush=True)
    print("Ctrl-C ends", flush=True)
    with server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
