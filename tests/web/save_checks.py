"""The browser checks of the save between tabs and in IndexedDB: one tab plays at a time, a tab
that loaded an older save never writes it over a newer one, a broken record costs only itself,
and a failed write is told once and tried again. browser_test.py runs them with the others."""
import os
import time

from webdriver import PHONE

FLAG_BUTTON = (0.19, 0.333)
SECOND_FLAG = (0.41, 0.367)  # in the flags popup
FOLDER = "/libsdl/SlideRun/SlideRun/DataBase"
NOTICE = ("const n = document.getElementById('notice');"
          "return n && !n.hidden && n.textContent")


def at(fraction):
    return fraction[0] * PHONE["width"], fraction[1] * PHONE["height"]


def open_title(browser, base):
    browser.open(f"{base}/?trace=1")
    browser.wait_for("return window.sliderun && window.sliderun.frames > 30", 120, "the title")


def lines(browser):
    return browser.run("return window.sliderun.lines")


def choose_flag(browser):
    browser.tap(*at(FLAG_BUTTON))
    time.sleep(1.5)
    browser.tap(*at(SECOND_FLAG))


def saves_pushed(browser):
    return browser.run("return window.sliderun.saved")


def wait_line(browser, text, timeout, what):
    return browser.wait_for(f"return window.sliderun.lines.find(l => l.includes({text!r}))",
                            timeout, what)


def check_one_tab_plays_at_a_time(browser, base, shots):
    first = browser.current_tab()
    open_title(browser, base)
    browser.new_tab()
    browser.open(f"{base}/?trace=1")
    text = browser.wait_for(NOTICE, 60, "the second tab's message")
    assert "open in another tab" in text, text
    time.sleep(1)
    assert browser.run("return window.sliderun.frames") == 0, "the second tab started a game"
    browser.screenshot(os.path.join(shots, "web_two_tabs.png"))
    browser.click("#notice button")
    browser.wait_for("return window.sliderun.frames > 30", 120, "the game in the second tab")
    browser.switch_to(first)
    text = browser.wait_for(NOTICE, 30, "the first tab's line")
    assert "playing in another tab" in text, text
    frames = browser.run("return window.sliderun.frames")
    time.sleep(1.5)
    assert browser.run("return window.sliderun.frames") == frames, "the first tab plays on"
    browser.screenshot(os.path.join(shots, "web_two_tabs_stopped.png"))


def check_an_older_tab_never_saves_over_a_newer_save(browser, base, shots):
    # Without Web Locks (an older browser) both tabs play; the save's generation still decides.
    no_locks = "Object.defineProperty(navigator, 'locks', {get() { return undefined; }});"
    browser.before_every_page(no_locks)
    first = browser.current_tab()
    open_title(browser, base)
    browser.new_tab()
    browser.before_every_page(no_locks)
    open_title(browser, base)
    choose_flag(browser)
    browser.wait_for("return window.sliderun.saved > 0", 30, "the second tab's save")
    browser.switch_to(first)
    before = saves_pushed(browser)
    choose_flag(browser)
    wait_line(browser, "A newer save was made in another tab", 30, "the first tab refusing")
    assert "newer save" in browser.run(NOTICE)
    assert saves_pushed(browser) == before, "the older tab wrote its save"


BROKEN = f"""
return new Promise((resolve, reject) => {{
  const open = indexedDB.open('/libsdl');
  open.onsuccess = () => {{
    const tx = open.result.transaction('FILE_DATA', 'readwrite');
    tx.objectStore('FILE_DATA').put({{timestamp: new Date(), mode: 33188, contents: 42}},
                                    '{FOLDER}/broken.bin');
    tx.oncomplete = () => resolve(true);
    tx.onerror = () => reject(tx.error);
  }};
  open.onerror = () => reject(open.error);
}});"""

STILL_THERE = f"""
return new Promise((resolve) => {{
  const open = indexedDB.open('/libsdl');
  open.onsuccess = () => {{
    const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA')
                    .get('{FOLDER}/broken.bin');
    get.onsuccess = () => resolve(get.result !== undefined);
  }};
}});"""

# The next write to IndexedDB's store fails, as a full disk's does.
FAIL_ONE_WRITE = """
const put = IDBObjectStore.prototype.put;
let failures = 1;
IDBObjectStore.prototype.put = function (...args) {
  if (failures > 0 && this.name === 'FILE_DATA') {
    failures -= 1;
    throw new DOMException('the disk is full', 'QuotaExceededError');
  }
  return put.apply(this, args);
};"""


def check_a_broken_record_and_a_failed_write_lose_nothing(browser, base, shots):
    open_title(browser, base)
    choose_flag(browser)
    browser.wait_for("return window.sliderun.saved > 0", 30, "the first save in IndexedDB")
    browser.run(BROKEN)
    open_title(browser, base)
    wait_line(browser, "could not be read and were left", 10, "the broken record's line")
    assert "could not be read" in (browser.run(NOTICE) or ""), "nothing on screen"
    assert not [l for l in lines(browser) if "save.json: No such file" in l], "the save was lost"
    assert browser.run("return window.sliderun.persistent"), "saving was switched off"
    browser.run(FAIL_ONE_WRITE)
    choose_flag(browser)
    wait_line(browser, "could not be stored in IndexedDB", 30, "the failed write's line")
    assert "could not be stored" in (browser.run(NOTICE) or ""), "nothing on screen"
    assert saves_pushed(browser) == 0
    # The next save is stored, and the broken record is still there as it was.
    choose_flag(browser)
    browser.wait_for("return window.sliderun.saved > 0", 30, "the next save in IndexedDB")
    told = [l for l in lines(browser) if "could not be stored" in l]
    assert len(told) == 1, told
    assert browser.run(STILL_THERE), "the broken record was dropped"


CHECKS = [check_one_tab_plays_at_a_time, check_an_older_tab_never_saves_over_a_newer_save,
          check_a_broken_record_and_a_failed_write_lose_nothing]
