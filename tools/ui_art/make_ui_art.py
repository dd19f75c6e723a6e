#!/usr/bin/env python3
"""Draws the game's UI art as SVG and renders it to PNG with rsvg-convert.

Everything here is the editable source: palettes, shapes and texts. The PNGs under assets/UI
are committed; run tools/ui_art/make_ui_art.sh after a change. The same script and the same
rsvg-convert and fonts (fonts-comfortaa, fonts-mplus) give the same bytes.

Art is drawn at twice the reference size (640 x 1136 units): images that are 9-sliced declare
"pixelsPerUnit": 2 in their templates, so their borders keep their size in units.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from svg import (blur, circle, doc, path, poly, render_png, rgrad, rrect, shade, star,  # noqa: E402
                 text, vgrad)

INK = "#2b2d42"  # outlines
WHITE = "#ffffff"
CREAM = "#fff8ec"
PALETTE = {
    "Yellow": "#ffc93c",
    "Orange": "#ff8c42",
    "Pink": "#ff5d8f",
    "Blue": "#3fa7ff",
    "Green": "#43c85a",
    "Purple": "#9b6bff",
    "Red": "#ff4d4d",
    "Grey": "#a0a8b8",
    "Teal": "#2ec4b6",
}
LATIN = "Comfortaa"
JAPANESE = "M PLUS 2"

OUT_ROOT = None
MANIFEST = []  # (resource path, width, height, note)


def render(resource, svg_text, width, height, note=""):
    """Writes assets/<resource>.png from the SVG text."""
    target = os.path.join(OUT_ROOT, resource + ".png")
    os.makedirs(os.path.dirname(target), exist_ok=True)
    render_png(svg_text, width, height, target)
    MANIFEST.append((resource, width, height, note))


# ---------------------------------------------------------------------------------------------
# Buttons, windows, bars


def pill_button(name, color):
    w, h = 192, 120
    defs = vgrad("body", shade(color, 1.25), color) + blur("soft", 3)
    body = (
        rrect(6, 14, w - 12, h - 22, 46, "#000000", extra='opacity="0.18" filter="url(#soft)"')
        + rrect(6, 12, w - 12, h - 20, 46, shade(color, 0.72))
        + rrect(6, 4, w - 12, h - 20, 46, "url(#body)", INK, 0)
        + rrect(22, 12, w - 44, 30, 15, WHITE, extra='opacity="0.35"')
    )
    render(f"UI/Common/Button_{name}", doc(w, h, body, defs), w, h,
           "sliced, border [56, 44, 56, 44], pixelsPerUnit 2")


def round_button(name, color):
    s = 128
    defs = rgrad("body", shade(color, 1.3), color, 0.45, 0.35, 0.7)
    body = (
        circle(64, 70, 56, shade(color, 0.7))
        + circle(64, 62, 56, "url(#body)")
        + path("M 30 46 A 40 34 0 0 1 98 46", "none", WHITE, 8, 'opacity="0.45"')
    )
    render(f"UI/Common/Button_Round_{name}", doc(s, s, body, defs), s, s)


def window():
    s = 192
    defs = vgrad("paper", "#ffffff", CREAM) + blur("soft", 5)
    body = (
        rrect(10, 16, s - 20, s - 22, 52, "#000000", extra='opacity="0.22" filter="url(#soft)"')
        + rrect(8, 8, s - 16, s - 18, 48, "url(#paper)", INK, 6)
        + rrect(20, 20, s - 40, s - 42, 36, "none", PALETTE["Yellow"], 4, 'opacity="0.6"')
    )
    render("UI/Common/Window", doc(s, s, body, defs), s, s,
           "sliced, border [64, 64, 64, 64], pixelsPerUnit 2")
    # A darker inset panel for lists inside windows.
    body = rrect(4, 4, 120, 120, 32, "#e9e2d3", "#d6ccb8", 4)
    render("UI/Common/Panel", doc(128, 128, body), 128, 128,
           "sliced, border [40, 40, 40, 40], pixelsPerUnit 2")
    # A header ribbon for window titles.
    body = (rrect(6, 10, 244, 86, 40, shade(PALETTE["Pink"], 0.7))
            + rrect(6, 4, 244, 84, 40, PALETTE["Pink"])
            + rrect(24, 12, 208, 20, 10, WHITE, extra='opacity="0.3"'))
    render("UI/Common/Window_Header", doc(256, 100, body), 256, 100,
           "sliced, border [60, 40, 60, 40], pixelsPerUnit 2")


def bars():
    body = rrect(4, 4, 88, 40, 20, "#3a3f5c", INK, 4)
    render("UI/Common/Slider_Back", doc(96, 48, body), 96, 48,
           "sliced, border [24, 24, 24, 24], pixelsPerUnit 2")
    defs = vgrad("fill", shade(PALETTE["Green"], 1.35), PALETTE["Green"])
    body = rrect(4, 4, 88, 40, 20, "url(#fill)") + rrect(14, 9, 68, 10, 5, WHITE, extra='opacity="0.4"')
    render("UI/Common/Slider_Fill", doc(96, 48, body, defs), 96, 48,
           "sliced, border [24, 24, 24, 24], pixelsPerUnit 2")
    body = circle(32, 32, 26, WHITE, INK, 5) + circle(32, 32, 12, PALETTE["Yellow"])
    render("UI/Common/Slider_Handle", doc(64, 64, body), 64, 64)
    # Text field background and the points window.
    body = rrect(4, 4, 120, 88, 28, WHITE, "#c9cfe0", 5)
    render("UI/Common/InputBase", doc(128, 96, body), 128, 96,
           "sliced, border [40, 40, 40, 40], pixelsPerUnit 2")
    body = rrect(4, 8, 184, 88, 44, "#1f2236", extra='opacity="0.35"') + rrect(4, 4, 184, 88, 44, "#33385a", WHITE, 5)
    render("UI/Common/PointBase", doc(192, 100, body), 192, 100,
           "sliced, border [56, 48, 56, 48], pixelsPerUnit 2")


def tabs_and_toggles():
    for state, color in (("On", PALETTE["Orange"]), ("Off", "#cfd3df")):
        body = (path("M 6 100 L 6 36 Q 6 6 36 6 L 156 6 Q 186 6 186 36 L 186 100 Z",
                     shade(color, 0.8))
                + path("M 6 96 L 6 34 Q 6 4 36 4 L 156 4 Q 186 4 186 34 L 186 96 Z", color))
        if state == "On":
            body += rrect(24, 12, 144, 18, 9, WHITE, extra='opacity="0.35"')
        render(f"UI/Common/Tab_{state}", doc(192, 100, body), 192, 100,
               "sliced, border [48, 30, 48, 40], pixelsPerUnit 2")
    # Switch: a rounded track with its knob at the side it is on.
    for state in ("On", "Off"):
        track = PALETTE["Green"] if state == "On" else "#b7bccb"
        knob_x = 116 if state == "On" else 44
        label = "ON" if state == "On" else "OFF"
        label_x = 58 if state == "On" else 106
        body = (rrect(4, 8, 152, 72, 36, shade(track, 0.75))
                + rrect(4, 4, 152, 72, 36, track)
                + text(label_x, 52, label, 24, WHITE, family=LATIN)
                + circle(knob_x, 40, 30, "#1f2236", extra='opacity="0.2"')
                + circle(knob_x, 38, 30, WHITE, INK, 4))
        render(f"UI/Common/Switch_{state}", doc(160, 84, body), 160, 84)


# ---------------------------------------------------------------------------------------------
# Icons and badges


def icon_set():
    s = 128
    gold = "#ffcf33"
    # The point coin.
    body = (circle(64, 68, 52, "#c98a00") + circle(64, 62, 52, gold, "#b07700", 5)
            + circle(64, 62, 38, "none", "#fff1a8", 5)
            + text(64, 84, "P", 60, "#b07700", family=LATIN))
    render("UI/Icon/Icon_Point", doc(s, s, body), s, s)
    # Back arrow.
    body = path("M 80 24 L 36 64 L 80 104", "none", WHITE, 22) + path("M 36 64 L 100 64", "none", WHITE, 22)
    render("UI/Icon/Icon_Back", doc(s, s, body), s, s)
    # Gear.
    teeth = []
    for i in range(8):
        a = math.radians(i * 45)
        teeth.append(rrect(-12, -56, 24, 28, 6, WHITE,
                           extra=f'transform="translate(64 64) rotate({i * 45})"'))
    body = "".join(teeth) + circle(64, 64, 38, WHITE) + circle(64, 64, 16, PALETTE["Blue"])
    render("UI/Icon/Icon_Option", doc(s, s, body), s, s)
    # Costume: a mask outline.
    body = (path("M 64 14 C 104 14 112 52 108 76 C 104 104 84 116 64 116 C 44 116 24 104 20 76 "
                 "C 16 52 24 14 64 14 Z", WHITE)
            + path("M 30 58 Q 46 44 58 60 Q 46 72 30 58 Z", PALETTE["Pink"])
            + path("M 98 58 Q 82 44 70 60 Q 82 72 98 58 Z", PALETTE["Pink"])
            + path("M 64 20 L 64 48", "none", PALETTE["Pink"], 8))
    render("UI/Icon/Icon_Costume", doc(s, s, body), s, s)
    # Check mark in a green disc.
    body = (circle(64, 68, 52, shade(PALETTE["Green"], 0.7)) + circle(64, 62, 52, PALETTE["Green"], WHITE, 6)
            + path("M 38 64 L 56 82 L 92 44", "none", WHITE, 14))
    render("UI/Icon/Icon_Check", doc(s, s, body), s, s)
    # Close cross.
    body = (circle(64, 64, 52, PALETTE["Red"], WHITE, 6)
            + path("M 44 44 L 84 84 M 84 44 L 44 84", "none", WHITE, 14))
    render("UI/Icon/Icon_Close", doc(s, s, body), s, s)
    # Flag icon (the flag button's frame).
    body = (path("M 30 112 L 30 18", "none", WHITE, 10)
            + path("M 34 20 Q 60 8 78 22 Q 96 34 110 24 L 110 72 Q 96 82 78 70 Q 60 56 34 68 Z", WHITE))
    render("UI/Icon/Icon_Flag", doc(s, s, body), s, s)
    # Lock for locked entries.
    body = (path("M 40 60 L 40 42 A 24 24 0 0 1 88 42 L 88 60", "none", "#6b7088", 12)
            + rrect(26, 56, 76, 58, 14, "#8a90a8", "#6b7088", 5) + circle(64, 82, 8, "#4a4f66"))
    render("UI/Icon/Icon_Lock", doc(s, s, body), s, s)


def badges():
    # NEW: a red starburst with the word.
    pts = star(64, 64, 60, 46, 12, -90)
    body = (poly([(x, y + 4) for x, y in pts], shade(PALETTE["Red"], 0.7))
            + poly(pts, PALETTE["Red"], WHITE, 4)
            + text(64, 76, "NEW", 32, WHITE, family=LATIN))
    render("UI/Badge/Badge_New", doc(128, 128, body), 128, 128)
    # Bonus stage: a golden star with BONUS across it.
    pts = star(80, 74, 70, 34, 5)
    defs = vgrad("gold", "#fff3a0", "#ffb300")
    body = (poly([(x, y + 5) for x, y in pts], "#c77d00")
            + poly(pts, "url(#gold)", "#c77d00", 5)
            + rrect(12, 80, 136, 44, 22, PALETTE["Purple"], WHITE, 4)
            + text(80, 111, "BONUS", 28, WHITE, family=LATIN))
    render("UI/Badge/Badge_BonusStage", doc(160, 140, body, defs), 160, 140)
    # Straight wins: a flame with room for the number, and a small caption.
    defs = vgrad("flame", "#ffe066", "#ff5d2e")
    flame = ("M 64 8 C 78 34 104 44 104 80 C 104 108 86 124 64 124 C 42 124 24 108 24 80 "
             "C 24 62 34 52 42 40 C 46 56 52 60 56 60 C 54 40 56 24 64 8 Z")
    body = (path(flame, "#c2410c", extra='transform="translate(0 4)"') + path(flame, "url(#flame)", WHITE, 4)
            + circle(64, 88, 28, WHITE, extra='opacity="0.9"'))
    render("UI/Badge/Badge_StraightWins", doc(128, 132, body, defs), 128, 132,
           "the number goes on the white disc")
    # A small ribbon for "WIN" streak text.
    body = (poly([(4, 10), (196, 10), (180, 40), (196, 70), (4, 70), (20, 40)], shade(PALETTE["Orange"], 0.75))
            + poly([(4, 4), (196, 4), (180, 34), (196, 64), (4, 64), (20, 34)], PALETTE["Orange"])
            + text(100, 46, "WINS", 30, WHITE, family=LATIN))
    render("UI/Badge/Badge_Wins", doc(200, 76, body), 200, 76)


# ---------------------------------------------------------------------------------------------
# Countdown, banners, logos


def countdown():
    colors = {"1": PALETTE["Red"], "2": PALETTE["Orange"], "3": PALETTE["Yellow"]}
    for digit, color in colors.items():
        s = 320
        defs = vgrad("g", shade(color, 1.35), color)
        body = (circle(160, 172, 132, "#000000", extra='opacity="0.15"')
                + circle(160, 160, 132, WHITE, INK, 10)
                + circle(160, 160, 112, "url(#g)")
                + text(160, 236, digit, 230, WHITE, INK, 22, family=LATIN))
        render(f"UI/Countdown/Number_{int(digit):03d}", doc(s, s, body, defs), s, s)
    w, h = 640, 300
    defs = vgrad("g", "#fff6a0", "#ffb703") + vgrad("p", shade(PALETTE["Pink"], 1.2), PALETTE["Pink"])
    burst = star(320, 150, 300, 220, 16, -90)
    body = (poly(burst, "url(#p)", WHITE, 8, 'opacity="0.95"')
            + text(320, 210, "START!", 150, "url(#g)", INK, 26, family=LATIN, spacing=-4))
    render("UI/Countdown/Start", doc(w, h, body, defs), w, h)


def ribbon(resource, label, color, size=84, family=LATIN):
    w, h = 640, 200
    defs = vgrad("r", shade(color, 1.3), color)
    dark = shade(color, 0.65)
    body = (poly([(20, 70), (110, 70), (110, 170), (20, 170), (50, 120)], dark)
            + poly([(620, 70), (530, 70), (530, 170), (620, 170), (590, 120)], dark)
            + rrect(70, 30, 500, 130, 40, "url(#r)", WHITE, 8)
            + text(320, 95 + size * 0.36, label, size, WHITE, INK, 14, family=family))
    render(resource, doc(w, h, body, defs), w, h)


def banners():
    ribbon("UI/Banner/Banner_BonusStage", "BONUS STAGE!", PALETTE["Purple"], 66)
    ribbon("UI/Banner/Banner_Finish", "FINISH!", PALETTE["Red"], 90)
    ribbon("UI/Banner/Banner_Goal", "GOAL!", PALETTE["Green"], 96)
    ribbon("UI/Banner/Banner_Victory", "YOU WIN!", PALETTE["Orange"], 84)
    ribbon("UI/Banner/Banner_Defeat", "NICE TRY!", PALETTE["Blue"], 80)
    ribbon("UI/Banner/Banner_Matching", "MATCHING", PALETTE["Teal"], 76)
    ribbon("UI/Banner/Banner_Ready", "READY!", PALETTE["Pink"], 90)


def logos():
    w, h = 720, 400
    defs = (vgrad("a", "#fff3a0", "#ffb703") + vgrad("b", shade(PALETTE["Pink"], 1.3), PALETTE["Pink"])
            + vgrad("c", shade(PALETTE["Blue"], 1.3), PALETTE["Blue"]))
    swoosh = path("M 60 300 Q 360 380 660 280", "none", WHITE, 26, 'opacity="0.9"') + path(
        "M 60 300 Q 360 380 660 280", "none", PALETTE["Teal"], 14)
    # Other languages: the game's name in two bouncy words.
    body = (swoosh
            + text(360, 170, "Slide", 170, "url(#b)", INK, 26, family=LATIN, spacing=-6,
                   extra='transform="rotate(-4 360 170)"')
            + text(380, 320, "Run!", 170, "url(#a)", INK, 26, family=LATIN, spacing=-6,
                   extra='transform="rotate(-4 380 320)"'))
    render("UI/Title/TitleLogo_002", doc(w, h, body, defs), w, h, "title logo, other languages")
    # Japanese: the name in katakana, the Latin name beneath.
    body = (swoosh
            + text(360, 200, "スライドラン", 108, "url(#a)", INK, 24, family=JAPANESE, weight="900",
                   spacing=-4, extra='transform="rotate(-3 360 200)"')
            + text(360, 330, "SLIDE RUN", 70, "url(#c)", INK, 16, family=LATIN, spacing=4))
    render("UI/Title/TitleLogo_001", doc(w, h, body, defs), w, h, "title logo, Japanese")


# ---------------------------------------------------------------------------------------------
# Flags: sixteen countries, drawn simply so they read at thumb size.


def flag_body(n, w, h):
    """The flag's own drawing inside (0, 0)-(w, h)."""
    def bands(colors, vertical):
        out = ""
        k = len(colors)
        for i, c in enumerate(colors):
            if vertical:
                out += f'<rect x="{w * i / k}" y="0" width="{w / k + 0.5}" height="{h}" fill="{c}"/>'
            else:
                out += f'<rect x="0" y="{h * i / k}" width="{w}" height="{h / k + 0.5}" fill="{c}"/>'
        return out

    def nordic(field, cross, inner=None):
        out = f'<rect width="{w}" height="{h}" fill="{field}"/>'
        t = h * 0.22
        out += f'<rect x="{w * 0.3}" y="0" width="{t}" height="{h}" fill="{cross}"/>'
        out += f'<rect x="0" y="{h / 2 - t / 2}" width="{w}" height="{t}" fill="{cross}"/>'
        if inner:
            ti = t * 0.5
            out += f'<rect x="{w * 0.3 + (t - ti) / 2}" y="0" width="{ti}" height="{h}" fill="{inner}"/>'
            out += f'<rect x="0" y="{h / 2 - ti / 2}" width="{w}" height="{ti}" fill="{inner}"/>'
        return out

    if n == 1:  # Japan
        return f'<rect width="{w}" height="{h}" fill="#ffffff"/>' + circle(w / 2, h / 2, h * 0.3, "#d7263d")
    if n == 2:  # United States
        out = ""
        for i in range(7):
            out += f'<rect x="0" y="{h * 2 * i / 13}" width="{w}" height="{h / 13 + 0.5}" fill="#c8102e"/>'
        out = f'<rect width="{w}" height="{h}" fill="#ffffff"/>' + out
        out += f'<rect width="{w * 0.42}" height="{h * 7 / 13}" fill="#1f3a93"/>'
        for r in range(3):
            for c in range(4):
                out += poly(star(w * 0.06 + c * w * 0.1, h * 0.09 + r * h * 0.17, h * 0.055, h * 0.024), "#ffffff")
        return out
    if n == 3:  # United Kingdom
        out = f'<rect width="{w}" height="{h}" fill="#1f3a93"/>'
        out += path(f"M 0 0 L {w} {h} M {w} 0 L 0 {h}", "none", "#ffffff", h * 0.2)
        out += path(f"M 0 0 L {w} {h} M {w} 0 L 0 {h}", "none", "#c8102e", h * 0.07)
        out += f'<rect x="{w / 2 - h * 0.17}" y="0" width="{h * 0.34}" height="{h}" fill="#ffffff"/>'
        out += f'<rect x="0" y="{h * 0.33}" width="{w}" height="{h * 0.34}" fill="#ffffff"/>'
        out += f'<rect x="{w / 2 - h * 0.1}" y="0" width="{h * 0.2}" height="{h}" fill="#c8102e"/>'
        out += f'<rect x="0" y="{h * 0.4}" width="{w}" height="{h * 0.2}" fill="#c8102e"/>'
        return out
    if n == 4:  # France
        return bands(["#1f3a93", "#ffffff", "#e63946"], True)
    if n == 5:  # Germany
        return bands(["#222222", "#dd0000", "#ffce00"], False)
    if n == 6:  # Italy
        return bands(["#009246", "#ffffff", "#ce2b37"], True)
    if n == 7:  # Spain
        return (f'<rect width="{w}" height="{h}" fill="#c60b1e"/>'
                + f'<rect y="{h / 4}" width="{w}" height="{h / 2}" fill="#ffc400"/>')
    if n == 8:  # Canada
        leaf = [(0, -0.36), (0.07, -0.22), (0.16, -0.26), (0.13, -0.06), (0.26, -0.14), (0.24, -0.06),
                (0.32, -0.02), (0.2, 0.08), (0.24, 0.14), (0.04, 0.12), (0.03, 0.3), (-0.03, 0.3),
                (-0.04, 0.12), (-0.24, 0.14), (-0.2, 0.08), (-0.32, -0.02), (-0.24, -0.06),
                (-0.26, -0.14), (-0.13, -0.06), (-0.16, -0.26), (-0.07, -0.22)]
        pts = [(w / 2 + x * h, h / 2 + y * h) for x, y in leaf]
        return bands(["#d52b1e", "#ffffff", "#ffffff", "#d52b1e"], True) + poly(pts, "#d52b1e")
    if n == 9:  # Brazil
        return (f'<rect width="{w}" height="{h}" fill="#009c3b"/>'
                + poly([(w / 2, h * 0.1), (w * 0.92, h / 2), (w / 2, h * 0.9), (w * 0.08, h / 2)], "#ffdf00")
                + circle(w / 2, h / 2, h * 0.24, "#002776")
                + path(f"M {w / 2 - h * 0.23} {h * 0.47} Q {w / 2} {h * 0.38} {w / 2 + h * 0.23} {h * 0.53}",
                       "none", "#ffffff", h * 0.05))
    if n == 10:  # China
        out = f'<rect width="{w}" height="{h}" fill="#de2910"/>'
        out += poly(star(w * 0.17, h * 0.28, h * 0.16, h * 0.065), "#ffde00")
        for x, y in ((0.33, 0.12), (0.39, 0.24), (0.39, 0.4), (0.33, 0.52)):
            out += poly(star(w * x, h * y, h * 0.055, h * 0.022), "#ffde00")
        return out
    if n == 11:  # South Korea
        cx, cy, r = w / 2, h / 2, h * 0.25
        out = f'<rect width="{w}" height="{h}" fill="#ffffff"/>'
        out += circle(cx, cy, r, "#0047a0")
        out += path(f"M {cx - r} {cy} A {r} {r} 0 0 1 {cx + r} {cy} A {r / 2} {r / 2} 0 0 1 {cx} {cy} "
                    f"A {r / 2} {r / 2} 0 0 0 {cx - r} {cy} Z", "#cd2e3a")
        for dx, dy, a in ((-0.3, -0.28, 56), (0.3, 0.28, 56), (0.3, -0.28, -56), (-0.3, 0.28, -56)):
            x, y = cx + dx * w, cy + dy * h * 1.1
            for k in (-1, 0, 1):
                out += rrect(-h * 0.09, k * h * 0.06 - h * 0.02, h * 0.18, h * 0.04, 1, "#222222",
                             extra=f'transform="translate({x} {y}) rotate({a})"')
        return out
    if n == 12:  # Sweden
        return nordic("#006aa7", "#fecc00")
    if n == 13:  # Netherlands
        return bands(["#ae1c28", "#ffffff", "#21468b"], False)
    if n == 14:  # India
        out = bands(["#ff9933", "#ffffff", "#138808"], False)
        out += circle(w / 2, h / 2, h * 0.13, "none", "#000080", h * 0.035)
        out += circle(w / 2, h / 2, h * 0.03, "#000080")
        return out
    if n == 15:  # Australia
        out = f'<rect width="{w}" height="{h}" fill="#00247d"/>'
        q = f'<g transform="scale(0.5)">{flag_body(3, w, h)}</g>'
        out += q
        out += poly(star(w * 0.25, h * 0.76, h * 0.13, h * 0.06, 7), "#ffffff")
        for x, y, r in ((0.75, 0.22, 0.07), (0.62, 0.48, 0.06), (0.86, 0.44, 0.06), (0.75, 0.78, 0.07)):
            out += poly(star(w * x, h * y, h * r, h * r * 0.45, 7), "#ffffff")
        return out
    if n == 16:  # Finland
        return nordic("#ffffff", "#003580")
    raise ValueError(n)


