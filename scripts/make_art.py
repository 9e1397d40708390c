#!/usr/bin/env python3
"""Writes the game's SVG art and the spark PNG into resources/art/ (standard library only).

Every SVG keeps to what the engine's SVG reader draws: paths, basic shapes, fill and
stroke attributes, linear and radial gradients and transforms.
Run from anywhere: python3 scripts/make_art.py
"""
import colorsys
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "art")

# One palette for everything: a deep plum ink for outlines, warm cream paper, candy colours.
INK = "#3b2f4a"
PAPER = "#fffbf2"
PAPER_EDGE = "#eadfca"
PAPER_LIP = "#d9c9ad"
GLASS = "#bfeaff"
GLASS_DARK = "#8fd3f5"
TYRE = "#3b2f4a"
HUB = "#dfe4ee"
CHEEK = "#ff8fa3"

# The seven start colours of the bus, in order 1..7.
START_COLOURS = [
    (1.0, 0.584, 0.0), (1.0, 0.8, 0.0), (0.298, 0.851, 0.392), (0.353, 0.784, 0.98),
    (0.0, 0.478, 1.0), (0.345, 0.337, 0.839), (1.0, 0.176, 0.333),
]


def hex_of(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, round(c * 255))) for c in rgb)


def rgb_of(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255 for i in (0, 2, 4))


def mix(a, b, t):
    """Mixes two hex colours: t = 0 gives a, t = 1 gives b."""
    ra, rb = rgb_of(a), rgb_of(b)
    return hex_of(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def lighter(h, t):
    return mix(h, "#ffffff", t)


def darker(h, t):
    """A shade of h: less bright, a little more saturated, the hue turned slightly
    towards red for warm colours and towards violet for cool ones (keeps yellow from going olive)."""
    hh, ss, vv = colorsys.rgb_to_hsv(*rgb_of(h))
    deg = hh * 360
    turn = 24 * t
    if deg < 75 or deg > 300:
        deg = deg - turn if deg < 75 else deg + turn
    else:
        deg = deg + min(turn, max(0.0, 255 - deg)) if deg < 255 else deg - min(turn, deg - 255)
    ss = min(1.0, ss + (1 - ss) * t * 0.5) if ss > 0.08 else ss
    return hex_of(colorsys.hsv_to_rgb((deg % 360) / 360, ss, vv * (1 - 0.75 * t)))


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = ("%.2f" % v).rstrip("0").rstrip(".")
        out.append('%s="%s"' % (k, v))
    return " ".join(out)


def el(tag, **kw):
    return "<%s %s/>" % (tag, attrs(**kw))


def rect(x, y, w, h, rx=0, **kw):
    return el("rect", x=x, y=y, width=w, height=h, rx=rx or None, ry=rx or None, **kw)


def circle(cx, cy, r, **kw):
    return el("circle", cx=cx, cy=cy, r=r, **kw)


def ellipse(cx, cy, rx, ry, **kw):
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **kw)


def path(d, **kw):
    return el("path", d=d, **kw)


def group(items, transform=None, **kw):
    return "<g %s>%s</g>" % (attrs(transform=transform, **kw), "".join(items))


def pct(v):
    # the engine's SVG reader takes unitless gradient coordinates as pixels even in
    # bounding-box units, so fractions are written as percentages
    return "%g%%" % (v * 100)


def lin_grad(gid, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
        o, c, (' stop-opacity="%s"' % a) if a is not None else "")
        for o, c, a in [(st + (None,))[:3] for st in stops])
    return '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>' % (
        gid, pct(x1), pct(y1), pct(x2), pct(y2), s)


def rad_grad(gid, stops, cx=0.5, cy=0.5, r=0.5):
    s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
        o, c, (' stop-opacity="%s"' % a) if a is not None else "")
        for o, c, a in [(st + (None,))[:3] for st in stops])
    return '<radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>' % (
        gid, pct(cx), pct(cy), pct(r), s)


def svg(w, h, body, defs=(), vw=None, vh=None):
    vw = vw or w
    vh = vh or h
    d = "<defs>%s</defs>" % "".join(defs) if defs else ""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
            '%s%s</svg>\n') % (w, h, vw, vh, d, "".join(body))


def write(rel, text):
    full = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


def outlined(shape_fn, fill, width=6, **kw):
    """A shape filled and outlined in ink (stroke drawn in the same element)."""
    return shape_fn(fill=fill, stroke=INK, stroke_width=width, stroke_linejoin="round", **kw)


def star_path(cx, cy, r_out, r_in, points=5, rot=-90):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + " L".join("%.1f %.1f" % p for p in pts) + " Z"


def sparkle_path(cx, cy, r, waist=0.28):
    """A four-pointed twinkle star with curved sides."""
    w = r * waist
    return ("M %.1f %.1f Q %.1f %.1f %.1f %.1f Q %.1f %.1f %.1f %.1f "
            "Q %.1f %.1f %.1f %.1f Q %.1f %.1f %.1f %.1f Z") % (
        cx, cy - r, cx + w, cy - w, cx + r, cy, cx + w, cy + w, cx, cy + r,
        cx - w, cy + w, cx - r, cy, cx - w, cy - w, cx, cy - r)


# ----------------------------------------------------------------------------- bus

