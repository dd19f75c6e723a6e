#!/usr/bin/env python3
"""The web build in a real browser: build/web/ served on 127.0.0.1, Debian's chromium headless
through chromedriver, a phone's screen (360 x 640 CSS pixels at 2x) with a touch pointer.

    tests/web/browser_test.py [--dir build/web] [--screenshots DIR] [-k NAME]

Each check opens the page afresh; the page's ?trace=1 keeps the game's console lines (log lines
and the trace's JSON lines, the same JSON as the desktop's --trace file) for the checks to read.
"""
import argparse
import json
import os
import subprocess
import sys
import threading
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from webdriver import PHONE, Browser  # noqa: E402
from web_server import serve  # noqa: E402
from phone_checks import PHONE_CHECKS, PHONE_SPECIAL  # noqa: E402
import load_checks  # noqa: E402
import save_checks  # noqa: E402

# Where START sits on the title, as fractions of the screen: the title is laid out for a 9:16
# portrait screen, which the phone's 360 x 640 is.
START = (0.5, 0.86)
FLAG_BUTTON = (0.19, 0.333)
SECOND_FLAG = (0.41, 0.367)  # in the flags popup

LINES = "return window.sliderun ? window.sliderun.lines : []"


def events(browser):
    out = []
    for line in browser.run(LINES):
        if line.startswith("{"):
            out.append(json.loads(line))
    return out


def error_lines(browser):
    return [line for line in browser.run(LINES) if line.startswith("[error]")]


def states(browser):
    return [e["state"] for e in events(browser) if e.get("type") == "state"]