def flags():
    w, h = 120, 80
    for n in range(1, 17):
        inner = flag_body(n, w - 12, h - 12)
        body = (
            '<clipPath id="round"><rect x="6" y="6" width="108" height="68" rx="12" ry="12"/></clipPath>'
            f'<g clip-path="url(#round)"><g transform="translate(6 6)">{inner}</g></g>'
            + rrect(6, 6, w - 12, h - 12, 12, "none", INK, 4)
            + rrect(12, 10, w - 24, 10, 5, WHITE, extra='opacity="0.25"')
        )
        render(f"UI/Flags/Flag_{n:03d}", doc(w, h, body), w, h)


# ---------------------------------------------------------------------------------------------
# Costume icons of the slide motions (masks and tights: tools/costume_icons).

def motion_icon(n):
    s = 128
    defs = rgrad("bg", "#ffffff", "#ffe9c7", 0.5, 0.45, 0.7)
    body = rrect(2, 2, 124, 124, 28, "url(#bg)")
    red, blue = PALETTE["Red"], PALETTE["Blue"]
    speed = "".join(path(f"M {x0} {y} L {x0 + 26} {y}", "none", "#ffb703", 7) for x0, y in ((8, 58), (14, 76), (8, 94)))
    ground = path("M 10 110 L 118 110", "none", "#c9b48a", 6)
    if n == 1:  # belly slide: flat out, head first, arms ahead
        body += (ground + speed
                 + rrect(40, 74, 60, 26, 13, blue, INK, 4)
                 + path("M 96 84 L 120 74", "none", red, 9) + circle(104, 76, 15, red, INK, 4)
                 + path("M 44 86 L 24 92", "none", blue, 10))
    elif n == 2:  # back slide: feet first, waving
        body += (ground + speed
                 + rrect(36, 80, 62, 22, 11, PALETTE["Green"], INK, 4)
                 + circle(30, 82, 15, PALETTE["Orange"], INK, 4)
                 + path("M 96 90 L 118 86", "none", PALETTE["Green"], 10)
                 + path("M 60 80 L 70 56", "none", PALETTE["Green"], 9) + circle(72, 52, 6, "#ffe0c2", INK, 3))
    else:  # spin slide: a whirl
        body += (ground
                 + path("M 64 28 A 36 36 0 1 1 28 64", "none", "#ffb703", 9)
                 + path("M 64 44 A 20 20 0 1 0 84 64", "none", PALETTE["Pink"], 8)
                 + rrect(48, 70, 40, 22, 11, PALETTE["Purple"], INK, 4)
                 + circle(46, 62, 13, PALETTE["Yellow"], INK, 4)
                 + poly(star(100, 30, 12, 5), "#ffd23f"))
    render(f"UI/Icon/Motion/Icon_Motion_{n:03d}", doc(s, s, body, defs), s, s)


