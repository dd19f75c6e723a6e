"""A small W3C WebDriver client for the web build's browser tests: Debian's chromium through its
chromedriver, headless, WebGL 2 through ANGLE's SwiftShader, in a phone's mobile emulation with a
touch pointer. Standard library only."""
import base64
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.request

PHONE = {"width": 360, "height": 640, "pixelRatio": 2.0}
# A big phone's screen: 1081 x 2401 device pixels.
BIG_PHONE = {"width": 412, "height": 915, "pixelRatio": 2.625}


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def chromium_flags(user_dir):
    flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
             "--ignore-gpu-blocklist", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--disable-quic",
             "--disable-default-apps", "--autoplay-policy=user-gesture-required",
             "--disable-renderer-backgrounding", "--disable-background-timer-throttling",
             "--disable-backgrounding-occluded-windows", f"--user-data-dir={user_dir}"]
    # Chromium refuses to start as root with its sandbox; a user keeps it.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        flags.append("--no-sandbox")
    return flags


class WebDriverError(RuntimeError):
    pass


class Browser:
    """One chromedriver and one browser session; `with Browser() as b:` ends both."""

    def __init__(self, chromium=None, driver=None, pixel_ratio=None, extra_args=(), phone=PHONE,
                 cores=None):
        """`cores`: the CPUs ("0,1") chromedriver and the browser it starts are held to."""
        self.chromium = chromium or os.environ.get("SLIDERUN_CHROMIUM") or shutil.which("chromium")
        self.driver = driver or os.environ.get("SLIDERUN_CHROMEDRIVER") or shutil.which("chromedriver")
        if not self.chromium or not self.driver:
            raise WebDriverError("chromium and chromedriver are needed (Debian: chromium, "
                                 "chromium-driver; or SLIDERUN_CHROMIUM / SLIDERUN_CHROMEDRIVER)")
        self.user_dir = tempfile.mkdtemp(prefix="sliderun-chromium-")
        self.port = free_port()
        pinned = ["taskset", "-c", cores] if cores else []
        self.process = subprocess.Popen(pinned + [self.driver, f"--port={self.port}"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.base = f"http://127.0.0.1:{self.port}"
        deadline = time.time() + 20
        while True:
            try:
                self._call("GET", "/status")
                break
            except (urllib.error.URLError, ConnectionError):
                if time.time() > deadline:
                    self.close()
                    raise WebDriverError("chromedriver did not answer")
                time.sleep(0.1)
        caps = {"capabilities": {"alwaysMatch": {
            "browserName": "chrome",
            "goog:chromeOptions": {
                "binary": self.chromium,
                "args": chromium_flags(self.user_dir) + list(extra_args),
                "mobileEmulation": {"deviceMetrics": {**phone, "pixelRatio": pixel_ratio or phone["pixelRatio"],
                                                      "touch": True, "mobile": True}},
            }}}}
        try:
            self.session = self._call("POST", "/session", caps)["sessionId"]
        except Exception:
            self.close()
            raise

    def _call(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=120) as response:
                return json.loads(response.read() or b"{}").get("value", {})
        except urllib.error.HTTPError as e:
            raise WebDriverError(f"{method} {path}: {e.read().decode(errors='replace')[:500]}")

    def _session(self, method, path, body=None):
        return self._call(method, f"/session/{self.session}{path}", body)

    def open(self, url):
        self._session("POST", "/url", {"url": url})

    def run(self, script, *args):
        return self._session("POST", "/execute/sync", {"script": script, "args": list(args)})

    def wait_for(self, script, timeout, what):
        """Polls `script` (a JavaScript expression body returning a value) until truthy."""
        deadline = time.time() + timeout
        while True:
            value = self.run(script)
            if value:
                return value
            if time.time() > deadline:
                raise WebDriverError(f"timed out after {timeout} s waiting for {what}")
            time.sleep(0.2)

    def back(self):
        """The browser's back button (a phone's back gesture)."""
        self._session("POST", "/back", {})

    def cdp(self, command, params):
        """One Chrome DevTools command through chromedriver."""
        return self._session("POST", "/goog/cdp/execute", {"cmd": command, "params": params})

    def before_every_page(self, script):
        """Runs `script` in every page before the page's own scripts (Chrome DevTools)."""
        self.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": script})

    def cdp(self, command, params=None):
        """One Chrome DevTools command on the current tab (chromedriver's CDP endpoint)."""
        return self._session("POST", "/goog/cdp/execute", {"cmd": command, "params": params or {}})

    def new_tab(self):
        """Opens a tab and makes it the current one; returns its handle."""
        handle = self._session("POST", "/window/new", {"type": "tab"})["handle"]
        self.switch_to(handle)
        return handle

    def current_tab(self):
        return self._session("GET", "/window")

    def switch_to(self, handle):
        self._session("POST", "/window", {"handle": handle})

    def click(self, css):
        """A click on the first element that matches the CSS selector."""
        element = self._session("POST", "/element", {"using": "css selector", "value": css})
        key = next(iter(element))
        self._session("POST", f"/element/{element[key]}/click", {})

    def screenshot(self, path):
        png = base64.b64decode(self._session("GET", "/screenshot"))
        with open(path, "wb") as f:
            f.write(png)
        return path

    def touch(self, steps):
        """W3C touch actions: steps are ("down", x, y), ("move", x, y, ms), ("pause", ms),
        ("up",), in CSS pixels of the page."""
        actions = []
        for step in steps:
            kind = step[0]
            if kind == "down":
                actions += [{"type": "pointerMove", "duration": 0, "x": int(step[1]), "y": int(step[2])},
                            {"type": "pointerDown", "button": 0}]
            elif kind == "move":
                actions.append({"type": "pointerMove", "duration": int(step[3]),
                                "x": int(step[1]), "y": int(step[2])})
            elif kind == "pause":
                actions.append({"type": "pause", "duration": int(step[1])})
            elif kind == "up":
                actions.append({"type": "pointerUp", "button": 0})
        self._session("POST", "/actions", {"actions": [{
            "type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"},
            "actions": actions}]})
        self._session("DELETE", "/actions")

    def tap(self, x, y):
        self.touch([("down", x, y), ("pause", 80), ("up",)])

    def close(self):
        try:
            if getattr(self, "session", None):
                self._call("DELETE", f"/session/{self.session}")
        except Exception:
            pass
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
        shutil.rmtree(self.user_dir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
