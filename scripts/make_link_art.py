#!/usr/bin/env python3
"""Writes the link tools' SVG art into resources/art/link/ (standard library only).

The cell square and one dot and one line segment per colour letter A to P. Each dot carries its letter, drawn as strokes, so the colours never
have to be told apart by hue alone.
Run from anywhere: python3 scripts/make_link_art.py
"""
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "art", "link")

INK = "#262b3d"

# Sixteen colours, A to P, chosen after the colour tags and spread over hue and lightness so that
# neighbours in the table differ in lightness as well as in hue.
COLOURS = {
    "A": "#2f7fe0",  # blue
    "B": "#e0352b",  # red
    "C": "#33b249",  # green
    "D": "#ffd21f",  # yellow
    "E": "#ff8a1f",  # orange
    "F": "#1d2f8f",  # blueD
    "G": "#f7f7f7",  # white
    "H": "#7a4a21",  # brown
    "I": "#0f5e33",  # greenD
    "J": "#f2e2b6",  # milk
    "K": "#ff8cc6",  # pink
    "L": "#8a3fc0",  # purple
    "M": "#7d1020",  # redD
    "N": "#8d939e",  # gray
    "O": "#c4500a",  # orangeD
    "P": "#c9a27a",  # brownL
}

# Letters as strokes in a 100 x 100 box.
GLYPHS = {
    "A": "M30 78 L50 22 L70 78 M37 59 L63 59",
    "B": "M34 22 L34 78 L55 78 Q71 78 71 63.5 Q71 49 55 49 L34 49 M34 22 L53 22 Q67 22 67 35.5 Q67 49 53 49",
    "C": "M69 31 Q62 21 50 21 Q30 21 30 50 Q30 79 50 79 Q62 79 69 69",
    "D": "M33 22 L33 78 L47 78 Q70 78 70 50 Q70 22 47 22 Z",
    "E": "M66 22 L35 22 L35 78 L66 78 M35 50 L60 50",
    "F": "M66 22 L35 22 L35 78 M35 50 L60 50",
    "G": "M69 31 Q62 21 50 21 Q30 21 30 50 Q30 79 50 79 Q70 79 70 57 L53 57",
    "H": "M32 22 L32 78 M68 22 L68 78 M32 50 L68 50",
    "I": "M50 22 L50 78 M38 22 L62 22 M38 78 L62 78",
    "J": "M62 22 L62 62 Q62 79 47 79 Q35 79 33 68",
    "K": "M34 22 L34 78 M67 22 L34 55 M45 44 L68 78",
    "L": "M36 22 L36 78 L66 78",
    "M": "M28 78 L28 22 L50 56 L72 22 L72 78",
    "N": "M32 78 L32 22 L68 78 L68 22",
    "O": "M50 21 Q70 21 70 50 Q70 79 50 79 Q30 79 30 50 Q30 21 50 21 Z",
    "P": "M34 78 L34 22 L54 22 Q70 22 70 37 Q70 52 54 52 L34 52",
}


def luminance(h):
    r, g, b = (int(h[i:i + 2], 16) / 255 for i in (1, 3, 5))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def svg(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>\n'
            % (w * 2, h * 2, w, h, body))


def stroke(d, colour, width):
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round" '
            'stroke-linejoin="round"/>' % (d, colour, width))


def dot(letter):
    fill = COLOURS[letter]
    light = luminance(fill) > 0.55
    face, edge = (INK, "#ffffff") if light else ("#ffffff", INK)
    body = '<circle cx="50" cy="50" r="46" fill="%s"/>' % INK
    body += '<circle cx="50" cy="50" r="41" fill="%s"/>' % fill
    body += '<circle cx="50" cy="50" r="41" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="3"/>'
    body += stroke(GLYPHS[letter], edge, 15)
    body += stroke(GLYPHS[letter], face, 8)
    return svg(100, 100, body)


def segment(letter):
    # 132 x 32: one cell between two centres and a round cap past each, centred on the cell centres.
    # The fill leaves a border for the edge picture drawn beneath every segment.
    fill = COLOURS[letter]
    body = '<rect x="4" y="4" width="124" height="24" rx="12" ry="12" fill="%s"/>' % fill
    return svg(132, 32, body)


def segment_edge():
    return svg(132, 32, '<rect x="0" y="0" width="132" height="32" rx="16" ry="16" fill="%s"/>' % INK)


def square():
    body = '<rect x="0" y="0" width="100" height="100" fill="#3a4258"/>'
    body += '<rect x="3" y="3" width="94" height="94" rx="10" ry="10" fill="#cfd7e3"/>'
    body += '<rect x="3" y="3" width="94" height="94" rx="10" ry="10" fill="none" stroke="#e9eef5" stroke-width="2"/>'
    return svg(100, 100, body)


def main():
    os.makedirs(ROOT, exist_ok=True)
    files = {"LinkSquare.svg": square(), "LinkLineEdge.svg": segment_edge()}
    for letter in COLOURS:
        files["LinkDot%s.svg" % letter] = dot(letter)
        files["LinkLine%s.svg" % letter] = segment(letter)
    for name, text in files.items():
        with open(os.path.join(ROOT, name), "w", encoding="utf-8") as f:
            f.write(text)
    print("wrote %d files to %s" % (len(files), os.path.normpath(ROOT)))


if __name__ == "__main__":
    main()
