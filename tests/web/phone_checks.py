"""The browser tests of a phone's life: real time at a big phone's full canvas on two cores,
the page hidden and shown, the back gesture, the keyboard over the name field, and a lost WebGL
context. browser_test.py runs them with its own checks (PHONE_CHECKS, PHONE_SPECIAL)."""
import json
import os
import re
import time

from webdriver import BIG_PHONE, PHONE

LINES = "return window.sliderun ? window.sliderun.lines : []"
NAME_FIELD = (0.6, 0.333)  # the title's name field, as fractions of the screen
SAVE = "/libsdl/SlideRun/SlideRun/DataBase/save.json"

# The game's steps and drawn frames, and the page's clock (ms).
COUNTS = "const s = window.sliderun; return [s.steps, s.frames, performance.now()];"


def _events(browser):
    return [json.loads(line) for line in browser.run(LINES) if line.startswith("{")]


def _states(browser):
    return [e["state"] for e in _events(browser) if e.get("type") == "state"]


def _wait_state(browser, state, timeout):
    browser.wait_for(
        "return window.sliderun.lines.some(l => l.includes('\"state\":\"%s\"'))" % state, timeout,
        f"the {state} state (states: {_states(browser)})")


def _open_title(browser, base, query="trace=1&seed=3"):
    browser.open(f"{base}/?{query}")
    browser.wait_for("return window.sliderun && window.sliderun.frames > 30", 120, "the title")


def _at(fraction, phone=PHONE):
    return fraction[0] * phone["width"], fraction[1] * phone["height"]


def _render_scales(browser):
    """The quality steps the governor took, as "step/scale", from the game's log."""
    found = []
    for line in browser.run(LINES):
        m = re.search(r"RenderSystem: quality step (\d+), render scale ([0-9.]+)", line)
        if m and not line.startswith("{"):
            found.append(f"{m.group(1)}/{m.group(2)}")
    return found


def check_real_time_at_full_phone_canvas(browser, base, shots):
    """A bot's race at 412 x 915 CSS px, ratio 2.625 (1081 x 2401 pixels), software WebGL on two
    cores: game time keeps up with the wall clock (at least 27 steps a second over 20 s)."""
    browser.open(f"{base}/?trace=1&seed=3&autoplay=1")
    _wait_state(browser, "Playing", 180)
    steps0, frames0, t0 = browser.run(COUNTS)
    time.sleep(20)
    steps1, frames1, t1 = browser.run(COUNTS)
    seconds = (t1 - t0) / 1000
    steps_per_second = (steps1 - steps0) / seconds
    fps = (frames1 - frames0) / seconds
    scales = _render_scales(browser)
    size = browser.run("const c = document.getElementById('canvas'); return [c.width, c.height];")
    print(f"      {steps_per_second:.1f} steps/s, {fps:.1f} drawn fps over {seconds:.1f} s, "
          f"canvas {size[0]}x{size[1]}, quality step/render scale at the end "
          f"{scales[-1] if scales else 'as started'} (changes: {' '.join(scales) or 'none'})",
          flush=True)
    assert steps_per_second >= 27, f"{steps_per_second:.1f} game steps a wall second"


def _hide_page(browser, hidden):
    browser.run("""
        const hidden = arguments[0];
        Object.defineProperty(document, 'visibilityState',
                              {configurable: true, get: () => hidden ? 'hidden' : 'visible'});
        Object.defineProperty(document, 'hidden', {configurable: true, get: () => hidden});
        document.dispatchEvent(new Event('visibilitychange'));""", hidden)


def check_hidden_page_stops_steps_and_sound(browser, base, shots):
    _open_title(browser, base)
    browser.tap(*_at((0.5, 0.6)))
    browser.wait_for("return window.sliderunAudioState() === 'running'", 10, "sound after a touch")
    browser.tap(*_at((0.5, 0.86)))  # START
    _wait_state(browser, "Playing", 90)
    _hide_page(browser, True)
    time.sleep(0.5)
    steps = browser.run(COUNTS)[0]
    time.sleep(2)
    assert browser.run(COUNTS)[0] == steps, "the game stepped while the page was hidden"
    assert browser.run("return window.sliderunAudioState()") == "suspended"
    _hide_page(browser, False)
    browser.wait_for(f"return window.sliderun.steps > {steps + 20}", 20, "steps after showing")
    browser.wait_for("return window.sliderunAudioState() === 'running'", 10, "the sound again")
    # The hidden page reached the game as the window losing focus: the race paused.
    signals = [e["signal"] for e in _events(browser) if e.get("type") == "signal"]
    assert "focus_lost" in signals, signals
    _wait_state(browser, "Pause", 5)