def bus_shapes(body, kids=((("#f5c6a0", "#5b3a29"), ("#8d5a3b", "#2e2a33"), ("#ffdbc2", "#e07b39"))), waving=False):
    """A chunky side-view school bus facing right, in a 256 box (content 14..242 x 40..222)."""
    dark = darker(body, 0.28)
    light = lighter(body, 0.45)
    out = []
    out.append(ellipse(130, 216, 110, 12, fill="#3b2f4a", fill_opacity=0.16))
    hull = ("M 44 56 H 172 Q 192 56 199 74 L 210 104 H 220 Q 242 104 242 126 V 168 "
            "Q 242 190 220 190 H 36 Q 14 190 14 168 V 86 Q 14 56 44 56 Z")
    out.append(path(hull, fill=body))
    # lower skirt and a cream stripe
    out.append(path("M 17 150 H 239 V 168 Q 239 187 220 187 H 36 Q 17 187 17 168 Z", fill=dark))
    out.append(rect(17, 138, 222, 9, fill="#fff4d6"))
    # roof shine
    out.append(rect(34, 63, 132, 8, 4, fill=light, fill_opacity=0.9))
    # roof lights
    out.append(outlined(lambda **k: rect(44, 42, 22, 14, 6, **k), "#fff1a8", 5))
    out.append(outlined(lambda **k: rect(144, 42, 22, 14, 6, **k), "#fff1a8", 5))
    out.append(path(hull, fill="none", stroke=INK, stroke_width=6, stroke_linejoin="round"))
    # side windows with children looking out
    for i, x in enumerate((30, 76, 122)):
        out.append(outlined(lambda **k: rect(x, 76, 38, 44, 10, **k), GLASS, 5))
        skin, hair = kids[i % len(kids)]
        cx = x + 19
        out.append(circle(cx, 108, 12, fill=skin, stroke=INK, stroke_width=3.5))
        out.append(path("M %d 106 Q %d 90 %d 90 Q %d 90 %d 106 Q %d 98 %d 98 Q %d 98 %d 106 Z" % (
            cx - 12, cx - 12, cx, cx + 12, cx + 12, cx + 6, cx, cx - 6, cx - 12),
            fill=hair, stroke=INK, stroke_width=3, stroke_linejoin="round"))
        out.append(circle(cx - 4, 109, 1.8, fill=INK))
        out.append(circle(cx + 4, 109, 1.8, fill=INK))
        if waving:
            side = 1 if i % 2 == 0 else -1
            hx = cx + 12 * side
            out.append(path("M %d 110 L %d 90" % (cx + 7 * side, hx), stroke=INK, stroke_width=7, stroke_linecap="round"))
            out.append(path("M %d 110 L %d 90" % (cx + 7 * side, hx), stroke=skin, stroke_width=3.5, stroke_linecap="round"))
            out.append(circle(hx, 88, 4.5, fill=skin, stroke=INK, stroke_width=2.5))
        out.append(rect(x + 3, 114, 32, 4, 2, fill=GLASS_DARK))
        out.append(path("M %d 82 L %d 82 L %d 94 Z" % (x + 6, x + 14, x + 6), fill="#ffffff",
                        fill_opacity=0.8))
    # windshield
    out.append(outlined(lambda **k: path("M 170 76 H 188 Q 193 76 195 81 L 205 110 Q 206 118 198 118 "
                                         "H 176 Q 170 118 170 112 Z", **k), GLASS, 5))
    out.append(path("M 175 82 L 183 82 L 175 96 Z", fill="#ffffff", fill_opacity=0.8))
    # door line and handle
    out.append(path("M 214 124 V 148", stroke=INK, stroke_width=4, stroke_linecap="round"))
    # headlight, bumper, mirror
    out.append(outlined(lambda **k: circle(231, 126, 8, **k), "#fff1a8", 4))
    out.append(outlined(lambda **k: rect(196, 178, 50, 14, 7, **k), "#aab4c8", 4.5))
    out.append(outlined(lambda **k: rect(8, 178, 26, 14, 7, **k), "#aab4c8", 4.5))
    out.append(path("M 199 78 L 214 64", stroke=INK, stroke_width=4, stroke_linecap="round"))
    out.append(outlined(lambda **k: rect(210, 54, 10, 18, 4, **k), "#aab4c8", 4))
    # wheels
    for wx in (64, 188):
        out.append(circle(wx, 190, 25, fill=TYRE))
        out.append(circle(wx, 190, 11, fill=HUB))
        out.append(circle(wx, 190, 4, fill=INK))
    return out


def make_buses():
    for i, c in enumerate(START_COLOURS, start=1):
        write("world/Bus%d.svg" % i, svg(256, 256, bus_shapes(hex_of(c))))


# ----------------------------------------------------------------------------- children

SKIN = {"s1": "#ffe0c9", "s2": "#f7c9a1", "s3": "#e3a877", "s4": "#c4875a", "s5": "#96603d", "s6": "#6e4529"}
HAIR = {"black": "#2e2a33", "dbrown": "#5b3a29", "brown": "#8b5a2b", "blond": "#f2c94c",
        "ginger": "#e07b39", "auburn": "#a0442a", "grey": "#d8d3e0"}

HX, HY, HR = 128, 112, 44  # head centre and radius inside the 256 tile


def hair_back(style, col):
    s = []
    o = dict(fill=col, stroke=INK, stroke_width=5, stroke_linejoin="round")
    if style == "bob":
        s.append(path("M 78 150 Q 72 70 128 62 Q 184 70 178 150 Q 170 160 160 152 L 96 152 Q 86 160 78 150 Z", **o))
    elif style == "long":
        s.append(path("M 76 196 Q 64 70 128 62 Q 192 70 180 196 Q 166 204 156 192 L 100 192 Q 90 204 76 196 Z", **o))
    elif style == "pigtails":
        s.append(circle(74, 132, 20, **o))
        s.append(circle(182, 132, 20, **o))
    elif style == "ponytail":
        s.append(path("M 160 78 Q 204 70 200 120 Q 198 150 182 160 Q 190 126 168 104 Z", **o))
    elif style == "afro":
        for a in range(0, 360, 30):
            r = math.radians(a)
            s.append(circle(HX + 44 * math.cos(r), HY - 6 + 40 * math.sin(r), 22, **o))
        s.append(circle(HX, HY - 6, 50, fill=col))
    elif style == "buns":
        s.append(circle(92, 72, 19, **o))
        s.append(circle(164, 72, 19, **o))
    elif style == "braid":
        s.append(path("M 168 120 Q 190 140 184 176 Q 182 196 170 200 Q 164 170 156 140 Z", **o))
        s.append(circle(176, 204, 7, fill="#ff5c8a", stroke=INK, stroke_width=4))
    return s


def hair_front(style, col):
    s = []
    o = dict(fill=col, stroke=INK, stroke_width=5, stroke_linejoin="round")
    top = "M 84 112 Q 82 66 128 64 Q 174 66 172 112"
    if style in ("short", "buns", "cap"):
        s.append(path(top + " Q 160 90 128 88 Q 98 90 84 112 Z", **o))
    elif style == "spiky":
        s.append(path("M 84 112 Q 80 80 92 70 L 96 54 L 110 66 L 120 48 L 132 64 L 146 50 L 152 68 "
                      "L 168 62 Q 178 84 172 112 Q 160 88 128 90 Q 98 88 84 112 Z", **o))
    elif style == "bob":
        s.append(path("M 84 118 Q 80 66 128 64 Q 176 66 172 118 L 166 96 L 90 96 Z", **o))
    elif style == "long":
        s.append(path("M 84 120 Q 80 64 128 64 Q 176 64 172 120 Q 150 92 132 84 Q 112 100 84 120 Z", **o))
    elif style == "pigtails":
        s.append(path(top + " Q 150 86 130 78 Q 108 88 84 112 Z", **o))
    elif style == "ponytail":
        s.append(path(top + " Q 150 80 112 84 Q 96 92 84 112 Z", **o))
    elif style == "afro":
        for x in (98, 116, 134, 152):
            s.append(circle(x + 4, 78, 13, fill=col))
    elif style == "curly":
        for i, x in enumerate((90, 106, 122, 138, 154, 168)):
            s.append(circle(x, 80 - (6 if 0 < i < 5 else -6), 15, **o))
        s.append(path("M 86 100 Q 128 70 170 100 Q 128 86 86 100 Z", fill=col))
    elif style == "braid":
        s.append(path(top + " Q 140 82 104 86 Q 92 94 84 112 Z", **o))
    elif style == "mohawk":
        s.append(path(top + " Q 160 92 128 92 Q 98 92 84 112 Z", **o))
        s.append(path("M 108 90 Q 104 56 128 46 Q 152 56 148 90 Q 128 82 108 90 Z", **o))
    return s


