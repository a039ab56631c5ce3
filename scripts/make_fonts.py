#!/usr/bin/env python3
"""Writes the bundled engraving fonts into the picture folder.

    scripts/make_fonts.py [output folder]     (default: resources/pictures)

"Default.nrf": capitals, digits and lower-case letters with arc moves (elements of
3 bytes, 4 for arcs: the radius in width units). "Block.crf": capitals and digits of
straight moves only (elements of 3 bytes). The build does not run this script: the
fonts are kept in the repository, rerun it after a change here.

A glyph is drawn on a 15 by 15 grid; its strokes are written here with x 0..14 and
y 0..14 (grid column x + 1, row y + 1). Capitals stand on y 0 and are 14 high and 8
wide; lower-case letters stand on y 4 (the writer places them 4 units lower), so
their descenders reach y 0.

Stroke notation: "M x,y" starts a stroke, "L x,y" cuts a line, "CW x,y,r" and
"CCW x,y,r" cut an arc of radius r; ";" separates strokes (the tool lifts at the end
of each stroke).
"""

import math
import os
import sys

HEADER = b"Korvane Font File"

CAPITALS = {
    "A": "M0,0 L4,14 L8,0; M2,7 L6,7",
    "B": "M0,0 L0,14 L4,14 CW4,8,3 L0,8; M4,8 CW4,0,4 L0,0",
    "C": "M8,10 CCW0,10,4 L0,4 CCW8,4,4",
    "D": "M0,0 L0,14 L4,14 CW8,10,4 L8,4 CW4,0,4 L0,0",
    "E": "M8,14 L0,14 L0,0 L8,0; M0,7 L6,7",
    "F": "M8,14 L0,14 L0,0; M0,7 L6,7",
    "G": "M8,10 CCW0,10,4 L0,4 CCW8,4,4 L8,7 L5,7",
    "H": "M0,0 L0,14; M8,0 L8,14; M0,7 L8,7",
    "I": "M4,0 L4,14; M2,14 L6,14; M2,0 L6,0",
    "J": "M8,14 L8,4 CW0,4,4",
    "K": "M0,0 L0,14; M8,14 L0,6; M3,9 L8,0",
    "L": "M0,14 L0,0 L8,0",
    "M": "M0,0 L0,14 L4,6 L8,14 L8,0",
    "N": "M0,0 L0,14 L8,0 L8,14",
    "O": "M0,4 L0,10 CW8,10,4 L8,4 CW0,4,4",
    "P": "M0,0 L0,14 L4,14 CW4,6,4 L0,6",
    "Q": "M0,4 L0,10 CW8,10,4 L8,4 CW0,4,4; M5,3 L8,0",
    "R": "M0,0 L0,14 L4,14 CW4,6,4 L0,6; M4,6 L8,0",
    "S": "M8,12 L6,14 L2,14 L0,12 L0,9 L2,7 L6,7 L8,5 L8,2 L6,0 L2,0 L0,2",
    "T": "M0,14 L8,14; M4,14 L4,0",
    "U": "M0,14 L0,4 CCW8,4,4 L8,14",
    "V": "M0,14 L4,0 L8,14",
    "W": "M0,14 L2,0 L4,8 L6,0 L8,14",
    "X": "M0,0 L8,14; M0,14 L8,0",
    "Y": "M0,14 L4,7 L8,14; M4,7 L4,0",
    "Z": "M0,14 L8,14 L0,0 L8,0",
}

DIGITS = {
    "0": "M0,4 L0,10 CW8,10,4 L8,4 CW0,4,4; M1,2 L7,12",
    "1": "M2,11 L5,14 L5,0; M2,0 L8,0",
    "2": "M0,10 CW8,10,4 L0,0 L8,0",
    "3": "M0,14 L8,14 L4,8 CW4,0,4 L1,0",
    "4": "M6,0 L6,14 L0,4 L8,4",
    "5": "M8,14 L0,14 L0,8 L4,8 CW4,0,4 L0,0",
    "6": "M7,14 L4,14 CCW0,10,4 L0,4 CCW8,4,4 CCW0,4,4",
    "7": "M0,14 L8,14 L2,0",
    "8": "M4,8 CW4,14,3 CW4,8,3 CCW4,0,4 CCW4,8,4",
    "9": "M8,10 CCW0,10,4 CCW8,10,4 L8,4 CW4,0,4 L1,0",
}

PUNCTUATION = {
    "-": "M1,7 L7,7",
    "+": "M1,7 L7,7; M4,4 L4,10",
    ".": "M3,0 L3,1 L4,1 L4,0 L3,0",
    ",": "M4,2 L4,1 L3,0",
    "/": "M0,0 L8,14",
    ":": "M4,2 L4,3; M4,9 L4,10",
    "#": "M2,1 L3,13; M5,1 L6,13; M0,5 L8,5; M0,9 L8,9",
}