def check_back_gesture_is_the_back_button(browser, base, shots):
    _open_title(browser, base)
    url = browser.run("return location.href")
    browser.tap(*_at((0.5, 0.86)))  # START
    _wait_state(browser, "Playing", 90)
    browser.back()
    time.sleep(1.5)
    assert browser.run("return location.href") == url, "the back gesture left the race's page"
    signals = [e["signal"] for e in _events(browser) if e.get("type") == "signal"]
    assert "back" in signals, signals
    _wait_state(browser, "Pause", 5)
    # Back again is the panel's back: the page still keeps its entry.
    browser.back()
    time.sleep(1)
    assert browser.run("return location.href") == url
    browser.screenshot(os.path.join(shots, "web_back_pause.png"))


def check_back_on_title_leaves(browser, base, shots):
    browser.open("about:blank")
    _open_title(browser, base)
    browser.back()
    browser.wait_for("return location.href === 'about:blank'", 20, "the page to leave")


def check_name_field_opens_the_keyboard(browser, base, shots):
    _open_title(browser, base)
    browser.tap(*_at(NAME_FIELD))
    browser.wait_for("const f = document.getElementById('text-field');"
                     "return f && !f.hidden && document.activeElement === f", 10,
                     "the input element focused over the name field")
    field = browser.run("return document.getElementById('text-field').getBoundingClientRect()")
    x, y = _at(NAME_FIELD)
    assert field["left"] < x < field["right"] and field["top"] < y < field["bottom"], field
    # Clear the name, then type: plain letters, and a Japanese word composed through the IME.
    browser.cdp("Input.dispatchKeyEvent", {"type": "rawKeyDown", "key": "Backspace",
                                           "code": "Backspace", "windowsVirtualKeyCode": 8})
    for _ in range(8):
        browser.cdp("Input.dispatchKeyEvent", {"type": "rawKeyDown", "key": "Backspace",
                                               "code": "Backspace", "windowsVirtualKeyCode": 8})
        browser.cdp("Input.dispatchKeyEvent", {"type": "keyUp", "key": "Backspace",
                                               "code": "Backspace", "windowsVirtualKeyCode": 8})
    browser.cdp("Input.insertText", {"text": "Mika"})
    browser.cdp("Input.imeSetComposition", {"text": "さくら", "selectionStart": 3,
                                            "selectionEnd": 3})
    time.sleep(0.5)
    browser.screenshot(os.path.join(shots, "web_name_keyboard.png"))
    browser.cdp("Input.insertText", {"text": "桜"})
    time.sleep(0.3)
    browser.cdp("Input.dispatchKeyEvent", {"type": "keyDown", "key": "Enter", "code": "Enter",
                                           "windowsVirtualKeyCode": 13, "text": "\r"})
    browser.cdp("Input.dispatchKeyEvent", {"type": "keyUp", "key": "Enter", "code": "Enter",
                                           "windowsVirtualKeyCode": 13})
    browser.wait_for("const f = document.getElementById('text-field'); return f.hidden", 10,
                     "the edit to end")
    browser.wait_for("return window.sliderun.lines.some(l => l.includes('\"type\":\"save\"'))", 10,
                     "the name saved")
    save = browser.run("return Module.FS.readFile(arguments[0], {encoding: 'utf8'})", SAVE)
    assert '"Mika桜"' in save, save[:300]


def check_lost_context_says_so_and_comes_back(browser, base, shots):
    _open_title(browser, base)
    browser.run("window.lostOnce = true;"
                "window.loseContext = document.getElementById('canvas').getContext('webgl2')"
                ".getExtension('WEBGL_lose_context'); window.loseContext.loseContext();")
    text = browser.wait_for("const m = document.getElementById('message');"
                            "return m && !m.hidden && m.textContent", 10, "the lost context's line")
    assert "graphics were lost" in text, text
    browser.screenshot(os.path.join(shots, "web_context_lost.png"))
    browser.run("window.loseContext.restoreContext();")
    # The page starts again (a new page: the marker is gone) and draws.
    browser.wait_for("return !window.lostOnce && window.sliderun && window.sliderun.frames > 10",
                     60, "the game back after the context")


PHONE_CHECKS = [check_real_time_at_full_phone_canvas, check_hidden_page_stops_steps_and_sound,
                check_back_gesture_is_the_back_button, check_back_on_title_leaves,
                check_name_field_opens_the_keyboard, check_lost_context_says_so_and_comes_back]
# How these checks' browsers differ from the ordinary phone's.
PHONE_SPECIAL = {check_real_time_at_full_phone_canvas: {"phone": BIG_PHONE, "cores": "0,1"}}
