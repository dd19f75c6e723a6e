#!/usr/bin/env python3
"""Draws the web build's app icons (the home screen's 192 and 512 px, the tab's favicon) as SVG
and renders them with rsvg-convert, in the style of the UI art (tools/ui_art).

    make_web_icons.py [folder]     # default: the checkout's web/icons/

The PNGs and favicon.ico are committed; run this after changing the drawing. The same
rsvg-convert and fonts (fonts-comfortaa) give the same bytes.
"""
import os
import struct
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ui_art"))
from svg import circle, doc, path, render_png, rrect, shade, text, vgrad  # noqa: E402

INK = "#2b2d42"
SKY_TOP, SKY_BOTTOM = "#7fd3ff", "#3fa7ff"
PINK, YELLOW, TEAL, WHITE = "#ff5d8f", "#ffc93c", "#2ec4b6", "#ffffff"
SIZE = 512


def icon_svg():
    """A slide curving down a blue sky with a coin, and the game's initial on top. Drawn edge to
    edge, the initial and the coin inside the middle circle a launcher's mask always keeps."""
    defs = vgrad("sky", SKY_TOP, SKY_BOTTOM) + vgrad("s", shade(PINK, 1.3), PINK)
    slide = "M -20 400 C 140 300 300 470 540 330"
    body = (rrect(0, 0, SIZE, SIZE, 0, "url(#sky)")
            + path(slide + " L 540 540 L -20 540 Z", TEAL)
            + path(slide, "none", WHITE, 22, 'opacity="0.9"')
            + circle(372, 172, 46, YELLOW, INK, 11)
            + circle(372, 172, 23, "none", shade(YELLOW, 0.75), 7)
            + text(220, 330, "S", 300, "url(#s)", INK, 30, family="Comfortaa",
                   extra='transform="rotate(-6 220 330)"'))
    return doc(SIZE, SIZE, body, defs)


def write_ico(pngs, target):
    """An .ico holding PNG images (every browser reads that form)."""
    images = [open(p, "rb").read() for p, _ in pngs]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for (_, size), data in zip(pngs, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(target, "wb") as f:
        f.write(out + b"".join(images))


def main():
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "web", "icons")
    os.makedirs(out, exist_ok=True)
    svg_text = icon_svg()
    for size in (192, 512):
        render_png(svg_text, size, size, os.path.join(out, f"icon-{size}.png"))
    with tempfile.TemporaryDirectory() as work:
        small = []
        for size in (16, 32):
            render_png(svg_text, size, size, os.path.join(work, f"{size}.png"))
            small.append((os.path.join(work, f"{size}.png"), size))
        write_ico(small, os.path.join(out, "favicon.ico"))
    print(f"icons in {out}")


if __name__ == "__main__":
    main()