def accessory(kind, col):
    s = []
    if kind == "glasses":
        for x in (110, 146):
            s.append(circle(x, 116, 14, fill="#ffffff", fill_opacity=0.35, stroke=col, stroke_width=5))
        s.append(path("M 124 114 Q 128 110 132 114", fill="none", stroke=col, stroke_width=5))
    elif kind == "cap":
        s.append(path("M 82 100 Q 84 58 128 58 Q 172 58 174 100 Z", fill=col, stroke=INK,
                      stroke_width=5, stroke_linejoin="round"))
        s.append(path("M 120 98 H 196 Q 204 98 200 106 Q 196 110 188 110 H 122 Z", fill=darker(col, 0.2),
                      stroke=INK, stroke_width=5, stroke_linejoin="round"))
        s.append(circle(128, 60, 6, fill=lighter(col, 0.4), stroke=INK, stroke_width=4))
    elif kind == "beanie":
        s.append(path("M 80 104 Q 80 56 128 56 Q 176 56 176 104 Z", fill=col, stroke=INK,
                      stroke_width=5, stroke_linejoin="round"))
        s.append(rect(76, 92, 104, 20, 10, fill=lighter(col, 0.35), stroke=INK, stroke_width=5))
        s.append(circle(128, 52, 11, fill=lighter(col, 0.6), stroke=INK, stroke_width=5))
    elif kind == "bow":
        s.append(path("M 160 74 L 178 62 Q 186 74 178 86 Z M 160 74 L 142 62 Q 134 74 142 86 Z",
                      fill=col, stroke=INK, stroke_width=4.5, stroke_linejoin="round"))
        s.append(circle(160, 74, 6, fill=darker(col, 0.2), stroke=INK, stroke_width=4))
    elif kind == "headband":
        s.append(path("M 86 96 Q 128 62 170 96", fill="none", stroke=INK, stroke_width=14, stroke_linecap="round"))
        s.append(path("M 86 96 Q 128 62 170 96", fill="none", stroke=col, stroke_width=7, stroke_linecap="round"))
    elif kind == "flower":
        for a in range(0, 360, 72):
            r = math.radians(a)
            s.append(circle(92 + 9 * math.cos(r), 80 + 9 * math.sin(r), 7, fill=col, stroke=INK, stroke_width=3))
        s.append(circle(92, 80, 5, fill="#ffd93d", stroke=INK, stroke_width=3))
    elif kind == "freckles":
        for x, y in ((100, 128), (106, 134), (94, 134), (156, 128), (150, 134), (162, 134)):
            s.append(circle(x, y, 2.2, fill=col))
    elif kind == "star":
        s.append(path(star_path(162, 82, 14, 6), fill=col, stroke=INK, stroke_width=4, stroke_linejoin="round"))
    elif kind == "crown":
        s.append(path("M 98 76 L 104 50 L 116 64 L 128 46 L 140 64 L 152 50 L 158 76 Z", fill=col,
                      stroke=INK, stroke_width=4.5, stroke_linejoin="round"))
        s.append(circle(128, 66, 4, fill="#ff5c8a"))
    elif kind == "earmuffs":
        s.append(path("M 82 112 Q 80 50 128 50 Q 176 50 174 112", fill="none", stroke=INK, stroke_width=11))
        s.append(path("M 82 112 Q 80 50 128 50 Q 176 50 174 112", fill="none", stroke=darker(col, 0.25), stroke_width=5))
        s.append(circle(80, 118, 15, fill=col, stroke=INK, stroke_width=5))
        s.append(circle(176, 118, 15, fill=col, stroke=INK, stroke_width=5))
    return s


def shirt(col, detail, dcol):
    s = []
    # the bottom edge is left open: the tile's frame cuts the figure like a portrait
    d = "M 64 237 Q 66 178 128 172 Q 190 178 192 237"
    s.append(path(d + " Z", fill=col))
    s.append(path(d, fill="none", stroke=INK, stroke_width=5, stroke_linejoin="round"))
    if detail == "collar":
        s.append(path("M 106 174 L 128 196 L 150 174 L 140 172 L 128 184 L 116 172 Z", fill=dcol,
                      stroke=INK, stroke_width=4, stroke_linejoin="round"))
    elif detail == "straps":
        for d2 in ("M 90 184 Q 94 210 94 237", "M 166 184 Q 162 210 162 237"):
            s.append(path(d2, fill="none", stroke=INK, stroke_width=16))
            s.append(path(d2, fill="none", stroke=dcol, stroke_width=7))
    elif detail == "star":
        s.append(path(star_path(128, 208, 17, 7.5), fill=dcol, stroke=INK, stroke_width=4, stroke_linejoin="round"))
    elif detail == "heart":
        s.append(path("M 128 222 Q 108 208 110 198 Q 114 188 128 198 Q 142 188 146 198 Q 148 208 128 222 Z",
                      fill=dcol, stroke=INK, stroke_width=4, stroke_linejoin="round"))
    elif detail == "tie":
        s.append(path("M 122 178 H 134 L 131 186 L 138 214 L 128 224 L 118 214 L 125 186 Z", fill=dcol,
                      stroke=INK, stroke_width=4, stroke_linejoin="round"))
    elif detail == "zip":
        s.append(path("M 128 176 V 238", stroke=INK, stroke_width=5))
        s.append(path("M 106 176 Q 128 192 150 176", fill="none", stroke=dcol, stroke_width=6, stroke_linecap="round"))
    elif detail == "stripes":
        for y, x0, x1 in ((200, 76, 180), (220, 68, 188)):
            s.append(path("M %d %d H %d" % (x0, y, x1), stroke=dcol, stroke_width=8))
        s.append(path(d, fill="none", stroke=INK, stroke_width=5, stroke_linejoin="round"))
    elif detail == "buttons":
        for y in (196, 214, 232):
            s.append(circle(128, y, 4.5, fill=dcol, stroke=INK, stroke_width=3))
    return s