LOWER = {
    "a": "M6,10 L6,4; M6,7 CCW0,7,3 CCW6,7,3",
    "b": "M0,14 L0,4; M0,7 CW6,7,3 CW0,7,3",
    "c": "M6,10 L3,10 CCW0,7,3 CCW3,4,3 L6,4",
    "d": "M6,14 L6,4; M6,7 CCW0,7,3 CCW6,7,3",
    "e": "M0,7 L6,7 CCW0,7,3 CCW3,4,3 L6,4",
    "f": "M6,14 L4,14 L2,12 L2,4; M0,10 L5,10",
    "g": "M6,7 CCW0,7,3 CCW6,7,3; M6,10 L6,1 L5,0 L1,0 L0,1",
    "h": "M0,14 L0,4; M0,7 CW6,7,3 L6,4",
    "i": "M3,10 L3,4; M3,13 L3,12",
    "j": "M4,10 L4,1 L3,0 L1,0; M4,13 L4,12",
    "k": "M0,14 L0,4; M5,10 L0,6; M2,7 L6,4",
    "l": "M3,14 L3,4",
    "m": "M0,4 L0,10; M0,9 L1,10 L2,10 L3,9 L3,4; M3,9 L4,10 L5,10 L6,9 L6,4",
    "n": "M0,4 L0,10; M0,7 CW6,7,3 L6,4",
    "o": "M0,7 CW6,7,3 CW0,7,3",
    "p": "M0,10 L0,0; M0,7 CW6,7,3 CW0,7,3",
    "q": "M6,10 L6,0; M6,7 CCW0,7,3 CCW6,7,3",
    "r": "M0,4 L0,10; M0,7 CW3,10,3 L5,10",
    "s": "M6,10 L1,10 L0,9 L0,8 L1,7 L5,7 L6,6 L6,5 L5,4 L0,4",
    "t": "M2,13 L2,5 L3,4 L5,4; M0,10 L5,10",
    "u": "M0,10 L0,7 CCW6,7,3; M6,10 L6,4",
    "v": "M0,10 L3,4 L6,10",
    "w": "M0,10 L1,4 L3,8 L5,4 L6,10",
    "x": "M0,10 L6,4; M0,4 L6,10",
    "y": "M0,10 L3,4; M6,10 L1,0",
    "z": "M0,10 L6,10 L0,4 L6,4",
}


def parse(strokes):
    """[(start, [(kind, end, r), ...]), ...]; kind 1 line, 2 CW, 3 CCW."""
    out = []
    for stroke in strokes.split(";"):
        moves = stroke.split()
        assert moves[0].startswith("M"), strokes
        start = tuple(int(v) for v in moves[0][1:].split(","))
        segs = []
        for m in moves[1:]:
            if m.startswith("CCW"):
                x, y, r = (int(v) for v in m[3:].split(","))
                segs.append((3, (x, y), r))
            elif m.startswith("CW"):
                x, y, r = (int(v) for v in m[2:].split(","))
                segs.append((2, (x, y), r))
            else:
                assert m.startswith("L"), m
                x, y = (int(v) for v in m[1:].split(","))
                segs.append((1, (x, y), 0))
        out.append((start, segs))
    return out


def point(p):
    x, y = p
    x, y = x + 1, y + 1
    assert 1 <= x <= 15 and 1 <= y <= 15, p
    return (x << 4) | y


def arc_points(a, b, r, kind, step):
    """Points of an arc at about 30 degree steps, rounded to the grid (for fonts
    without arcs)."""
    ax, ay = a
    bx, by = b
    mx, my = (ax + bx) / 2, (ay + by) / 2
    chord = math.hypot(bx - ax, by - ay)
    h = math.sqrt(max(r * r - chord * chord / 4, 0))
    ux, uy = (bx - ax) / chord, (by - ay) / chord
    # The short arc's centre lies to the right of a->b for a clockwise arc.
    sign = -1 if kind == 2 else 1
    cx, cy = mx - sign * uy * h, my + sign * ux * h
    t0 = math.atan2(ay - cy, ax - cx)
    t1 = math.atan2(by - cy, bx - cx)
    if kind == 3:
        while t1 <= t0:
            t1 += 2 * math.pi
    else:
        while t1 >= t0:
            t1 -= 2 * math.pi
    steps = max(2, int(abs(t1 - t0) / step + 0.5))
    pts = []
    for i in range(1, steps):
        t = t0 + (t1 - t0) * i / steps
        q = (round(cx + r * math.cos(t)), round(cy + r * math.sin(t)))
        if not pts or pts[-1] != q:
            pts.append(q)
    pts.append(b)
    return pts


def elements(strokes, arcs, step=math.pi / 6):
    """The element bytes of one glyph."""
    els = []
    for start, segs in parse(strokes):
        flat = []
        cur = start
        for kind, end, r in segs:
            if kind == 1 or arcs:
                flat.append((kind, cur, end, r))
            else:
                for q in arc_points(cur, end, r, kind, step):
                    if q != cur:
                        flat.append((1, cur, q, 0))
                    cur = q
            cur = end
        for i, (kind, a, b, r) in enumerate(flat):
            lift = 1 if i == len(flat) - 1 else 0
            e = bytes([(kind << 4) | lift, point(a), point(b)])
            if arcs and kind > 1:
                assert 1 <= r <= 15
                e += bytes([r << 4])
            els.append(e)
    return els


def record(name, strokes, arcs):
    # Arcs drawn as lines: another step where the count would be a line break.
    for step in (math.pi / 6, math.pi / 5, math.pi / 7, math.pi / 4):
        els = elements(strokes, arcs, step)
        if len(els) not in (10, 13):
            break
    # A line break byte would split the record.
    assert len(els) not in (10, 13) and 0 < len(els) < 128, (name, len(els))
    value = bytes([len(els)]) + b"".join(els)
    assert b"\r" not in value and b"\n" not in value and b"\0" not in value, name
    return name.encode("latin-1") + b"=" + value


def font(glyphs, arcs, lower):
    lines = [HEADER]
    for table in glyphs:
        for name, strokes in table.items():
            lines.append(record(name, strokes, arcs))
    if lower:
        for ch, strokes in LOWER.items():
            lines.append(record("a" + ch, strokes, arcs))
    return b"\r\n".join(lines) + b"\r\n"


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "pictures")
    with open(os.path.join(out, "Default.nrf"), "wb") as f:
        f.write(font([CAPITALS, DIGITS, PUNCTUATION], True, True))
    with open(os.path.join(out, "Block.crf"), "wb") as f:
        f.write(font([CAPITALS, DIGITS, PUNCTUATION], False, False))


if __name__ == "__main__":
    main()
