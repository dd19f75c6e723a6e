"""Small SVG helpers for the UI art: shapes, gradients, soft shadows, outlined text."""
import os
import subprocess
import tempfile


def render_png(svg_text, width, height, target):
    """Writes the SVG text as a PNG of width x height pixels (rsvg-convert)."""
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as f:
        f.write(svg_text)
        source = f.name
    try:
        subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-o", target, source],
                       check=True)
    finally:
        os.unlink(source)


def doc(width, height, body, defs=""):
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}">\n<defs>{defs}</defs>\n{body}\n</svg>\n'
    )


def shade(color, k):
    """Scales a #rrggbb colour: k < 1 darker, k > 1 lighter (towards white)."""
    r, g, b = (int(color[i:i + 2], 16) for i in (1, 3, 5))
    if k <= 1:
        r, g, b = (round(c * k) for c in (r, g, b))
    else:
        t = min(k - 1, 1)
        r, g, b = (round(c + (255 - c) * t) for c in (r, g, b))
    return f"#{r:02x}{g:02x}{b:02x}"


def vgrad(gid, top, bottom):
    return (
        f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
        f"</linearGradient>"
    )


def rgrad(gid, inner, outer, cx=0.5, cy=0.4, r=0.65):
    return (
        f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}">'
        f'<stop offset="0" stop-color="{inner}"/><stop offset="1" stop-color="{outer}"/>'
        f"</radialGradient>"
    )


def blur(fid, deviation):
    return (
        f'<filter id="{fid}" x="-30%" y="-30%" width="160%" height="160%">'
        f'<feGaussianBlur stdDeviation="{deviation}"/></filter>'
    )


def rrect(x, y, w, h, r, fill, stroke=None, sw=0, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" ry="{r}" fill="{fill}"{s} {extra}/>'


def circle(cx, cy, r, fill, stroke=None, sw=0, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}"{s} {extra}/>'


def path(d, fill, stroke=None, sw=0, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round" stroke-linecap="round"' if stroke else ""
    return f'<path d="{d}" fill="{fill}"{s} {extra}/>'


def poly(points, fill, stroke=None, sw=0, extra=""):
    pts = " ".join(f"{x:.1f},{y:.1f}" for x, y in points)
    s = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"' if stroke else ""
    return f'<polygon points="{pts}" fill="{fill}"{s} {extra}/>'


def text(x, y, content, size, fill, outline=None, ow=0, family="Comfortaa", weight="bold",
         anchor="middle", spacing=0, extra=""):
    """Outlined text: the outline is a stroke drawn under the fill."""
    common = (
        f'x="{x}" y="{y}" font-family="{family}" font-weight="{weight}" font-size="{size}" '
        f'text-anchor="{anchor}" letter-spacing="{spacing}" {extra}'
    )
    out = ""
    if outline:
        out += (
            f'<text {common} fill="{outline}" stroke="{outline}" stroke-width="{ow}" '
            f'stroke-linejoin="round">{content}</text>'
        )
    out += f"<text {common} fill=\"{fill}\">{content}</text>"
    return out


def star(cx, cy, r_out, r_in, n=5, rotation=-90):
    import math

    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rotation + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts
