#!/usr/bin/env python3
"""Writes the road-slide tools' SVG tiles into resources/art/road/ (standard library only).

One picture per road tile code, named after the tile's tag and its ports in the order U, D, L, R
(road_middle_DR for the corner with ports down and right, road_start_R, road_blank ...), one hint
overlay per road code (road_hint_...), and the empty square (road_square). The look follows
make_art.py: plum ink outlines, cream paper, candy colours.
Run from anywhere: python3 scripts/make_road_art.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_art as art  # noqa: E402  (shares the palette and the SVG helpers)
from make_art import INK, circle, group, lin_grad, path, rect, star_path, svg  # noqa: E402

S = 256          # tile size
C = S / 2        # centre
HALF = 50        # half the road's width
ASPHALT = "#5d5470"
ASPHALT_EDGE = "#4a4259"
STRIPE = "#fff1a8"
GRASS_TOP, GRASS_BOTTOM = "#a9e07f", "#7cc95e"
STONE_TOP, STONE_BOTTOM = "#d9d2e4", "#b9b0c9"
HINT = "#ffb020"

PORTS = "UDLR"
# Rotation (degrees, clockwise on screen) that turns the right-hand port into each port.
TURN = {"R": 0, "D": 90, "L": 180, "U": 270}

# Code -> (tag, ports) for every code that has a picture.
TILES = {
    "u": ("start", "U"), "d": ("start", "D"), "l": ("start", "L"), "r": ("start", "R"),
    "U": ("end", "U"), "D": ("end", "D"), "L": ("end", "L"), "R": ("end", "R"),
    "H": ("middle", "LR"), "V": ("middle", "UD"), "W": ("middle", "DR"), "X": ("middle", "DL"),
    "Y": ("middle", "UR"), "Z": ("middle", "UL"),
    "h": ("fixedmiddle", "LR"), "v": ("fixedmiddle", "UD"), "w": ("fixedmiddle", "DR"),
    "x": ("fixedmiddle", "DL"), "y": ("fixedmiddle", "UR"), "z": ("fixedmiddle", "UL"),
    "B": ("blank", ""), "b": ("fixedblank", ""),
}


def ordered(ports):
    return "".join(p for p in PORTS if p in ports)


def picture_name(tag, ports):
    return "road_" + tag + ("_" + ordered(ports) if ports else "")


def turned(items, degrees):
    if degrees % 360 == 0:
        return group(items)
    return group(items, transform="translate(%g %g) rotate(%g) translate(%g %g)" % (C, C, degrees, -C, -C))


# ----------------------------------------------------------------------------- road shapes
# Each shape is drawn for one orientation and turned: straights run left to right, corners join the
# bottom and right edges, stubs run from the right edge to the centre.

def straight_band():
    return "M 0 %g H %g V %g H 0 Z" % (C - HALF, S, C + HALF)


def corner_band():
    ro, ri = C + HALF, C - HALF
    return ("M %g %g A %g %g 0 0 1 %g %g V %g A %g %g 0 0 0 %g %g Z"
            % (S - ro, S, ro, ro, S, S - ro, S - ri, ri, ri, S - ri, S))


def stub_band():
    return "M %g %g H %g V %g H %g Z" % (C, C - HALF, S, C + HALF, C)


def road(band, centre_line, width=6):
    """Asphalt with ink kerbs and a dashed centre line."""
    return [path(band, fill=ASPHALT, stroke=INK, stroke_width=width, stroke_linejoin="round"),
            path(centre_line, fill="none", stroke=STRIPE, stroke_width=9, stroke_linecap="round",
                 stroke_dasharray="22 20")]


def straight_line():
    return "M 6 %g H %g" % (C, S - 6)


def corner_line():
    return "M %g %g A %g %g 0 0 1 %g %g" % (C, S - 6, C, C, S - 6, C)


def stub_line():
    return "M %g %g H %g" % (C + 30, C, S - 6)


def road_for(ports):
    """The road of a two-port tile, turned to its ports."""
    ports = ordered(ports)
    if ports == "LR":
        return turned(road(straight_band(), straight_line()), 0)
    if ports == "UD":
        return turned(road(straight_band(), straight_line()), 90)
    corner_turn = {"DR": 0, "DL": 90, "UL": 180, "UR": 270}[ports]
    return turned(road(corner_band(), corner_line()), corner_turn)


# ----------------------------------------------------------------------------- tile bases

def base(top, bottom, gid):
    defs = [lin_grad(gid, [(0, top), (1, bottom)])]
    body = [rect(6, 6, S - 12, S - 12, 34, fill="url(#%s)" % gid, stroke=INK, stroke_width=6),
            rect(22, 16, S - 44, 10, 5, fill="#ffffff", fill_opacity=0.35)]
    return defs, body


def grass_tufts():
    out = []
    for x, y in ((52, 58), (196, 206), (60, 200), (200, 54)):
        out.append(path("M %g %g q 4 -14 8 0 q 4 -12 8 0" % (x - 8, y), fill="none", stroke="#4f9e3a",
                        stroke_width=4, stroke_linecap="round"))
    return out


def rivets():
    """The studs that mark a tile fixed in place."""
    return [circle(x, y, 9, fill="#f4f0fa", stroke=INK, stroke_width=4) for x, y in
            ((34, 34), (S - 34, 34), (34, S - 34), (S - 34, S - 34))]


def grass_base(gid):
    defs, body = base(GRASS_TOP, GRASS_BOTTOM, gid)
    return defs, body + grass_tufts()


def stone_base(gid):
    defs, body = base(STONE_TOP, STONE_BOTTOM, gid)
    return defs, body + rivets()


def plaza(kind):
    """The round stop at the road's start (a green go sign) or end (a red star)."""
    out = [circle(C, C, 68, fill=ASPHALT, stroke=INK, stroke_width=6)]
    if kind == "start":
        out.append(circle(C, C, 46, fill="#4cd964", stroke=INK, stroke_width=5))
        out.append(path("M %g %g L %g %g L %g %g Z" % (C - 14, C - 24, C + 26, C, C - 14, C + 24),
                        fill="#ffffff", stroke=INK, stroke_width=4, stroke_linejoin="round"))
    else:
        out.append(circle(C, C, 46, fill="#ff5c6c", stroke=INK, stroke_width=5))
        out.append(path(star_path(C, C + 2, 30, 13), fill="#fff1a8", stroke=INK, stroke_width=4,
                        stroke_linejoin="round"))
    return out