def face(skin, eyes, mouth):
    s = []
    s.append(circle(HX - HR, HY + 4, 11, fill=skin, stroke=INK, stroke_width=5))
    s.append(circle(HX + HR, HY + 4, 11, fill=skin, stroke=INK, stroke_width=5))
    s.append(rect(114, 148, 28, 28, 8, fill=darker(skin, 0.12), stroke=INK, stroke_width=5))
    s.append(circle(HX, HY, HR, fill=skin, stroke=INK, stroke_width=5))
    if eyes == "dots":
        for x in (112, 144):
            s.append(ellipse(x, 116, 6, 8, fill=INK))
            s.append(circle(x + 2, 113, 2.2, fill="#ffffff"))
    elif eyes == "happy":
        for x in (112, 144):
            s.append(path("M %d 118 Q %d 106 %d 118" % (x - 8, x, x + 8), fill="none", stroke=INK,
                          stroke_width=5, stroke_linecap="round"))
    elif eyes == "wink":
        s.append(ellipse(112, 116, 6, 8, fill=INK))
        s.append(circle(114, 113, 2.2, fill="#ffffff"))
        s.append(path("M 136 117 Q 144 111 152 117", fill="none", stroke=INK, stroke_width=5, stroke_linecap="round"))
    elif eyes == "big":
        for x in (112, 144):
            s.append(circle(x, 115, 9, fill="#ffffff", stroke=INK, stroke_width=3))
            s.append(circle(x + 1, 116, 5.5, fill=INK))
            s.append(circle(x + 3, 113, 2, fill="#ffffff"))
    s.append(ellipse(100, 133, 8, 5, fill=CHEEK, fill_opacity=0.65))
    s.append(ellipse(156, 133, 8, 5, fill=CHEEK, fill_opacity=0.65))
    if mouth == "smile":
        s.append(path("M 114 136 Q 128 150 142 136", fill="none", stroke=INK, stroke_width=5, stroke_linecap="round"))
    elif mouth == "open":
        s.append(path("M 114 134 Q 128 158 142 134 Z", fill="#c2415b", stroke=INK, stroke_width=4.5,
                      stroke_linejoin="round"))
        s.append(path("M 121 143 Q 128 138 135 143 Q 128 150 121 143 Z", fill="#ff8fa3"))
    elif mouth == "grin":
        s.append(path("M 112 134 Q 128 156 144 134 Z", fill="#ffffff", stroke=INK, stroke_width=4.5,
                      stroke_linejoin="round"))
    elif mouth == "o":
        s.append(ellipse(128, 141, 6, 7, fill="#c2415b", stroke=INK, stroke_width=4))
    elif mouth == "tongue":
        s.append(path("M 114 136 Q 128 150 142 136", fill="none", stroke=INK, stroke_width=5, stroke_linecap="round"))
        s.append(path("M 130 144 Q 132 154 138 152 Q 142 148 138 140", fill="#ff8fa3", stroke=INK,
                      stroke_width=3.5, stroke_linejoin="round"))
    return s


def tile(backdrop):
    s = []
    s.append(rect(10, 16, 236, 230, 40, fill=PAPER_LIP))
    s.append(rect(10, 10, 236, 228, 40, fill=PAPER, stroke=PAPER_EDGE, stroke_width=4))
    s.append(circle(128, 122, 94, fill=backdrop))
    return s


def tile_border():
    return [rect(10, 10, 236, 228, 40, fill="none", stroke=PAPER_EDGE, stroke_width=4)]


# skin, hair colour, hair style, shirt colour, shirt detail, detail colour, accessory, accessory colour,
# eyes, mouth, backdrop
CHILDREN = [
    ("s2", "dbrown", "short", "#ff6b6b", "collar", "#ffffff", None, None, "dots", "smile", "#d6f0ff"),
    ("s1", "blond", "pigtails", "#7ad3ff", "heart", "#ff5c8a", None, None, "big", "open", "#ffe3ef"),
    ("s4", "black", "afro", "#ffd23f", "star", "#ff8c42", None, None, "happy", "grin", "#dff7d9"),
    ("s3", "black", "bob", "#9b7bff", "buttons", "#ffe066", "bow", "#ff5c8a", "dots", "smile", "#fff1c9"),
    ("s5", "black", "short", "#4cd964", "straps", "#ff9500", "glasses", INK, "dots", "open", "#ffe0d1"),
    ("s1", "ginger", "curly", "#5ac8fa", "stripes", "#ffffff", "freckles", "#c4875a", "wink", "smile", "#e9e2ff"),
    ("s6", "black", "buns", "#ff9ecb", "collar", "#ffffff", None, None, "big", "smile", "#d9f5ff"),
    ("s2", "brown", "cap", "#3d8bff", "zip", "#ffffff", "cap", "#ff4d6d", "happy", "open", "#fff1c9"),
    ("s3", "dbrown", "long", "#ffb347", "heart", "#ff4d6d", "headband", "#4cd964", "dots", "smile", "#e3f9ec"),
    ("s4", "black", "spiky", "#ff4d6d", "star", "#ffe066", None, None, "wink", "tongue", "#dcefff"),
    ("s1", "blond", "bob", "#4cd964", "collar", "#fff4d6", "glasses", "#ff6b6b", "dots", "o", "#ffe3ef"),
    ("s5", "dbrown", "braid", "#ffd23f", "buttons", "#ff5c8a", "flower", "#ff8fcf", "happy", "smile", "#e9e2ff"),
    ("s2", "auburn", "ponytail", "#5856d6", "star", "#ffe066", None, None, "big", "grin", "#dff7d9"),
    ("s6", "black", "mohawk", "#ff9500", "tie", "#3d8bff", None, None, "dots", "open", "#fff1c9"),
    ("s3", "black", "short", "#2ec4b6", "straps", "#ffd23f", "beanie", "#ff6b6b", "happy", "smile", "#ffe0d1"),
    ("s1", "brown", "long", "#ff6b9a", "stripes", "#ffffff", "crown", "#ffd23f", "big", "open", "#dcefff"),
    ("s4", "dbrown", "curly", "#8e5cf7", "zip", "#ffe066", "glasses", INK, "wink", "grin", "#fff1c9"),
    ("s2", "black", "pigtails", "#ffd23f", "heart", "#ff4d6d", "star", "#ff9500", "dots", "smile", "#e3f9ec"),
    ("s5", "black", "afro", "#3d8bff", "tie", "#ff4d6d", "earmuffs", "#ff8fcf", "happy", "o", "#ffe3ef"),
    ("s3", "ginger", "spiky", "#4cd964", "buttons", "#ffffff", "freckles", "#96603d", "big", "tongue", "#e9e2ff"),
]


def seat_shapes(spec):
    # The paper tile and the backdrop behind a child: drawn under the path, which runs behind the figure
    return tile(spec[-1]) + tile_border()


def child_shapes(spec):
    # The figure alone, on a clear ground: drawn over the path and its seat
    skin, hcol, style, scol, det, dcol, acc, acol, eyes, mouth, back = spec
    skin, hcol = SKIN[skin], HAIR[hcol]
    s = []
    s += hair_back(style, hcol)
    s += shirt(scol, det, dcol)
    s += face(skin, eyes, mouth)
    if acc == "freckles":
        s += accessory(acc, acol)
    s += hair_front(style, hcol)
    if acc and acc != "freckles":
        s += accessory(acc, acol)
    return s


def make_children():
    for i, spec in enumerate(CHILDREN, start=1):
        write("world/Child%d.svg" % i, svg(256, 256, child_shapes(spec)))
        write("world/Seat%d.svg" % i, svg(256, 256, seat_shapes(spec)))


# ----------------------------------------------------------------------------- markers and spark

def marker_shapes(col):
    s = []
    s.append(circle(128, 128, 62, fill=col, fill_opacity=0.18))
    s.append(circle(128, 128, 62, fill="none", stroke=col, stroke_width=16))
    s.append(circle(128, 128, 62, fill="none", stroke="#ffffff", stroke_width=5, stroke_opacity=0.7))
    for k in range(8):
        a = math.radians(k * 45)
        x1, y1 = 128 + 88 * math.cos(a), 128 + 88 * math.sin(a)
        x2, y2 = 128 + 112 * math.cos(a), 128 + 112 * math.sin(a)
        s.append(path("M %.1f %.1f L %.1f %.1f" % (x1, y1, x2, y2), stroke=col, stroke_width=13,
                      stroke_linecap="round"))
    for k in range(4):
        a = math.radians(22.5 + k * 90)
        s.append(path(sparkle_path(128 + 100 * math.cos(a), 128 + 100 * math.sin(a), 14), fill=lighter(col, 0.35)))
    s.append(path(sparkle_path(128, 128, 26), fill="#ffffff", fill_opacity=0.9))
    return s


