"""build/web/ served by the project's own server (scripts/web-serve.py) on 127.0.0.1 on a free
port, in a thread, for the browser tests: what they check is what `make web` sends."""
import contextlib
import importlib.util
import os
import threading

_SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "web-serve.py")
_spec = importlib.util.spec_from_file_location("web_serve", _SERVE)
web_serve = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(web_serve)


@contextlib.contextmanager
def serve(directory, missing=()):
    server = web_serve.make_server(directory, missing=missing)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f"http://127.0.0.1:{server.server_address[1]}"
    finally:
        server.shutdown()
        server.server_close()
