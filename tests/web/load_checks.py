"""The browser checks of how the page arrives: the loading page on a slow network, compressed and
cacheable answers from the project's server, an offline start from the service worker's copy,
and a new build taking the old one's place. browser_test.py runs them with the others."""
import gzip
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

from web_server import serve

# A phone's ordinary network: 9 Mbit/s down, 150 ms round trip.
SLOW = {"offline": False, "latency": 150, "downloadThroughput": 9e6 / 8,
        "uploadThroughput": 9e6 / 8}
MB = 1e6
# The first download's budget: what comes before the title, compressed.
FIRST_DOWNLOAD_MAX = 4 * MB
WEB_DIR = "build/web"  # browser_test.py sets the folder it serves

FIRST_FRAMES = "return window.sliderun && window.sliderun.frames > 5"


def check_loading_page_on_a_slow_network(browser, base, shots):
    browser.cdp("Network.enable")
    browser.cdp("Network.emulateNetworkConditions", SLOW)
    browser.open(f"{base}/?trace=1")
    # The page is there before the game's files: the name, a bar, the bytes so far.
    progress = browser.wait_for(
        "const d = window.sliderunDownloads; const p = d && d.progress;"
        "return p && p.total && p.loaded > p.total * 0.3 && p.loaded < p.total * 0.8 && p", 60,
        "the loading bar a third of the way")
    browser.screenshot(os.path.join(shots, "web_loading.png"))
    page = browser.run(
        "const l = document.getElementById('loading');"
        "return {shown: !l.hidden, name: document.getElementById('loading-name').textContent,"
        " line: document.getElementById('loading-text').textContent,"
        " fill: parseFloat(document.getElementById('loading-fill').style.width)};")
    assert page["shown"] and page["name"] == "SlideRun", page
    assert " of " in page["line"] and "MB" in page["line"], page
    assert 10 < page["fill"] < 100, page
    browser.wait_for(FIRST_FRAMES, 120, "the title on the slow network")
    first = browser.run(
        "const first = window.sliderun.firstFrameMs;"
        "const all = [performance.getEntriesByType('navigation')[0],"
        "             ...performance.getEntriesByType('resource')];"
        "return {first, hidden: document.getElementById('loading').hidden,"
        " files: all.filter(e => e.responseEnd <= first)"
        "           .map(e => [e.name, e.transferSize, e.decodedBodySize])};")
    assert first["hidden"], "the loading page stays over the title"
    names = [name for name, _, _ in first["files"]]
    assert not any("/late/" in name for name in names), names
    compressed = sum(size for _, size, _ in first["files"])
    raw = sum(size for _, _, size in first["files"])
    assert compressed <= FIRST_DOWNLOAD_MAX, (compressed, first["files"])
    print(f"      title at {first['first'] / 1000:.2f} s on 9 Mbit/s and 150 ms; "
          f"{compressed / MB:.2f} MB before it ({raw / MB:.2f} MB unpacked, "
          f"{len(names)} files; bar {progress['total'] / MB:.2f} MB)", flush=True)


def _get(url, encodings, etag=None):
    headers = {"Accept-Encoding": encodings}
    if etag:
        headers["If-None-Match"] = etag
    request = urllib.request.Request(url, headers=headers)
    try:
        with urllib.request.urlopen(request, timeout=30) as response:
            return response.status, response.headers, response.read(), response.version
    except urllib.error.HTTPError as e:
        return e.code, e.headers, e.read(), None


def _decoded(body, encoding):
    if encoding == "gzip":
        return gzip.decompress(body)
    if encoding == "br":
        return subprocess.run(["brotli", "-d", "-c"], input=body, capture_output=True,
                              check=True).stdout
    return body


def check_answers_are_compressed_and_cacheable(browser, base, shots):
    cases = [("br, gzip", "br"), ("gzip;q=1.0, br;q=0", "gzip"), ("identity", None)]
    for name in ("sliderun.wasm", "sliderun.data", "sliderun.js", "index.html"):
        with open(os.path.join(WEB_DIR, name), "rb") as f:
            original = f.read()
        tags = set()
        for accepted, expected in cases:
            status, headers, body, version = _get(f"{base}/{name}", accepted)
            what = f"{name} for {accepted!r}"
            assert status == 200 and version == 11, (what, status, version)
            assert headers.get("Content-Encoding") == expected, (what, headers.items())
            assert "no-cache" in headers.get("Cache-Control", ""), (what, headers.items())
            assert "Accept-Encoding" in headers.get("Vary", ""), what
            assert _decoded(body, expected) == original, f"{what}: not the file"
            if expected:
                assert len(body) < len(original) * 0.8, f"{what}: {len(body)} of {len(original)}"
            tag = headers["ETag"]
            tags.add(tag)
            # Asked again with the browser's copy: a short 304.
            status, headers, body, _ = _get(f"{base}/{name}", accepted, tag)
            assert status == 304 and not body, (what, status, len(body))
        assert len(tags) == 3, f"{name}: each form has its own ETag ({tags})"
    status, _, _, _ = _get(f"{base}/../../etc/passwd", "identity")
    assert status == 404, status
    for name in ("favicon.ico", "manifest.webmanifest", "icons/icon-192.png",
                 "icons/icon-512.png", "sw.js"):
        status, headers, _, _ = _get(f"{base}/{name}", "br")
        assert status == 200, (name, status)