def make_markers():
    for i, c in enumerate(START_COLOURS, start=1):
        write("world/Marker%d.svg" % i, svg(256, 256, marker_shapes(hex_of(c))))


def write_png(rel, w, h, pixel):
    """Writes an RGBA PNG; pixel(x, y) returns (r, g, b, a) in 0..255."""
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            raw.extend(pixel(x, y))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    full = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(png)


def make_spark():
    def px(x, y):
        d = math.hypot(x + 0.5 - 32, y + 0.5 - 32) / 31.0
        if d >= 1:
            return (255, 255, 255, 0)
        a = (1 - d) ** 2 * 0.85 + max(0.0, 1 - d * 3.2) * 0.15
        return (255, 255, 255, round(255 * min(1.0, a)))
    write_png("world/Spark.png", 64, 64, px)


# ----------------------------------------------------------------------------- backgrounds

def cloud(cx, cy, s, opacity=1.0, col="#ffffff"):
    return group([
        ellipse(0, 10, 70, 26, fill=col),
        circle(-30, 0, 30, fill=col), circle(6, -14, 40, fill=col), circle(40, 2, 28, fill=col),
    ], transform="translate(%s %s) scale(%s)" % (cx, cy, s), fill_opacity=opacity, opacity=opacity)


def board_picture(name, W, H, dots, clouds, hills, sparkles):
    """A play picture: the sky gradient, a soft polka-dot field of `dots` (rows, columns), the clouds, the two
    hill paths (far, near) and the sparkles on the grass."""
    defs = [lin_grad("sky", [(0, "#a8e2ff"), (0.45, "#dff4ff"), (0.8, "#eefbe6"), (1, "#d3f2c4")])]
    s = [rect(0, 0, W, H, fill="url(#sky)")]
    rows, cols = dots
    for row in range(0, rows):
        for col in range(0, cols):
            x = col * 120 + (60 if row % 2 else 0)
            y = row * 80 + 20
            s.append(circle(x, y, 9, fill="#ffffff", fill_opacity=0.35))
    for cx, cy, sc in clouds:
        s.append(cloud(cx, cy, sc, 0.9))
    for d, fill in zip(hills, ("#b8ebaa", "#9ddf8f")):
        s.append(path(d, fill=fill))
    for x, y in sparkles:
        s.append(path(sparkle_path(x, y, 16), fill="#ffffff", fill_opacity=0.8))
    write(name, svg(W, H, s, defs))


def make_board_background():
    board_picture("board/BoardBackground.svg", 1080, 2160, (28, 10),
                  ((170, 170, 1.6), (820, 250, 1.3), (560, 90, 0.9), (930, 520, 0.8), (120, 560, 0.7)),
                  ("M 0 1880 Q 280 1760 560 1860 Q 820 1950 1080 1820 V 2160 H 0 Z",
                   "M 0 1990 Q 300 1900 620 1990 Q 860 2050 1080 1960 V 2160 H 0 Z"),
                  ((120, 2050), (340, 2100), (760, 2080), (960, 2040), (540, 2120)))


def make_board_background_wide():
    """The play picture for landscape windows: the same sky, dots, clouds and hills, twice as wide as high."""
    board_picture("board/BoardBackgroundWide.svg", 2160, 1080, (14, 19),
                  ((200, 150, 1.4), (1900, 200, 1.3), (620, 330, 0.8), (1560, 420, 0.7), (380, 600, 0.7)),
                  ("M 0 860 Q 360 760 720 840 Q 1080 920 1440 830 Q 1800 740 2160 830 V 1080 H 0 Z",
                   "M 0 960 Q 400 890 800 960 Q 1200 1020 1600 950 Q 1900 900 2160 950 V 1080 H 0 Z"),
                  ((160, 1010), (560, 1050), (1080, 1030), (1620, 1040), (2000, 1000)))


def tree(x, y, s=1.0):
    return group([
        rect(-10, 0, 20, 60, 6, fill="#a0683f", stroke=INK, stroke_width=6),
        circle(0, -20, 52, fill="#5ccf6b", stroke=INK, stroke_width=6),
        circle(-18, -34, 16, fill="#8ee59a"),
    ], transform="translate(%s %s) scale(%s)" % (x, y, s))


def house(x, y, col, s=1.0):
    return group([
        rect(-70, -60, 140, 110, 10, fill=PAPER, stroke=INK, stroke_width=6),
        path("M -90 -50 L 0 -130 L 90 -50 Z", fill=col, stroke=INK, stroke_width=6, stroke_linejoin="round"),
        rect(-24, -4, 48, 54, 8, fill=darker(col, 0.1), stroke=INK, stroke_width=6),
        rect(-56, -40, 28, 28, 6, fill=GLASS, stroke=INK, stroke_width=5),
        rect(28, -40, 28, 28, 6, fill=GLASS, stroke=INK, stroke_width=5),
    ], transform="translate(%s %s) scale(%s)" % (x, y, s))


def menu_sky(W, H, sun_x, sun_y):
    """The menu pictures' gradients, and their sky with a sun with soft rays centred at sun_x, sun_y."""
    defs = [lin_grad("msky", [(0, "#6fd0ff"), (0.55, "#c9efff"), (1, "#f3fbff")]),
            rad_grad("sun", [(0, "#fff6b0"), (0.6, "#ffd93d"), (1, "#ffc21a")])]
    s = [rect(0, 0, W, H, fill="url(#msky)")]
    for k in range(12):
        a = math.radians(k * 30 + 8)
        x1, y1 = sun_x + 120 * math.cos(a), sun_y + 120 * math.sin(a)
        x2, y2 = sun_x + 175 * math.cos(a), sun_y + 175 * math.sin(a)
        s.append(path("M %.1f %.1f L %.1f %.1f" % (x1, y1, x2, y2), stroke="#ffe680", stroke_width=22,
                      stroke_linecap="round", stroke_opacity=0.85))
    s.append(circle(sun_x, sun_y, 96, fill="url(#sun)", stroke="#ffb800", stroke_width=6))
    return defs, s


def menu_road(road):
    """The menu pictures' road along the path `road`: its edge, asphalt and dashed middle line."""
    return [path(road, fill="none", stroke=INK, stroke_width=150, stroke_linecap="round"),
            path(road, fill="none", stroke="#8b8fa8", stroke_width=136, stroke_linecap="round"),
            path(road, fill="none", stroke="#fff4d6", stroke_width=12, stroke_dasharray="48 40",
                 stroke_linecap="round")]