def wait_state(browser, state, timeout, after=0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if states(browser)[after:].count(state):
            return
        time.sleep(0.25)
    raise AssertionError(f"no {state} state within {timeout} s (states: {states(browser)})")


def mean_brightness(path):
    out = subprocess.run(["convert", path, "-colorspace", "Gray", "-format", "%[fx:mean]", "info:"],
                         capture_output=True, text=True, check=True)
    return float(out.stdout)


def open_game(browser, base, query="trace=1"):
    browser.open(f"{base}/?{query}")
    browser.wait_for("return window.sliderun && window.sliderun.frames > 5", 120, "the first frames")


def at(fraction):
    return fraction[0] * PHONE["width"], fraction[1] * PHONE["height"]


def check_title_draws(browser, base, shots):
    open_game(browser, base, "trace=1&seed=3")
    browser.wait_for("return window.sliderun.frames > 45", 60, "the title's first second and a half")
    path = browser.screenshot(os.path.join(shots, "web_title.png"))
    brightness = mean_brightness(path)
    assert brightness > 0.2, f"the title is dark ({brightness:.3f} mean brightness): nothing drawn?"
    assert states(browser)[:1] == ["Title"], states(browser)
    assert not error_lines(browser), error_lines(browser)


def check_start_reaches_matching(browser, base, shots):
    open_game(browser, base, "trace=1&seed=3")
    browser.wait_for("return window.sliderun.frames > 30", 60, "the title")
    assert states(browser) == ["Title"], states(browser)
    browser.tap(*at(START))
    # The matching screen is the race's Loading state.
    wait_state(browser, "Loading", 30)


def check_held_drag_moves_runner(browser, base, shots):
    open_game(browser, base, "trace=1&seed=3")
    browser.wait_for("return window.sliderun.frames > 30", 60, "the title")
    browser.tap(*at(START))
    wait_state(browser, "Playing", 90)
    before = len(events(browser))
    # Hold a finger low on the screen and drag it up slowly: the runner runs while it is held.
    x, y = at((0.5, 0.8))
    browser.touch([("down", x, y), ("move", x, y - 60, 1500), ("pause", 2500),
                   ("move", x, y - 120, 1500), ("up",)])
    browser.screenshot(os.path.join(shots, "web_race.png"))
    during = events(browser)[before:]
    steps = [e for e in during if e.get("type") == "se" and e.get("clip") == "run"]
    coins = [e for e in during if e.get("type") == "se" and e.get("clip") == "get_coin"]
    # Footsteps come from the running animation; coins lie along the course ahead of the start,
    # so one picked up means the runner went forward.
    assert steps, "no footsteps while the finger was held"
    assert coins, "no coin picked up: the runner did not move along the course"


def check_autoplay_two_races(browser, base, shots):
    open_game(browser, base, "trace=1&seed=3&autoplay=2")
    # The bot's session ends after the second result: the game prints its summary.
    browser.wait_for("return window.sliderun.lines.some(l => l.startsWith('races: '))", 600,
                     "the end of two autoplay races")
    seen = states(browser)
    assert seen.count("Result") == 2, seen
    results = [e for e in events(browser) if e.get("type") == "result"]
    assert len(results) == 2, results
    assert not error_lines(browser), error_lines(browser)
    with open(os.path.join(shots, "web_autoplay_trace.jsonl"), "w") as f:
        for line in browser.run(LINES):
            if line.startswith("{"):
                f.write(line + "\n")


def check_save_survives_reload(browser, base, shots):
    open_game(browser, base, "trace=1")
    browser.wait_for("return window.sliderun.frames > 30", 60, "the title")
    logs = [e.get("message", "") for e in events(browser) if e.get("type") == "log"]
    assert any("no save yet" in m for m in logs), "a fresh browser had a save"
    # The flag button opens the flags; choosing one (the second) saves, IndexedDB's copy follows.
    browser.tap(*at(FLAG_BUTTON))
    time.sleep(1.5)
    browser.tap(*at(SECOND_FLAG))
    browser.wait_for("return window.sliderun.lines.some(l => l.includes('\"type\":\"save\"'))", 30,
                     "a save after choosing a flag")
    browser.wait_for("return window.sliderun.saved > 0", 30, "the save's copy in IndexedDB")
    assert browser.run("return window.sliderun.persistent"), "IndexedDB was refused"
    open_game(browser, base, "trace=1")
    browser.wait_for("return window.sliderun.frames > 10", 60, "the title after the reload")
    logs = [e.get("message", "") for e in events(browser) if e.get("type") == "log"]
    assert not any("no save yet" in m for m in logs), logs
    assert not error_lines(browser), error_lines(browser)


def check_audio_runs_after_touch(browser, base, shots):
    open_game(browser, base, "trace=1")
    browser.wait_for("return window.sliderun.frames > 30", 60, "the title")
    before = browser.run("return window.sliderunAudioState()")
    browser.tap(PHONE["width"] * 0.5, PHONE["height"] * 0.6)
    browser.wait_for("return window.sliderunAudioState() === 'running'", 10,
                     f"a running audio context after a touch (before it: {before})")


def check_without_webgl2_the_page_says_so(browser, base, shots):
    browser.open(f"{base}/?trace=1")
    text = browser.wait_for("const m = document.getElementById('message');"
                            "return m && !m.hidden && m.textContent", 30, "the page's message")
    assert "needs WebGL 2" in text, text
    assert browser.run("return window.sliderun.frames") == 0


def check_refused_indexeddb_keeps_the_save_in_memory(browser, base, shots):
    # A private window's answer: IndexedDB is there but refuses to open.
    browser.before_every_page(
        "Object.defineProperty(window, 'indexedDB', {get() { return {open() {"
        " throw new DOMException('refused', 'SecurityError'); }}; }});")
    open_game(browser, base, "trace=1&autoplay=1&seed=3")
    browser.wait_for("return window.sliderun.lines.some(l => l.includes('\"type\":\"save\"'))", 60,
                     "a save in memory")
    notes = [l for l in browser.run(LINES) if "keeps no saved data" in l]
    assert len(notes) == 1, browser.run(LINES)[:20]
    assert not error_lines(browser), error_lines(browser)


def check_failed_download_is_one_line(browser, base, shots):
    browser.open(f"{base}/?trace=1")
    browser.wait_for("const m = document.getElementById('message');"
                     "return m && !m.hidden", 60, "the page's message")
    time.sleep(1)
    failures = [l for l in browser.run(LINES) if l.startswith("SlideRun: cannot load")]
    assert len(failures) == 1 and "sliderun.data" in failures[0], failures


CHECKS = [check_title_draws, check_start_reaches_matching, check_held_drag_moves_runner,
          check_autoplay_two_races, check_save_survives_reload, check_audio_runs_after_touch,
          check_without_webgl2_the_page_says_so, check_refused_indexeddb_keeps_the_save_in_memory,
          check_failed_download_is_one_line]
# The page's arrival (loading, compression, offline, a new build) and the save across tabs; a
# phone's life (real time, hidden, back, keyboard, a lost context).
CHECKS += load_checks.CHECKS + save_checks.CHECKS + PHONE_CHECKS


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dir", default="build/web")
    parser.add_argument("--screenshots", default="build/web-test")
    parser.add_argument("-k", default="", help="run only the checks whose name holds this")
    args = parser.parse_args()
    os.makedirs(args.screenshots, exist_ok=True)
    load_checks.WEB_DIR = args.dir
    failed = 0
    # How each check's browser and server differ from the phone's ordinary page.
    special = {
        # The long autoplay check runs at 1x: SwiftShader draws four times fewer pixels.
        check_autoplay_two_races: {"pixel_ratio": 1},
        check_without_webgl2_the_page_says_so: {"extra_args": ["--disable-webgl2"]},
        **PHONE_SPECIAL,
    }
    missing = {check_failed_download_is_one_line: ["sliderun.data"]}
    for check in CHECKS:
        if args.k not in check.__name__:
            continue
        start = time.time()
        try:
            with serve(args.dir, missing.get(check, ())) as base, \
                 Browser(**special.get(check, {})) as browser:
                check(browser, base, args.screenshots)
            print(f"ok    {check.__name__} ({time.time() - start:.1f} s)", flush=True)
        except Exception:
            failed += 1
            print(f"FAIL  {check.__name__} ({time.time() - start:.1f} s)", flush=True)
            traceback.print_exc()
    print("web tests: " + ("all passed" if not failed else f"{failed} failed"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