def _open_until_kept(browser, base):
    browser.open(f"{base}/?trace=1")
    browser.wait_for(FIRST_FRAMES, 120, "the title")
    browser.wait_for("return window.sliderun.offlineReady", 60, "the service worker's copy")
    return browser.run("return window.sliderun.build")


def check_offline_reload_plays_from_the_kept_copy(browser, base, shots):
    with serve(WEB_DIR) as own:
        version = _open_until_kept(browser, own)
        kept = browser.run("return caches.keys()")
        assert kept == [f"sliderun-{version}"], kept
    # The server is gone, and so is the browser's HTTP cache; Cache Storage stays.
    browser.cdp("Network.clearBrowserCache")
    browser.open(f"{own}/?trace=1")
    browser.wait_for("return window.sliderun && window.sliderun.frames > 30", 120,
                     "the title without a server")
    lines = browser.run("return window.sliderun.lines")
    assert not [line for line in lines if line.startswith(("[error]", "SlideRun: cannot load"))], \
        lines[:30]
    assert browser.run("return document.getElementById('message').hidden")


def check_a_new_build_replaces_the_kept_one_at_the_next_start(browser, base, shots):
    work = tempfile.mkdtemp(prefix="sliderun-web-build-")
    try:
        folder = os.path.join(work, "web")
        shutil.copytree(WEB_DIR, folder)
        with serve(folder) as own:
            old = _open_until_kept(browser, own)
            # A new build: only its version differs, which is what a changed file brings.
            new = "b" + old[1:] if old[0] != "b" else "c" + old[1:]
            for name in ("index.html", "sw.js"):
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text.replace(old, new))
                for suffix in (".br", ".gz"):
                    if os.path.exists(path + suffix):
                        os.remove(path + suffix)
            # This start still plays the kept build; its worker finds the new one meanwhile.
            browser.open(f"{own}/?trace=1")
            browser.wait_for(FIRST_FRAMES, 120, "the title after the new build")
            assert browser.run("return window.sliderun.build") == old
            browser.wait_for(f"return caches.keys().then(k => k.length === 1 && k[0] === "
                             f"'sliderun-{new}')", 60, "the new build's copy alone")
            browser.open(f"{own}/?trace=1")
            browser.wait_for(FIRST_FRAMES, 120, "the title at the next start")
            assert browser.run("return window.sliderun.build") == new
    finally:
        shutil.rmtree(work, ignore_errors=True)


SAVE = "/libsdl/SlideRun/SlideRun/DataBase/save.json"
FONT = "late/Fonts/Mplus2-Bold.otf"


def _fetched(browser, name):
    return browser.run(f"return performance.getEntriesByType('resource')"
                       f".filter(e => e.name.endsWith({name!r})).length")


def check_the_fallback_font_comes_only_for_a_name_that_needs_it(browser, base, shots):
    browser.open(f"{base}/?trace=1")
    browser.wait_for(FIRST_FRAMES, 120, "the title")
    # A Latin name: the main font has every character, the fallback never comes.
    browser.wait_for("return window.sliderun.frames > 60", 60, "two seconds of the title")
    assert _fetched(browser, FONT) == 0, "the fallback font came for a Latin name"
    # The same save with a Japanese name, as typed on a phone.
    browser.tap(0.19 * 360, 0.333 * 640)  # the flags: choosing one writes the save
    time.sleep(1.5)
    browser.tap(0.41 * 360, 0.367 * 640)
    browser.wait_for("return window.sliderun.saved > 0", 30, "the first save")
    browser.run(f"const FS = window.Module.FS;"
                f"const save = JSON.parse(FS.readFile({SAVE!r}, {{encoding: 'utf8'}}));"
                f"save.player_name = 'すべりこみ';"
                f"FS.writeFile({SAVE!r}, JSON.stringify(save));"
                f"window.Module.syncDataFolder();")
    browser.wait_for("return window.sliderun.saved > 1", 30, "the Japanese name in IndexedDB")
    browser.open(f"{base}/?trace=1")
    browser.wait_for(f"return window.sliderun.lines.some(l => l.includes('{FONT} loaded'))", 60,
                     "the fallback font for the Japanese name")
    # Asked for by the game when the name is first shaped, not with the first download.
    game = browser.run("return performance.getEntriesByName('sliderun: main')[0].startTime")
    start = browser.run(f"return performance.getEntriesByType('resource')"
                        f".find(e => e.name.endsWith({FONT!r})).startTime")
    assert start >= game, f"the fallback font came before the game asked ({start} < {game})"
    browser.wait_for("return window.sliderun.frames > 90", 60, "the title with the name")
    browser.screenshot(os.path.join(shots, "web_japanese_name.png"))


CHECKS = [check_loading_page_on_a_slow_network, check_answers_are_compressed_and_cacheable,
          check_offline_reload_plays_from_the_kept_copy,
          check_a_new_build_replaces_the_kept_one_at_the_next_start,
          check_the_fallback_font_comes_only_for_a_name_that_needs_it]