def costume_icons(game_data):
    def sprites(table):
        with open(os.path.join(game_data, table), encoding="utf-8") as f:
            return [row["sprite_path"] for row in json.load(f)["list"]]

    # The mask and tights icons are pictures of the 3D models, drawn by the game's renderer
    # (tools/costume_icons, which make_ui_art.sh runs after this); listed here with the rest.
    for table, group in (("HeadPrefabList.json", "Mask"), ("BodyMaterialList.json", "Tights")):
        for name in sprites(table):
            MANIFEST.append((f"UI/Icon/{group}/{name}", 128, 128,
                             "rendered from the 3D model by tools/costume_icons"))
    for name in sprites("SlidingList.json"):
        motion_icon(int(name.rsplit("_", 1)[1]))



# ---------------------------------------------------------------------------------------------
# The race HUD and the controls hint


def hud():
    s = 96
    gold = "#ffcf33"
    # The race's coin: the coins on the course, face on.
    body = (circle(48, 52, 40, "#c98a00") + circle(48, 47, 40, gold, INK, 5)
            + circle(48, 47, 27, "none", "#fff1a8", 5))
    render("UI/Hud/Coin", doc(s, s, body), s, s, "the HUD's coin count")
    # A small chequered goal flag at the end of the progress bar.
    cells = ""
    for row in range(3):
        for col in range(4):
            colour = INK if (row + col) % 2 else WHITE
            cells += rrect(30 + col * 14, 14 + row * 14, 14, 14, 0, colour)
    body = (path("M 24 88 L 24 10", "none", INK, 8) + rrect(28, 12, 60, 46, 4, WHITE, INK, 5)
            + cells)
    render("UI/Hud/Goal", doc(s, s, body), s, s, "the progress bar's goal end")
    # The player's marker on the progress bar.
    body = circle(32, 34, 24, shade(PALETTE["Orange"], 0.7)) + circle(32, 30, 24, PALETTE["Orange"], WHITE, 6)
    render("UI/Hud/Marker", doc(64, 64, body), 64, 64, "the player on the progress bar")


