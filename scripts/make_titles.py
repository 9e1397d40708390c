#!/usr/bin/python3
"""Renders the pictures that carry words: the level-completed titles, the auto-solving popup
pictures and the fake advertising cards, as PNG files with alpha.

Text is set with the shipped font (resources/fonts/TrottawaySans.otf); the drawn parts are SVG
built with the helpers of make_art.py and rasterized through SDL2_image, the same reader the
game uses. Needs python3-pil and libsdl2-image (scripts/setup-art.sh).
Run: /usr/bin/python3 scripts/make_titles.py   (run scripts/make_font.sh first after text changes)
"""
import ctypes
import ctypes.util
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_art as A  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.join(HERE, "..", "resources")
FONT = os.path.join(RES, "fonts", "TrottawaySans.otf")
TITLES = os.path.join(RES, "titles")
ADS = os.path.join(RES, "art", "ads")

# Resource name, then the text, for the level-completed titles.
LEVEL_COMPLETE = [
    ("LevelComplete", "Level Complete!"),
    ("LevelComplete_ChineseCN", "关卡完成！"),
    ("LevelComplete_ChineseTW", "關卡完成！"),
    ("LevelComplete_French", "Niveau terminé !"),
    ("LevelComplete_German", "Level geschafft!"),
    ("LevelComplete_Japanese", "レベルクリア！"),
    ("LevelComplete_Korean", "레벨 완료!"),
    ("LevelComplete_Portuguese", "Nível concluído!"),
    ("LevelComplete_Russian", "Уровень пройден!"),
    ("LevelComplete_Spanish", "¡Nivel completado!"),
]

AUTO_SOLVING = [
    ("English-Auto-Solving", "Auto solve"),
    ("ChineseCN-Auto-Solving", "自动解题"),
    ("Chinese-Auto-Solving", "自動解題"),
    ("French-Auto-Solving", "Résolution auto"),
    ("German-Auto-Solving", "Automatisch lösen"),
    ("Japanese-Auto-Solving", "自動で解く"),
    ("Korean-Auto-Solving", "자동 풀기"),
    ("Portuguese-Auto-Solving", "Resolver automático"),
    ("Russian-Auto-Solving", "Авторешение"),
    ("Spanish-Auto-Solving", "Resolver automáticamente"),
]

# The simulated advertising network and the made-up product its cards show.
AD_BRAND = "Vantor Ads"
AD_PRODUCT = "Crayon Rocket"
AD_TAGLINE = "Draw, colour and blast off!"
AD_BODY = "The colouring game for little astronauts"
AD_BUTTON = "Play free"
AD_VIDEO_LABEL = "Sponsored video"
AD_TAG = "Ad"


# ----------------------------------------------------------------------------- SVG through SDL2_image

class _Surface(ctypes.Structure):
    _fields_ = [("flags", ctypes.c_uint32), ("format", ctypes.c_void_p), ("w", ctypes.c_int),
                ("h", ctypes.c_int), ("pitch", ctypes.c_int), ("pixels", ctypes.c_void_p)]


_PIXELFORMAT_RGBA32 = 0x16762004  # byte order R, G, B, A on little-endian machines


def _load_libs():
    def find(names):
        for n in names:
            try:
                return ctypes.CDLL(n)
            except OSError:
                continue
        raise SystemExit("make_titles.py: SDL2_image not found; run scripts/setup-art.sh")
    sdl = find([ctypes.util.find_library("SDL2") or "", "libSDL2-2.0.so.0"])
    img = find([ctypes.util.find_library("SDL2_image") or "", "libSDL2_image-2.0.so.0"])
    sdl.SDL_RWFromConstMem.restype = ctypes.c_void_p
    sdl.SDL_RWFromConstMem.argtypes = [ctypes.c_char_p, ctypes.c_int]
    sdl.SDL_ConvertSurfaceFormat.restype = ctypes.POINTER(_Surface)
    sdl.SDL_ConvertSurfaceFormat.argtypes = [ctypes.c_void_p, ctypes.c_uint32, ctypes.c_uint32]
    sdl.SDL_FreeSurface.argtypes = [ctypes.c_void_p]
    img.IMG_Load_RW.restype = ctypes.c_void_p
    img.IMG_Load_RW.argtypes = [ctypes.c_void_p, ctypes.c_int]
    img.IMG_GetError = sdl.SDL_GetError
    img.IMG_GetError.restype = ctypes.c_char_p
    return sdl, img


