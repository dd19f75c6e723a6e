"""build/web/ served on 127.0.0.1 on a free port, in a thread, for the browser tests."""
import contextlib
import functools
import http.server
import threading


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    missing = ()  # file names answered with 404, for the tests of a failed download

    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        if self.path.split("?")[0].lstrip("/") in self.missing:
            self.send_error(404)
            return
        super().do_GET()


@contextlib.contextmanager
def serve(directory, missing=()):
    handler_class = type("Handler", (QuietHandler,), {"missing": tuple(missing)})
    handler = functools.partial(handler_class, directory=directory)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f"http://127.0.0.1:{server.server_address[1]}"
    finally:
        server.shutdown()
        server.server_close()