def hand(pressed):
    """A right hand pointing up with its index finger, fingertip at (70, 14): the three other
    fingers curled into the fist beside it, the thumb folded across the front."""
    skin, line = "#ffe0c2", INK
    body = ""
    if pressed:  # the touch: a ring under the fingertip
        body += circle(70, 20, 22, "none", WHITE, 7, 'opacity="0.9"')
    body += (
        rrect(72, 160, 56, 36, 8, skin, line, 6)                     # wrist
        + rrect(54, 94, 88, 84, 30, skin, line, 6)                   # fist
        + rrect(86, 90, 22, 40, 11, skin, line, 5)                   # curled middle finger
        + rrect(106, 94, 20, 38, 10, skin, line, 5)                  # ring finger
        + rrect(124, 102, 18, 34, 9, skin, line, 5)                  # little finger
        + rrect(56, 12, 30, 112, 15, skin, line, 6)                  # the pointing finger
        + path("M 58 150 Q 40 138 44 122 Q 50 110 64 118 L 96 140 Q 104 148 96 156 "
               "Q 88 162 78 158 Z", skin, line, 6)                   # thumb
        + path("M 62 40 L 80 40", "none", line, 4, 'opacity="0.35"'))
    return body


def tutorial():
    w, h = 160, 200
    render("UI/Tutorial/Hand", doc(w, h, hand(False)), w, h, "the controls hint: a finger up")
    render("UI/Tutorial/Hand_Press", doc(w, h, hand(True)), w, h, "the controls hint: a press")
    # The drag: a tapering trail with an arrow head, pointing up.
    defs = vgrad("trail", WHITE, "#ffffff00")
    body = (poly([(48, 60), (80, 12), (112, 60)], WHITE, INK, 6)
            + path("M 64 58 L 96 58 L 88 180 L 72 180 Z", "url(#trail)"))
    render("UI/Tutorial/Arrow_Up", doc(160, 192, body, defs), 160, 192, "the controls hint: drag")
    # The slide: speed lines behind a belly-sliding runner.
    c = PALETTE["Orange"]
    body = (path("M 16 56 L 70 56 M 6 80 L 60 80 M 22 104 L 76 104", "none", WHITE, 10)
            + rrect(78, 58, 120, 44, 22, c, INK, 6)
            + path("M 168 66 L 232 50 M 168 76 L 232 66", "none", INK, 8)
            + circle(200, 80, 22, PALETTE["Pink"], INK, 6))
    render("UI/Tutorial/Slide", doc(240, 140, body), 240, 140, "the controls hint: a slide")