_SDL, _IMG = _load_libs()


def rasterize(svg_text):
    """Rasterizes an SVG document with the engine's SVG reader; returns a PIL RGBA image."""
    data = svg_text.encode("utf-8")
    rw = _SDL.SDL_RWFromConstMem(data, len(data))
    surf = _IMG.IMG_Load_RW(rw, 1)
    if not surf:
        raise RuntimeError("SVG not readable: %s" % _IMG.IMG_GetError().decode())
    conv = _SDL.SDL_ConvertSurfaceFormat(surf, _PIXELFORMAT_RGBA32, 0)
    _SDL.SDL_FreeSurface(surf)
    s = conv.contents
    raw = ctypes.string_at(s.pixels, s.pitch * s.h)
    im = Image.frombuffer("RGBA", (s.w, s.h), raw, "raw", "RGBA", s.pitch, 1).copy()
    _SDL.SDL_FreeSurface(conv)
    return im


def drawing(w, h, shapes, defs=(), vw=None, vh=None):
    """Shapes laid out in a vw x vh box, rasterized at w x h pixels."""
    return rasterize(A.svg(w, h, shapes, defs, vw or w, vh or h))


def art_file(rel, w, h):
    """One of the shipped SVG files, rasterized at w x h."""
    with open(os.path.join(RES, "art", rel), encoding="utf-8") as f:
        text = f.read()
    head_end = text.index(">") + 1
    head = text[:head_end]
    vb = head[head.index('viewBox="') + 9:]
    vb = vb[:vb.index('"')]
    new_head = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s">' % (w, h, vb)
    return rasterize(new_head + text[head_end:])


# ----------------------------------------------------------------------------- lettering

def rgb(h):
    return tuple(round(c * 255) for c in A.rgb_of(h))


def font(size):
    return ImageFont.truetype(FONT, size)


def glyph(ch, size, top, bottom, ink, outline, shadow):
    """One character as a sticker: shadow, ink outline, gradient fill, a gloss on its upper part."""
    f = font(size)
    pad = outline + shadow + 4
    l, t, r, b = f.getbbox(ch, stroke_width=outline)
    w, h = r - l + 2 * pad, b - t + 2 * pad
    origin = (pad - l, pad - t)
    im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    d.text((origin[0], origin[1] + shadow), ch, font=f, fill=rgb(ink) + (110,), stroke_width=outline,
           stroke_fill=rgb(ink) + (110,))
    d.text(origin, ch, font=f, fill=rgb(ink), stroke_width=outline, stroke_fill=rgb(ink))
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).text(origin, ch, font=f, fill=255)
    # the gradient and the gloss follow the text line (baseline and cap height), not each glyph
    baseline = origin[1] + f.getmetrics()[0]
    g0, g1 = baseline - size * 0.78, baseline
    grad = Image.new("RGBA", (1, h))
    ct, cb = rgb(top), rgb(bottom)
    for y in range(h):
        k = min(1.0, max(0.0, (y - g0) / (g1 - g0)))
        grad.putpixel((0, y), tuple(round(ct[i] + (cb[i] - ct[i]) * k) for i in range(3)) + (255,))
    im.paste(grad.resize((w, h)), (0, 0), mask)
    gloss = Image.new("L", (w, h), 0)
    ImageDraw.Draw(gloss).rectangle((0, 0, w, int(baseline - size * 0.42)), fill=70)
    gloss = Image.composite(gloss, Image.new("L", (w, h), 0), mask)
    im.paste(Image.new("RGBA", (w, h), (255, 255, 255, 255)), (0, 0), gloss)
    return im, origin, f.getlength(ch)