def make_menu_background():
    W, H = 1080, 2160
    defs, s = menu_sky(W, H, 190, 220)
    for cx, cy, sc in ((700, 200, 1.8), (930, 430, 1.1), (420, 470, 1.0), (160, 760, 0.9), (880, 900, 0.8)):
        s.append(cloud(cx, cy, sc, 0.95))
    # hills, road and a little town
    s.append(path("M 0 1560 Q 260 1400 560 1520 Q 820 1620 1080 1460 V 2160 H 0 Z", fill="#9be38f"))
    s.append(house(250, 1560, "#ff6b6b", 0.9))
    s.append(house(830, 1500, "#5ac8fa", 0.8))
    s.append(tree(90, 1560, 0.9))
    s.append(tree(640, 1540, 0.8))
    s.append(tree(1000, 1460, 0.75))
    s.append(path("M 0 1720 Q 300 1600 600 1700 Q 860 1790 1080 1680 V 2160 H 0 Z", fill="#7ed27a"))
    road = "M -40 2000 Q 300 1820 560 1900 Q 820 1980 1120 1820"
    s.extend(menu_road(road))
    s.append(path("M 0 2060 Q 280 1990 560 2050 Q 840 2110 1080 2030 V 2160 H 0 Z", fill="#5cc46a"))
    for x, y, c in ((110, 2100, "#ff8fcf"), (300, 2080, "#ffd93d"), (720, 2110, "#ff6b6b"), (960, 2080, "#ffffff")):
        for a in range(0, 360, 72):
            r = math.radians(a)
            s.append(circle(x + 11 * math.cos(r), y + 11 * math.sin(r), 9, fill=c))
        s.append(circle(x, y, 7, fill="#ffb800"))
    write("ui/MenuBackground.svg", svg(W, H, s, defs))


def make_menu_background_wide():
    """The menu picture for landscape windows: the same sky, hills, road and town, spread twice as wide as high."""
    W, H = 2160, 1080
    defs, s = menu_sky(W, H, 230, 190)
    for cx, cy, sc in ((760, 150, 1.6), (1500, 230, 1.4), (1980, 120, 1.0), (1150, 380, 0.9), (520, 420, 0.8)):
        s.append(cloud(cx, cy, sc, 0.95))
    s.append(path("M 0 640 Q 300 500 620 600 Q 900 690 1180 580 Q 1500 470 1800 590 Q 2000 660 2160 560 "
                  "V 1080 H 0 Z", fill="#9be38f"))
    for x, y, c, sc in ((260, 640, "#ff6b6b", 0.9), (860, 650, "#5ac8fa", 0.8), (1420, 600, "#ffd93d", 0.85),
                        (1940, 610, "#b18cff", 0.8)):
        s.append(house(x, y, c, sc))
    for x, y, sc in ((90, 640, 0.9), (600, 630, 0.8), (1130, 620, 0.8), (1680, 610, 0.75), (2100, 600, 0.7)):
        s.append(tree(x, y, sc))
    s.append(path("M 0 790 Q 360 680 720 770 Q 1060 850 1400 760 Q 1780 670 2160 770 V 1080 H 0 Z", fill="#7ed27a"))
    road = "M -40 960 Q 360 820 720 890 Q 1080 960 1440 880 Q 1800 800 2200 900"
    s.extend(menu_road(road))
    s.append(path("M 0 1030 Q 400 980 800 1030 Q 1200 1075 1600 1020 Q 1900 990 2160 1030 V 1080 H 0 Z",
                  fill="#5cc46a"))
    write("ui/MenuBackgroundWide.svg", svg(W, H, s, defs))


def make_tutorial_hand():
    """A pointing hand, its fingertip at the picture's upper left, for the first level's drag lesson."""
    W, H = 200, 200
    skin, cuff = "#ffd7b5", "#5ac8fa"
    hand = ("M 40 30 Q 40 14 54 14 Q 68 14 68 30 V 86 Q 74 76 86 78 Q 98 80 98 94 Q 104 86 116 88 "
            "Q 128 92 128 106 Q 134 100 146 104 Q 158 110 156 128 L 150 160 Q 144 186 116 186 H 84 "
            "Q 64 186 52 168 L 24 122 Q 16 108 28 102 Q 40 96 48 108 L 40 96 Z")
    s = [ellipse(54, 24, 30, 30, fill="#ffffff", fill_opacity=0.55),
         path(hand, fill=skin, stroke=INK, stroke_width=8, stroke_linejoin="round"),
         path("M 98 94 V 118 M 128 106 V 124", fill="none", stroke=INK, stroke_width=6, stroke_linecap="round"),
         path("M 48 24 Q 54 20 60 24", fill="none", stroke="#ffffff", stroke_width=6, stroke_linecap="round"),
         rect(78, 176, 76, 22, 8, fill=cuff, stroke=INK, stroke_width=7)]
    write("world/TutorialHand.svg", svg(W, H, s))


# ----------------------------------------------------------------------------- logo

def make_title_logo():
    W, H = 1000, 640
    cx, cy = 500, 290
    defs = [rad_grad("glow", [(0, "#fff9d6"), (0.65, "#ffe680"), (1, "#ffd23f")])]
    s = []
    # a sun badge with a crown of rays behind the bus
    for k in range(28):
        a = math.radians(k * 360 / 28 - 90)
        r = 292 if k % 2 == 0 else 272
        w = math.radians(3.2)
        s.append(path("M %.1f %.1f L %.1f %.1f L %.1f %.1f Z" % (
            cx + 230 * math.cos(a - w * 2), cy + 230 * math.sin(a - w * 2), cx + r * math.cos(a), cy + r * math.sin(a),
            cx + 230 * math.cos(a + w * 2), cy + 230 * math.sin(a + w * 2)),
            fill="#fff4b8" if k % 2 else "#ffffff", stroke=INK, stroke_width=5, stroke_linejoin="round"))
    s.append(circle(cx, cy, 250, fill="url(#glow)", stroke=INK, stroke_width=10))
    s.append(circle(cx, cy, 222, fill="none", stroke="#ffffff", stroke_width=8, stroke_opacity=0.8,
                    stroke_dasharray="28 22", stroke_linecap="round"))
    # a road under the wheels
    s.append(rect(90, 540, 820, 52, 26, fill="#8b8fa8", stroke=INK, stroke_width=8))
    s.append(path("M 150 566 H 850", stroke="#fff4d6", stroke_width=8, stroke_dasharray="44 30", stroke_linecap="round"))
    kids = (("#f7c9a1", "#5b3a29"), ("#96603d", "#2e2a33"), ("#ffe0c9", "#e07b39"))
    s.append(group(bus_shapes("#ffc21a", kids, waving=True), transform="translate(243 148) scale(2.0)"))
    for x, y, r, c in ((170, 120, 34, "#ff5c8a"), (835, 110, 30, "#5ac8fa"), (890, 420, 24, "#4cd964"),
                       (110, 400, 24, "#8e5cf7"), (250, 40, 20, "#ffffff"), (760, 30, 18, "#ffffff")):
        s.append(path(sparkle_path(x, y, r), fill=c, stroke=INK, stroke_width=5, stroke_linejoin="round"))
    write("ui/TitleLogo.svg", svg(W, H, s, defs))


# ----------------------------------------------------------------------------- panels and buttons