# ---------------------------------------------------------------------------------------------


def write_manifest():
    lines = ["# UI art", "",
             "Drawn by tools/ui_art/make_ui_art.py (SVG through rsvg-convert); do not edit the PNGs.",
             "Resource paths have no extension. Sizes are pixels, drawn at 2 pixels per reference unit.",
             "", "| resource path | pixels | use |", "|---|---|---|"]
    for resource, w, h, note in sorted(MANIFEST):
        lines.append(f"| `{resource}` | {w} x {h} | {note} |")
    with open(os.path.join(OUT_ROOT, "UI", "README.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def main():
    """make_ui_art.py [assets folder]: the art goes below the folder given (default: the
    checkout's assets/); the costume catalogues are always read from the checkout."""
    global OUT_ROOT
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    OUT_ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets")
    for color in ("Yellow", "Blue", "Green", "Pink", "Orange", "Grey", "Red", "Purple"):
        pill_button(color, PALETTE[color])
    for color in ("Yellow", "Blue", "Green", "Pink", "Grey"):
        round_button(color, PALETTE[color])
    window()
    bars()
    tabs_and_toggles()
    icon_set()
    badges()
    countdown()
    banners()
    logos()
    flags()
    costume_icons(os.path.join(root, "assets", "GameData"))
    hud()
    tutorial()
    write_manifest()
    print(f"{len(MANIFEST)} images under assets/UI")


if __name__ == "__main__":
    main()