def lettering(text, size, top="#ffe45c", bottom="#ff9500", ink=A.INK, arch=0.0, tilt=4.0):
    """Playful lettering: each character its own sticker, tilted in turn and lifted along an arch.
    Sizes are in pixels at the final scale; the work is done at twice that and scaled down."""
    k = 2
    outline, shadow = max(3, round(size * 0.09)) * k, max(2, round(size * 0.07)) * k
    parts, x = [], 0.0
    chars = list(text)
    n = max(1, len(chars) - 1)
    for i, ch in enumerate(chars):
        if ch == " ":
            x += font(size * k).getlength(" ") * 0.8
            continue
        im, origin, adv = glyph(ch, size * k, top, bottom, ink, outline, shadow)
        angle = tilt * (1 if i % 2 == 0 else -1)
        lift = arch * size * k * math.sin(math.pi * i / n)
        rot = im.rotate(angle, resample=Image.BICUBIC, expand=True)
        dx, dy = (rot.width - im.width) / 2, (rot.height - im.height) / 2
        parts.append((rot, x - origin[0] - dx, -origin[1] - dy - lift))
        x += adv + outline * 0.35
    minx = min(px for _, px, _ in parts)
    miny = min(py for _, _, py in parts)
    maxx = max(px + im.width for im, px, _ in parts)
    maxy = max(py + im.height for im, _, py in parts)
    canvas = Image.new("RGBA", (math.ceil(maxx - minx), math.ceil(maxy - miny)), (0, 0, 0, 0))
    for im, px, py in parts:
        canvas.alpha_composite(im, (round(px - minx), round(py - miny)))
    canvas = canvas.crop(canvas.getbbox())
    return canvas.resize((max(1, canvas.width // k), max(1, canvas.height // k)), Image.LANCZOS)


def fitted_lettering(text, max_w, max_h, size, **kw):
    """The largest lettering up to `size` that fits max_w x max_h."""
    while True:
        im = lettering(text, size, **kw)
        if (im.width <= max_w and im.height <= max_h) or size <= 12:
            return im
        size = max(12, int(size * min(0.96, max_w / im.width, max_h / im.height)))


def plain_text(img, xy, text, size, fill, anchor="la", max_w=None):
    f = font(size)
    while max_w and f.getlength(text) > max_w and size > 10:
        size -= 2
        f = font(size)
    ImageDraw.Draw(img).text(xy, text, font=f, fill=rgb(fill) if isinstance(fill, str) else fill, anchor=anchor)


def save(img, folder, name):
    os.makedirs(folder, exist_ok=True)
    img.save(os.path.join(folder, name + ".png"), optimize=True)


# ----------------------------------------------------------------------------- level complete

def sparkle(x, y, r, col):
    return A.path(A.sparkle_path(x, y, r), fill=col, stroke=A.INK, stroke_width=max(2, r * 0.16),
                  stroke_linejoin="round")


def make_level_complete():
    W, H = 900, 220
    deco = drawing(W, H, [sparkle(34, 60, 26, "#ff5c8a"), sparkle(70, 170, 16, "#5ac8fa"),
                          sparkle(866, 56, 24, "#4cd964"), sparkle(836, 172, 17, "#ffe45c")])
    for name, text in LEVEL_COMPLETE:
        img = Image.new("RGBA", (W, H), (0, 0, 0, 0))
        img.alpha_composite(deco)
        word = fitted_lettering(text, W - 190, H - 20, 120, arch=0.12)
        img.alpha_composite(word, ((W - word.width) // 2, (H - word.height) // 2))
        save(img, TITLES, name)


# ----------------------------------------------------------------------------- auto solving

def wand(x0, y0, x1, y1):
    """A magic wand from its handle (x0, y0) to its star tip (x1, y1)."""
    s = [A.path("M %d %d L %d %d" % (x0, y0, x1, y1), stroke=A.INK, stroke_width=26, stroke_linecap="round"),
         A.path("M %d %d L %d %d" % (x0, y0, x1, y1), stroke="#8e5cf7", stroke_width=14, stroke_linecap="round")]
    mx, my = x0 + (x1 - x0) * 0.3, y0 + (y1 - y0) * 0.3
    s.append(A.path("M %d %d L %.1f %.1f" % (x0, y0, mx, my), stroke="#ffffff", stroke_width=14, stroke_linecap="round"))
    s.append(A.path(A.star_path(x1, y1, 40, 18), fill="#ffe45c", stroke=A.INK, stroke_width=7, stroke_linejoin="round"))
    return s


def board_scene():
    """A 4x4 board whose path is being drawn by a wand: the bus, a snake of path, children waiting."""
    W, H = 800, 500
    cell, bx, by = 68, 244, 34
    layer = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    card = [A.rect(6, 6, W - 12, H - 12, 44, fill="url(#bg)", stroke=A.INK, stroke_width=8),
            A.rect(bx - 14, by - 14, cell * 4 + 28, cell * 4 + 28, 26, fill="#ffffff", fill_opacity=0.55)]
    for cx, cy, sc in ((110, 90, 0.8), (690, 70, 0.7), (96, 280, 0.55)):
        card.append(A.cloud(cx, cy, sc, 0.9))
    layer.alpha_composite(drawing(W, H, card, [A.lin_grad("bg", [(0, "#aee4ff"), (1, "#e4f7ff")])]))
    kids = [3, 7, 11, 1, 15, 5, 9, 13, 2, 18, 6, 10, 14, 19, 4]
    for i in range(16):
        r, c = divmod(i, 4)
        name = "world/Bus5.svg" if i == 0 else "world/Child%d.svg" % kids[i - 1]
        layer.alpha_composite(art_file(name, cell, cell), (bx + c * cell, by + r * cell))
    # the path so far: along row 0, down, back along row 1, down to row 2
    order = [(0, 0), (0, 1), (0, 2), (0, 3), (1, 3), (1, 2), (1, 1), (1, 0), (2, 0), (2, 1)]
    pts = [(bx + c * cell + cell / 2, by + r * cell + cell / 2) for r, c in order]
    d = "M " + " L ".join("%.1f %.1f" % p for p in pts)
    head = pts[-1]
    line = [A.path(d, fill="none", stroke=A.INK, stroke_width=30, stroke_linecap="round", stroke_linejoin="round",
                   stroke_opacity=0.85),
            A.path(d, fill="none", stroke="#ff9500", stroke_width=18, stroke_linecap="round", stroke_linejoin="round"),
            A.path(d, fill="none", stroke="#ffe45c", stroke_width=6, stroke_linecap="round", stroke_linejoin="round",
                   stroke_dasharray="2 20")]
    line += [A.circle(pts[0][0], pts[0][1], 0.1, fill="none")]
    line += wand(head[0] + 190, head[1] + 120, head[0] + 26, head[1] + 14)
    for x, y, r, col in ((head[0] + 86, head[1] - 40, 20, "#ffffff"), (head[0] + 140, head[1] + 10, 14, "#ff8fcf"),
                         (head[0] - 14, head[1] + 62, 13, "#5ac8fa"), (head[0] + 70, head[1] + 70, 11, "#ffe45c"),
                         (bx + cell * 4 + 70, by + 40, 22, "#ffe45c"), (bx - 60, by + 170, 16, "#ff5c8a")):
        line.append(sparkle(x, y, r, col))
    layer.alpha_composite(drawing(W, H, line))
    # the bus rides on top of its own path
    layer.alpha_composite(art_file("world/Bus5.svg", cell, cell), (bx, by))
    return layer


def make_auto_solving():
    scene = board_scene()
    W, H = scene.size
    for name, text in AUTO_SOLVING:
        img = scene.copy()
        word = fitted_lettering(text, W - 80, 120, 84, top="#ffffff", bottom="#cfe9ff", arch=0.0, tilt=2.0)
        img.alpha_composite(word, ((W - word.width) // 2, 372 + (118 - word.height) // 2))
        save(img, TITLES, name)


# ----------------------------------------------------------------------------- fake adverts

def rocket(cx, cy, s=1.0):
    """A crayon-rocket: a crayon body with a cone nose, fins and a flame, pointing up-right."""
    body = [
        A.path("M -40 150 Q -70 210 -20 260 Q 0 220 20 260 Q 70 210 40 150 Z", fill="#ffb800", stroke=A.INK,
               stroke_width=8, stroke_linejoin="round"),
        A.path("M -20 150 Q -34 190 0 226 Q 34 190 20 150 Z", fill="#ff5c3a"),
        A.path("M -56 90 L -96 170 L -40 150 Z", fill="#3d8bff", stroke=A.INK, stroke_width=8, stroke_linejoin="round"),
        A.path("M 56 90 L 96 170 L 40 150 Z", fill="#3d8bff", stroke=A.INK, stroke_width=8, stroke_linejoin="round"),
        A.rect(-56, -60, 112, 220, 20, fill="#ff4d6d", stroke=A.INK, stroke_width=8),
        A.rect(-56, 100, 112, 26, 0, fill="#ffe45c", stroke=A.INK, stroke_width=6),
        A.rect(-56, -34, 112, 26, 0, fill="#ffe45c", stroke=A.INK, stroke_width=6),
        A.path("M -56 -58 L 0 -170 L 56 -58 Z", fill="#fff4d6", stroke=A.INK, stroke_width=8, stroke_linejoin="round"),
        A.path("M -20 -128 L 0 -170 L 20 -128 Z", fill="#ff4d6d", stroke=A.INK, stroke_width=6, stroke_linejoin="round"),
        A.circle(0, 40, 30, fill=A.GLASS, stroke=A.INK, stroke_width=8),
        A.circle(-8, 32, 8, fill="#ffffff", fill_opacity=0.9),
        A.rect(-40, -50, 14, 140, 7, fill="#ffffff", fill_opacity=0.35),
    ]
    return A.group(body, transform="translate(%s %s) rotate(30) scale(%s)" % (cx, cy, s))


def space_shapes(W, H):
    s = [A.rect(0, 0, W, H, 0, fill="url(#space)")]
    for x, y, r in ((120, 160, 6), (300, 90, 4), (880, 220, 5), (960, 520, 7), (160, 700, 5), (620, 140, 4),
                    (760, 760, 4), (80, 1100, 6), (1000, 1000, 5), (420, 980, 4), (260, 1240, 5), (900, 1300, 6)):
        s.append(A.circle(x * W / 1080, y * H / 1920 * 1.0, r, fill="#ffffff", fill_opacity=0.8))
    return s


def make_ad_banner():
    W, H = 1080, 160
    s = [A.rect(4, 4, W - 8, H - 8, 30, fill="url(#space)", stroke=A.INK, stroke_width=6),
         A.circle(760, 40, 4, fill="#ffffff"), A.circle(800, 126, 3, fill="#ffffff"), A.circle(560, 30, 3, fill="#ffffff"),
         A.rect(28, 20, 120, 120, 30, fill="url(#icon)", stroke=A.INK, stroke_width=5),
         A.group([rocket(0, 0, 0.25)], transform="translate(84 72)")]
    s += A.candy_rect(846, 50, 200, 86, 34, "#4cd964", "btn", lip=9, ink=5)
    img = drawing(W, H, s, [A.lin_grad("space", [(0, "#4c3fb5"), (1, "#2a6fd6")], 0, 0, 1, 0),
                            A.lin_grad("icon", [(0, "#9fe3ff"), (1, "#5ac8fa")]),
                            A.candy_defs("btn", "#4cd964")])
    plain_text(img, (176, 30), AD_PRODUCT, 46, "#ffffff", max_w=620)
    plain_text(img, (176, 92), AD_TAGLINE, 30, "#d9e8ff", max_w=620)
    plain_text(img, (946, 89), AD_BUTTON, 32, "#ffffff", anchor="mm", max_w=170)
    ad_tag(img, (W - 64, 12), small=True)
    save(img, ADS, "AdBanner")


def ad_tag(img, xy, small=False):
    """The little 'Ad' mark and the network's name."""
    size = 20 if small else 34
    x, y = xy
    d = ImageDraw.Draw(img)
    f = font(size)
    w = f.getlength(AD_TAG) + size
    d.rounded_rectangle((x, y, x + w, y + size * 1.4), radius=size * 0.4, fill=rgb("#ffe45c"))
    d.text((x + w / 2, y + size * 0.7), AD_TAG, font=f, fill=rgb(A.INK), anchor="mm")
    if not small:
        d.text((x + w + size * 0.5, y + size * 0.7), AD_BRAND, font=font(size), fill=(255, 255, 255, 230), anchor="lm")
    else:
        d.text((x - 8, y + size * 0.7), AD_BRAND, font=font(size), fill=(255, 255, 255, 210), anchor="rm")


def ad_card_base(W, H, planet_y=0.2):
    s = space_shapes(W, H)
    py = H * planet_y
    s += [A.circle(W * 0.82, py, 120, fill="#ff9ecb", stroke=A.INK, stroke_width=8),
          A.ellipse(W * 0.82, py, 190, 40, fill="none", stroke="#ffe45c", stroke_width=14,
                    transform="rotate(-15 %d %d)" % (W * 0.82, py)),
          A.circle(W * 0.16, H * 0.52, 70, fill="#4cd964", stroke=A.INK, stroke_width=8),
          A.circle(W * 0.12, H * 0.5, 16, fill="#2fb14a"), A.circle(W * 0.19, H * 0.55, 12, fill="#2fb14a")]
    for x, y, r, c in ((W * 0.2, H * 0.12, 30, "#ffe45c"), (W * 0.86, H * 0.45, 24, "#5ac8fa"),
                       (W * 0.3, H * 0.62, 18, "#ff8fcf"), (W * 0.7, H * 0.08, 20, "#ffffff")):
        s.append(sparkle(x, y, r, c))
    return s


def make_ad_interstitial():
    W, H = 1080, 1920
    s = ad_card_base(W, H)
    s.append(rocket(W * 0.5, H * 0.36, 1.5))
    s += [A.rect(60, 1180, W - 120, 620, 60, fill="#ffffff", fill_opacity=0.95, stroke=A.INK, stroke_width=8)]
    s += A.candy_rect(240, 1600, 600, 150, 60, "#4cd964", "btn", lip=14, ink=7)
    img = drawing(W, H, s, [A.lin_grad("space", [(0, "#2a1f6b"), (0.6, "#4c3fb5"), (1, "#2a6fd6")]),
                            A.candy_defs("btn", "#4cd964")])
    title = fitted_lettering(AD_PRODUCT, W - 200, 180, 110, top="#ffe45c", bottom="#ff9500", arch=0.1)
    img.alpha_composite(title, ((W - title.width) // 2, 1220))
    plain_text(img, (W / 2, 1450), AD_TAGLINE, 52, A.INK, anchor="mm", max_w=W - 200)
    plain_text(img, (W / 2, 1530), AD_BODY, 38, "#6b5f80", anchor="mm", max_w=W - 200)
    plain_text(img, (W / 2, 1668), AD_BUTTON, 64, "#ffffff", anchor="mm", max_w=520)
    ad_tag(img, (60, 60))
    save(img, ADS, "AdInterstitial")


def make_ad_video():
    W, H = 1080, 1920
    s = ad_card_base(W, H, planet_y=0.96)
    # a screen with the rocket and a big play button
    s += [A.rect(90, 420, W - 180, 760, 50, fill="#1d1640", stroke=A.INK, stroke_width=10),
          A.rect(120, 450, W - 240, 700, 34, fill="url(#screen)")]
    s.append(rocket(W * 0.36, 820, 1.0))
    s += [A.circle(W * 0.62, 800, 130, fill="#ff4d6d", stroke=A.INK, stroke_width=10),
          A.circle(W * 0.62, 790, 130, fill="url(#play)", stroke=A.INK, stroke_width=10),
          A.path("M %d 720 L %d 790 L %d 860 Z" % (W * 0.62 - 38, W * 0.62 + 66, W * 0.62 - 38), fill="#ffffff",
                 stroke=A.INK, stroke_width=9, stroke_linejoin="round")]
    s += [A.rect(60, 1330, W - 120, 420, 60, fill="#ffffff", fill_opacity=0.95, stroke=A.INK, stroke_width=8)]
    img = drawing(W, H, s, [A.lin_grad("space", [(0, "#2a1f6b"), (0.6, "#4c3fb5"), (1, "#2a6fd6")]),
                            A.lin_grad("screen", [(0, "#6fd0ff"), (1, "#c9efff")]),
                            A.candy_defs("play", "#ff4d6d")])
    label = fitted_lettering(AD_VIDEO_LABEL, W - 240, 130, 90, top="#ffffff", bottom="#cfe9ff", tilt=2.0)
    img.alpha_composite(label, ((W - label.width) // 2, 220))
    title = fitted_lettering(AD_PRODUCT, W - 200, 170, 100, arch=0.1)
    img.alpha_composite(title, ((W - title.width) // 2, 1370))
    plain_text(img, (W / 2, 1600), AD_TAGLINE, 52, A.INK, anchor="mm", max_w=W - 200)
    plain_text(img, (W / 2, 1680), AD_BODY, 38, "#6b5f80", anchor="mm", max_w=W - 200)
    ad_tag(img, (60, 60))
    save(img, ADS, "AdVideo")


def main():
    if not os.path.exists(FONT):
        raise SystemExit("make_titles.py: %s missing; run scripts/make_font.sh" % FONT)
    make_level_complete()
    make_auto_solving()
    make_ad_banner()
    make_ad_interstitial()
    make_ad_video()


if __name__ == "__main__":
    main()