def candy_rect(x, y, w, h, r, col, gid, lip=12, ink=6):
    """A raised rounded face: darker lip below, gradient face, gloss on top, ink outline."""
    s = []
    s.append(rect(x, y + lip, w, h - lip, r, fill=darker(col, 0.3), stroke=INK, stroke_width=ink))
    s.append(rect(x, y, w, h - lip, r, fill="url(#%s)" % gid, stroke=INK, stroke_width=ink))
    gl = min(r, (h - lip) * 0.22)
    s.append(rect(x + r * 0.6, y + (h - lip) * 0.09, w - r * 1.2, (h - lip) * 0.26, gl, fill="#ffffff",
                  fill_opacity=0.35))
    return s


def candy_defs(gid, col):
    return lin_grad(gid, [(0, lighter(col, 0.3)), (1, col)])


def make_panel():
    W, H = 800, 900
    s = [rect(14, 30, W - 28, H - 40, 64, fill="#3b2f4a", fill_opacity=0.18),
         rect(10, 10, W - 20, H - 30, 64, fill=PAPER_LIP, stroke=INK, stroke_width=8),
         rect(10, 10, W - 20, H - 46, 64, fill=PAPER, stroke=INK, stroke_width=8),
         rect(34, 34, W - 68, H - 94, 44, fill="none", stroke=PAPER_EDGE, stroke_width=6,
              stroke_dasharray="18 14", stroke_linecap="round")]
    write("ui/Panel.svg", svg(W, H, s))


BUTTON_COLOURS = {"Green": "#4cd964", "Blue": "#3d8bff", "Orange": "#ff9500"}


def make_buttons():
    for name, col in BUTTON_COLOURS.items():
        W, H = 480, 170
        s = candy_rect(8, 8, W - 16, H - 16, 56, col, "g")
        write("ui/Button%s.svg" % name, svg(W, H, s, [candy_defs("g", col)]))
    col = "#ffc21a"
    W = 180
    s = [circle(90, 98, 80, fill=darker(col, 0.3), stroke=INK, stroke_width=6),
         circle(90, 86, 80, fill="url(#g)", stroke=INK, stroke_width=6),
         ellipse(90, 46, 46, 20, fill="#ffffff", fill_opacity=0.4)]
    write("ui/ButtonRound.svg", svg(W, W, s, [candy_defs("g", col)]))


# ----------------------------------------------------------------------------- icons

def ink_glyph(d, fill="#ffffff", ink=14):
    """A glyph filled in colour with a thick ink rim outside it."""
    return [path(d, fill=INK, stroke=INK, stroke_width=ink * 2, stroke_linejoin="round", stroke_linecap="round"),
            path(d, fill=fill)]


def ink_stroke(d, col="#ffffff", w=18, ink=8):
    return [path(d, fill="none", stroke=INK, stroke_width=w + ink * 2, stroke_linecap="round", stroke_linejoin="round"),
            path(d, fill="none", stroke=col, stroke_width=w, stroke_linecap="round", stroke_linejoin="round")]


def badge(col, gid):
    return [circle(64, 68, 52, fill=darker(col, 0.3), stroke=INK, stroke_width=6),
            circle(64, 62, 52, fill="url(#%s)" % gid, stroke=INK, stroke_width=6),
            ellipse(64, 36, 28, 11, fill="#ffffff", fill_opacity=0.4)]


def restart_glyph():
    """A circular arrow running clockwise, its head at the top left."""
    cx, cy, r = 64, 66, 38
    a0, a1 = math.radians(-25), math.radians(-145)
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    tx, ty = -math.sin(a1), math.cos(a1)          # direction of travel at the end
    px, py = math.cos(a1), math.sin(a1)           # outward normal there
    tip = (x1 + 20 * tx, y1 + 20 * ty)
    b1 = (x1 - 4 * tx + 22 * px, y1 - 4 * ty + 22 * py)
    b2 = (x1 - 4 * tx - 22 * px, y1 - 4 * ty - 22 * py)
    head = "M %.1f %.1f L %.1f %.1f L %.1f %.1f Z" % (tip + b1 + b2)
    arc = "M %.1f %.1f A %d %d 0 1 1 %.1f %.1f" % (x0, y0, r, r, x1, y1)
    return ink_stroke(arc, w=18) + ink_glyph(head, ink=8)[:1] + [path(arc, fill="none", stroke="#ffffff",
                                                                      stroke_width=18)] + ink_glyph(head, ink=8)[1:]


def speaker():
    return ink_glyph("M 18 50 H 38 L 62 28 V 100 L 38 78 H 18 Z", ink=8)