def end_piece(kind, port):
    """A stub from the port to the centre, then the plaza; the plaza's sign stays upright."""
    stub = turned(road(stub_band(), stub_line()), TURN[port])
    return [stub] + plaza(kind)


def tile_svg(tag, ports):
    if tag in ("fixedmiddle", "fixedblank"):
        defs, body = stone_base("stone")
    else:
        defs, body = grass_base("grass")
    if tag in ("start", "end"):
        body = body + end_piece(tag, ports)
    elif ports:
        body = body + [road_for(ports)]
        if tag == "fixedmiddle":
            body = body + rivets()
    else:
        body = body + [circle(C, C, 30, fill="#ffffff", fill_opacity=0.25)] if tag == "blank" else body
    return svg(S, S, body, defs)


# ----------------------------------------------------------------------------- hints and square

def hint_line(ports):
    """The road's centre line as a wide glowing stroke."""
    ports = ordered(ports)
    if len(ports) == 1:
        return turned([path("M %g %g H %g" % (C, C, S), fill="none", stroke=HINT, stroke_width=44,
                            stroke_linecap="round")], TURN[ports])
    if ports in ("LR", "UD"):
        return turned([path("M 0 %g H %g" % (C, S), fill="none", stroke=HINT, stroke_width=44)],
                      0 if ports == "LR" else 90)
    corner_turn = {"DR": 0, "DL": 90, "UL": 180, "UR": 270}[ports]
    return turned([path("M %g %g A %g %g 0 0 1 %g %g" % (C, S, C, C, S, C), fill="none", stroke=HINT,
                        stroke_width=44)], corner_turn)


def hint_svg(tag, ports):
    body = [group([hint_line(ports)], opacity=0.62)]
    if tag in ("start", "end"):
        body.append(circle(C, C, 40, fill="none", stroke=HINT, stroke_width=12))
    body.append(rect(14, 14, S - 28, S - 28, 30, fill="none", stroke=HINT, stroke_width=8,
                     stroke_dasharray="18 14", stroke_opacity=0.9))
    return svg(S, S, body)


def square_svg():
    defs = [lin_grad("slot", [(0, "#cfc3ad"), (1, "#e6dcc8")])]
    body = [rect(3, 3, S - 6, S - 6, 20, fill="url(#slot)"),
            rect(3, 3, S - 6, S - 6, 20, fill="none", stroke=art.PAPER_LIP, stroke_width=6),
            rect(18, 18, S - 36, S - 36, 26, fill="none", stroke="#ffffff", stroke_width=3, stroke_opacity=0.5)]
    return svg(S, S, body, defs)


def main():
    for code, (tag, ports) in TILES.items():
        art.write("road/%s.svg" % picture_name(tag, ports), tile_svg(tag, ports))
        if ports:
            art.write("road/%s.svg" % picture_name("hint_" + tag, ports), hint_svg(tag, ports))
    art.write("road/road_square.svg", square_svg())


if __name__ == "__main__":
    main()