def make_icons():
    icons = {}
    icons["IconBack"] = ([], ink_glyph("M 18 64 L 58 26 V 48 H 106 V 80 H 58 V 102 Z", ink=8))
    # Previous and next level: a triangle against a bar, as on a player's skip buttons, so they never read as the
    # back arrow beside them.
    icons["IconNext"] = ([], ink_glyph("M 24 24 L 84 64 L 24 104 Z M 92 24 H 108 V 104 H 92 Z", ink=10))
    icons["IconPrevious"] = ([], ink_glyph("M 104 24 L 44 64 L 104 104 Z M 20 24 H 36 V 104 H 20 Z", ink=10))
    icons["IconRestart"] = ([], restart_glyph())
    icons["IconSoundOn"] = ([], speaker() + ink_stroke("M 78 46 Q 88 64 78 82", w=10, ink=7)
                            + ink_stroke("M 92 32 Q 112 64 92 96", w=10, ink=7))
    icons["IconSoundOff"] = ([], speaker() + ink_stroke("M 80 46 L 110 82", col="#ff4d6d", w=12, ink=7)
                             + ink_stroke("M 110 46 L 80 82", col="#ff4d6d", w=12, ink=7))
    icons["IconPlus"] = ([candy_defs("g", "#4cd964")], badge("#4cd964", "g")
                         + ink_stroke("M 64 38 V 86 M 40 62 H 88", w=16, ink=6))
    icons["IconClose"] = ([candy_defs("g", "#ff4d6d")], badge("#ff4d6d", "g")
                          + ink_stroke("M 46 44 L 82 80 M 82 44 L 46 80", w=14, ink=6))
    # light bulb
    bulb = [path("M 64 10 A 38 38 0 0 1 88 78 Q 82 84 82 92 H 46 Q 46 84 40 78 A 38 38 0 0 1 64 10 Z",
                 fill="url(#bulb)", stroke=INK, stroke_width=7, stroke_linejoin="round"),
            path("M 52 40 Q 56 28 68 26", fill="none", stroke="#ffffff", stroke_width=8, stroke_linecap="round",
                 stroke_opacity=0.9),
            path("M 54 90 L 58 64 L 64 72 L 70 64 L 74 90", fill="none", stroke="#ff9500", stroke_width=5,
                 stroke_linejoin="round"),
            rect(44, 90, 40, 12, 5, fill="#aab4c8", stroke=INK, stroke_width=6),
            rect(48, 102, 32, 12, 5, fill="#8b93a8", stroke=INK, stroke_width=6),
            rect(56, 114, 16, 8, 4, fill=INK)]
    for x1, y1, x2, y2 in ((10, 46, 20, 48), (118, 46, 108, 48), (22, 14, 30, 22), (106, 14, 98, 22)):
        bulb.append(path("M %d %d L %d %d" % (x1, y1, x2, y2), stroke="#ffb800", stroke_width=7, stroke_linecap="round"))
    icons["IconHint"] = ([rad_grad("bulb", [(0, "#fffbe0"), (0.6, "#ffe45c"), (1, "#ffc21a")], cx=0.4, cy=0.35, r=0.6)],
                         bulb)
    lock = [path("M 40 58 V 42 A 24 24 0 0 1 88 42 V 58", fill="none", stroke=INK, stroke_width=22, stroke_linecap="round"),
            path("M 40 58 V 42 A 24 24 0 0 1 88 42 V 58", fill="none", stroke="#c9cfdc", stroke_width=10, stroke_linecap="round"),
            rect(22, 54, 84, 64, 16, fill="url(#gold)", stroke=INK, stroke_width=7),
            rect(32, 62, 64, 10, 5, fill="#ffffff", fill_opacity=0.45),
            circle(64, 84, 9, fill=INK), path("M 64 86 L 64 102", stroke=INK, stroke_width=8, stroke_linecap="round")]
    icons["IconLock"] = ([lin_grad("gold", [(0, "#ffe27a"), (1, "#ffb800")])], lock)
    child = [circle(64, 64, 56, fill="#d6f0ff", stroke=INK, stroke_width=6),
             path("M 26 108 Q 30 84 64 82 Q 98 84 102 108 Q 86 120 64 120 Q 42 120 26 108 Z", fill="#ff6b6b",
                  stroke=INK, stroke_width=5, stroke_linejoin="round"),
             circle(34, 58, 7, fill="#f7c9a1", stroke=INK, stroke_width=4),
             circle(94, 58, 7, fill="#f7c9a1", stroke=INK, stroke_width=4),
             circle(64, 56, 30, fill="#f7c9a1", stroke=INK, stroke_width=5),
             path("M 34 56 Q 32 24 64 24 Q 96 24 94 56 Q 86 40 64 40 Q 44 40 34 56 Z", fill="#5b3a29",
                  stroke=INK, stroke_width=5, stroke_linejoin="round"),
             circle(53, 58, 4, fill=INK), circle(75, 58, 4, fill=INK),
             path("M 54 68 Q 64 77 74 68", fill="none", stroke=INK, stroke_width=4, stroke_linecap="round"),
             ellipse(46, 67, 5, 3.5, fill=CHEEK), ellipse(82, 67, 5, 3.5, fill=CHEEK)]
    icons["IconChild"] = ([], child)
    video = [rect(8, 24, 112, 84, 20, fill=darker("#ff4d6d", 0.3), stroke=INK, stroke_width=6),
             rect(8, 18, 112, 84, 20, fill="url(#g)", stroke=INK, stroke_width=6),
             rect(22, 26, 84, 14, 7, fill="#ffffff", fill_opacity=0.35)] + \
        ink_glyph("M 52 40 L 86 60 L 52 80 Z", ink=5)
    icons["IconVideo"] = ([candy_defs("g", "#ff4d6d")], video)
    # Solve the level: a magic wand with a star at its tip and two sparks, a shape of its own beside the bulb
    wand = [path("M 22 112 L 78 56", stroke=INK, stroke_width=22, stroke_linecap="round"),
            path("M 22 112 L 78 56", stroke="#8e5cf7", stroke_width=11, stroke_linecap="round"),
            path("M 60 74 L 78 56", stroke="#ffffff", stroke_width=11, stroke_linecap="round"),
            path(star_path(86, 46, 34, 15, rot=-80), fill="url(#gold)", stroke=INK, stroke_width=6,
                 stroke_linejoin="round"),
            path(sparkle_path(30, 34, 14), fill="url(#gold)", stroke=INK, stroke_width=4, stroke_linejoin="round"),
            path(sparkle_path(110, 100, 11), fill="url(#gold)", stroke=INK, stroke_width=4, stroke_linejoin="round")]
    icons["IconSolve"] = ([lin_grad("gold", [(0, "#ffe45c"), (1, "#ffb800")])], wand)
    for name, (defs, shapes) in icons.items():
        # drawn in a 128 box, loaded at 192 px so that they stay crisp on large screens
        write("icons/%s.svg" % name, svg(192, 192, shapes, defs, 128, 128))


# ----------------------------------------------------------------------------- level faces and bar

PACKS = [("Practice", "#4cd964"), ("Entrance", "#2ec4b6"), ("Easy", "#3d8bff"),
         ("Medium", "#e8590c"), ("Hard", "#ff4d6d"), ("Extreme", "#8e5cf7")]


def level_face(col, done):
    if done:
        # Completed: gold, ringed in the pack's colour, with a star and a check.
        defs = [candy_defs("g", "#ffc21a")]
        s = [rect(2, 2, 156, 156, 40, fill=col, stroke=INK, stroke_width=4)]
        s += candy_rect(12, 12, 136, 136, 30, "#ffc21a", "g", lip=10, ink=5)
    else:
        defs = [candy_defs("g", col)]
        s = candy_rect(8, 8, 144, 144, 34, col, "g", lip=12, ink=6)
    if done:
        defs.append(lin_grad("gold", [(0, "#ffe45c"), (1, "#ffb800")]))
        s.append(path(star_path(128, 34, 26, 12), fill="url(#gold)", stroke=INK, stroke_width=5,
                      stroke_linejoin="round"))
        s += ink_stroke("M 24 118 L 34 128 L 50 110", w=7, ink=4)
    return svg(160, 160, s, defs)


def make_level_faces():
    for name, col in PACKS:
        write("levels/%sBackground.svg" % name, level_face(col, False))
        write("levels/%sDoneBackground.svg" % name, level_face(col, True))
    write("levels/LockBackground.svg", svg(160, 160, candy_rect(8, 8, 144, 144, 34, "#b9b4cc", "g", lip=12, ink=6),
                                          [candy_defs("g", "#b9b4cc")]))


def make_loading_bar():
    W, H = 845, 40
    back = [rect(3, 3, W - 6, H - 6, 17, fill="#5b4f73", stroke=INK, stroke_width=6),
            rect(10, 8, W - 20, 6, 3, fill="#3b2f4a", fill_opacity=0.6)]
    write("ui/LoadingBarBack.svg", svg(W, H, back))
    fill = [rect(3, 3, W - 6, H - 6, 17, fill="url(#g)", stroke=INK, stroke_width=6),
            rect(14, 9, W - 28, 7, 3.5, fill="#ffffff", fill_opacity=0.5)]
    write("ui/LoadingBarFill.svg", svg(W, H, fill, [lin_grad("g", [(0, "#9cf29a"), (1, "#34c759")])]))


def main():
    make_buses()
    make_children()
    make_markers()
    make_spark()
    make_board_background()
    make_board_background_wide()
    make_menu_background()
    make_menu_background_wide()
    make_tutorial_hand()
    make_title_logo()
    make_panel()
    make_buttons()
    make_icons()
    make_level_faces()
    make_loading_bar()


if __name__ == "__main__":
    main()
