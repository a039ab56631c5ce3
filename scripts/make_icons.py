#!/usr/bin/env python3
"""Writes the bundled button pictures to resources/icons: simple line drawings on a
24x24 grid, one style for all (dark outline for the part, blue for the tool and
its path, orange for directions). The standard actions are fallbacks for a desktop
without an icon theme; the CNC pictures are the system's own."""
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "icons")
PART = "#455a64"
TOOL = "#1e88e5"
DIR = "#ef6c00"
FILL = "#eceff1"
PAPER = "#ffffff"


def svg(*items):
    body = "\n".join("  " + i for i in items)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" '
            'fill="none" stroke-linecap="round" stroke-linejoin="round">\n' + body + "\n</svg>\n")


def f(v):
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def line(x1, y1, x2, y2, c=PART, w=1.5, dash=None):
    d = ' stroke-dasharray="%s"' % dash if dash else ""
    return '<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s"%s/>' % (
        f(x1), f(y1), f(x2), f(y2), c, f(w), d)


def poly(pts, c=TOOL, w=1.5, fill="none", closed=False, dash=None):
    tag = "polygon" if closed else "polyline"
    d = ' stroke-dasharray="%s"' % dash if dash else ""
    return '<%s points="%s" stroke="%s" stroke-width="%s" fill="%s"%s/>' % (
        tag, " ".join("%s,%s" % (f(x), f(y)) for x, y in pts), c, f(w), fill, d)


def rect(x, y, w, h, c=PART, sw=1.5, fill="none", r=0, dash=None):
    d = ' stroke-dasharray="%s"' % dash if dash else ""
    rr = ' rx="%s"' % f(r) if r else ""
    return '<rect x="%s" y="%s" width="%s" height="%s"%s stroke="%s" stroke-width="%s" fill="%s"%s/>' % (
        f(x), f(y), f(w), f(h), rr, c, f(sw), fill, d)


def circle(cx, cy, r, c=PART, w=1.5, fill="none", dash=None):
    d = ' stroke-dasharray="%s"' % dash if dash else ""
    return '<circle cx="%s" cy="%s" r="%s" stroke="%s" stroke-width="%s" fill="%s"%s/>' % (
        f(cx), f(cy), f(r), c, f(w), fill, d)


def path(d, c=PART, w=1.5, fill="none", dash=None):
    dd = ' stroke-dasharray="%s"' % dash if dash else ""
    return '<path d="%s" stroke="%s" stroke-width="%s" fill="%s"%s/>' % (d, c, f(w), fill, dd)


def hole(x, y, r=1.7):
    return circle(x, y, r, PART, 1, TOOL)


def head(x, y, angle, c=DIR, size=2.6):
    """A filled arrow head with its tip at (x, y), pointing along angle (degrees, y down)."""
    a = math.radians(angle)
    bx, by = x - size * math.cos(a), y - size * math.sin(a)
    px, py = -math.sin(a) * size * 0.6, math.cos(a) * size * 0.6
    return poly([(x, y), (bx + px, by + py), (bx - px, by - py)], c, 1, c, closed=True)


def arrow(x1, y1, x2, y2, c=DIR, w=1.5):
    ang = math.degrees(math.atan2(y2 - y1, x2 - x1))
    a = math.radians(ang)
    return [line(x1, y1, x2 - 1.8 * math.cos(a), y2 - 1.8 * math.sin(a), c, w), head(x2, y2, ang, c)]


def arc_path(cx, cy, r, a1, a2):
    """An arc from angle a1 to a2 (degrees, counter-clockwise on screen means negative y)."""
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy - r * math.sin(math.radians(a1))
    x2, y2 = cx + r * math.cos(math.radians(a2)), cy - r * math.sin(math.radians(a2))
    large = 1 if abs(a2 - a1) > 180 else 0
    sweep = 0 if a2 > a1 else 1
    return "M%s %s A%s %s 0 %d %d %s %s" % (f(x1), f(y1), f(r), f(r), large, sweep, f(x2), f(y2)), (x2, y2)


def transpose(pts):
    return [(y, x) for x, y in pts]


ICONS = {}

# ---- Standard actions (fallbacks for a desktop without an icon theme) ----------

PAGE = [(5, 2.5), (14.5, 2.5), (19, 7), (19, 21.5), (5, 21.5)]
ICONS["document-new"] = svg(
    poly(PAGE, PART, 1.5, PAPER, closed=True), poly([(14.5, 2.5), (14.5, 7), (19, 7)], PART, 1.5),
    line(12, 11, 12, 18, DIR, 2), line(8.5, 14.5, 15.5, 14.5, DIR, 2))
ICONS["document-open"] = svg(
    path("M2.5 19.5 V5.5 H8.5 L10.5 7.5 H18.5 V10", PART, 1.5, FILL),
    path("M2.5 19.5 L6 10.5 H21.5 L18 19.5 Z", PART, 1.5, "#ffe082"))
ICONS["document-save"] = svg(
    path("M3.5 3.5 H17 L20.5 7 V20.5 H3.5 Z", PART, 1.5, FILL),
    rect(7, 3.5, 9, 6, PART, 1.5, PAPER), line(13.5, 5, 13.5, 8, PART, 1.5),
    rect(6.5, 13, 11, 7.5, PART, 1.5, PAPER), line(8.5, 15.5, 15.5, 15.5, TOOL, 1),
    line(8.5, 18, 15.5, 18, TOOL, 1))
ICONS["edit-undo"] = svg(
    path("M8 9.5 H15 A5 5 0 0 1 15 19.5 H9", TOOL, 2), head(4, 9.5, 180, TOOL, 4.2))
ICONS["document-page-setup"] = svg(
    poly(PAGE, PART, 1.5, PAPER, closed=True), poly([(14.5, 2.5), (14.5, 7), (19, 7)], PART, 1.5),
    rect(8, 9.5, 8, 9, TOOL, 1, dash="1.5 1.2"),
    *arrow(12, 6, 12, 9.2, DIR, 1), *arrow(12, 21.5, 12, 18.8, DIR, 1))
ICONS["document-print"] = svg(
    rect(6.5, 2.5, 11, 6, PART, 1.5, PAPER),
    rect(2.5, 8.5, 19, 8.5, PART, 1.5, FILL, r=1.5), circle(18, 11.5, 0.8, TOOL, 1, TOOL),
    rect(6.5, 13.5, 11, 8, PART, 1.5, PAPER), line(8.5, 16.5, 15.5, 16.5, TOOL, 1),
    line(8.5, 19, 13.5, 19, TOOL, 1))
ICONS["edit-cut"] = svg(
    circle(6.5, 18, 3, PART, 1.5), circle(17.5, 18, 3, PART, 1.5),
    line(8.3, 15.6, 17, 2.5, TOOL, 1.8), line(15.7, 15.6, 7, 2.5, TOOL, 1.8))
ICONS["edit-copy"] = svg(
    rect(3.5, 3.5, 11, 13, PART, 1.5, PAPER), rect(9.5, 7.5, 11, 13, PART, 1.5, PAPER),
    line(12, 11.5, 18, 11.5, TOOL, 1), line(12, 14, 18, 14, TOOL, 1), line(12, 16.5, 16, 16.5, TOOL, 1))
ICONS["edit-paste"] = svg(
    rect(4, 4.5, 16, 17, PART, 1.5, "#d7ccc8", r=1.5), rect(8.5, 2.5, 7, 4, PART, 1.5, FILL, r=1),
    rect(7, 9, 10, 10, PART, 1, PAPER), line(9, 12, 15, 12, TOOL, 1), line(9, 14.5, 15, 14.5, TOOL, 1),
    line(9, 17, 13, 17, TOOL, 1))
ICONS["edit-find"] = svg(
    circle(10, 10, 6, PART, 2, "#e3f2fd"), line(14.5, 14.5, 20.5, 20.5, PART, 3))
ICONS["edit-find-replace"] = svg(
    circle(8.5, 8.5, 5, PART, 2, "#e3f2fd"), line(12.2, 12.2, 15, 15, PART, 2.5),
    *arrow(14, 19.5, 21, 19.5, DIR, 1.5), *arrow(21, 15.5, 14.5, 15.5, TOOL, 1.5))
ICONS["accessories-calculator"] = svg(
    rect(5, 2.5, 14, 19, PART, 1.5, FILL, r=1.5), rect(7.5, 5, 9, 4, PART, 1, PAPER),
    *[circle(8.7 + 3.3 * i, 12.5 + 3.3 * j, 0.9, TOOL, 1, TOOL) for j in range(3) for i in range(3)])

# ---- The system's own buttons --------------------------------------------------

ICONS["color-code"] = svg(
    rect(2.5, 3.5, 19, 17, PART, 1.5, PAPER, r=1),
    line(5.5, 8, 9, 8, TOOL, 2), line(11, 8, 18, 8, DIR, 2),
    line(5.5, 12, 8, 12, TOOL, 2), line(10, 12, 15, 12, "#43a047", 2),
    line(5.5, 16, 9, 16, TOOL, 2), line(11, 16, 14, 16, PART, 2))
ICONS["erase-empty-lines"] = svg(
    line(3, 4, 15, 4, PART, 1.5), line(3, 7.5, 12, 7.5, PART, 1.5),
    line(3, 16.5, 14, 16.5, PART, 1.5), line(3, 20, 11, 20, PART, 1.5),
    line(3, 12, 13, 12, DIR, 1, "1.5 1.5"), *arrow(19.5, 17, 19.5, 12.8, DIR), *arrow(19.5, 7, 19.5, 11.2, DIR))
ICONS["dxf"] = svg(
    rect(2.5, 2.5, 19, 19, PART, 1, PAPER),
    path("M5 18 V8 H12 A6 6 0 0 1 18 14 V18 Z", PART, 1.5), circle(12, 13.5, 2, TOOL, 1.5),
    *[rect(x - 1, y - 1, 2, 2, TOOL, 1, PAPER) for x, y in [(5, 18), (5, 8), (12, 8), (18, 18)]])
ICONS["send-to-dxf"] = svg(
    line(2.5, 5, 9, 5, PART, 1.5), line(2.5, 8.5, 7.5, 8.5, PART, 1.5), line(2.5, 12, 9, 12, PART, 1.5),
    *arrow(6, 16, 13, 16, DIR), path("M14 21 V11 H18.5 A3 3 0 0 1 21.5 14 V21 Z", TOOL, 1.5))
ICONS["trace"] = svg(
    line(3, 21, 3, 3, PART, 1.2), line(3, 21, 21, 21, PART, 1.2),
    poly([(3, 17), (8, 17), (8, 9)], TOOL, 1.5, dash="1.5 1.5"),
    path("M8 9 H13 A4 4 0 0 1 17 13 V17", TOOL, 2), circle(17, 17, 2.2, DIR, 1.5, "#ffe0b2"))
ICONS["speed-feed"] = svg(
    path(arc_path(12, 15, 9, 200, -20)[0], PART, 2), line(12, 15, 17.5, 8.5, DIR, 2),
    circle(12, 15, 1.6, PART, 1, PART), line(4.8, 12, 6.3, 12.7, PART, 1.2),
    line(12, 6, 12, 7.7, PART, 1.2), line(19.2, 12, 17.7, 12.7, PART, 1.2),
    line(6, 20.5, 18, 20.5, TOOL, 1.5))
# Transfer to and from the machine control: a control with its screen, and the
# direction of the program.
CONTROL = [rect(2.5, 3.5, 12, 15, PART, 1.5, FILL, r=1), rect(4.5, 5.5, 8, 5, PART, 1, PAPER),
           line(5.5, 7, 10, 7, TOOL, 1), line(5.5, 9, 8.5, 9, TOOL, 1),
           *[circle(5.5 + 2.5 * i, 14.5, 0.8, PART, 1, PART) for i in range(4)]]
ICONS["transfer-down"] = svg(*CONTROL, *arrow(19, 4, 19, 19.5), line(15.5, 21.5, 22, 21.5, PART, 1.5))
ICONS["transfer-up"] = svg(*CONTROL, *arrow(19, 20.5, 19, 5), line(15.5, 21.5, 22, 21.5, PART, 1.5))

# ---- Cycles --------------------------------------------------------------------

ICONS["bolt-circle"] = svg(
    circle(12, 12, 7.5, PART, 1, dash="2 1.5"), line(10, 12, 14, 12, PART, 1), line(12, 10, 12, 14, PART, 1),
    *[hole(12 + 7.5 * math.cos(math.radians(90 + 60 * i)), 12 - 7.5 * math.sin(math.radians(90 + 60 * i)))
      for i in range(6)])
ICONS["bolt-arc"] = svg(
    path(arc_path(12, 16, 8.5, 165, 15)[0], PART, 1, dash="2 1.5"),
    line(10, 16, 14, 16, PART, 1), line(12, 14, 12, 18, PART, 1),
    *[hole(12 + 8.5 * math.cos(math.radians(165 - 50 * i)), 16 - 8.5 * math.sin(math.radians(165 - 50 * i)))
      for i in range(4)])


def grid(along_x):
    xs, ys = [5, 12, 19], [6, 12.5, 19]
    pts = []
    for j, y in enumerate(ys):
        row = [(x, y) for x in xs]
        pts += row if j % 2 == 0 else row[::-1]
    if not along_x:
        pts = transpose(pts)
    items = [poly(pts, DIR, 1, dash="1.2 1.2")]
    items += [hole(x, y, 1.9) for x in xs for y in ys]
    return svg(*items)


ICONS["grid-xy"] = grid(True)
ICONS["grid-yx"] = grid(False)
ICONS["holes-rectangle"] = svg(
    rect(4, 5, 16, 14, PART, 1, dash="2 1.5"),
    *[hole(x, y) for x, y in [(4, 5), (12, 5), (20, 5), (20, 12), (20, 19), (12, 19), (4, 19), (4, 12)]])
ICONS["holes-line"] = svg(
    line(3, 20, 21, 20, PART, 1), line(3.5, 19.5, 20.5, 5, PART, 1, "2 1.5"),
    path(arc_path(3.5, 19.5, 7, 0, 40)[0], DIR, 1),
    *[hole(3.5 + 17 * t, 19.5 - 14.5 * t) for t in (0, 1 / 3, 2 / 3, 1)])
ICONS["mill-od-circle"] = svg(
    circle(12, 12, 6, PART, 1.5, FILL), circle(12, 12, 9, TOOL, 1.5, dash="2.5 1.5"),
    circle(21, 12, 2, TOOL, 1, "#bbdefb"), head(12, 3, 180, DIR))
ICONS["mill-id-circle"] = svg(
    rect(2, 2, 20, 20, PART, 1, FILL), circle(12, 12, 8.5, PART, 1.5, PAPER),
    circle(12, 12, 5.5, TOOL, 1.5, dash="2.5 1.5"), circle(17.5, 12, 2, TOOL, 1, "#bbdefb"),
    head(12, 6.5, 180, DIR))
ICONS["slot-full"] = svg(
    rect(2.5, 7.5, 19, 9, PART, 1.5, FILL, r=4.5), line(7, 12, 17, 12, TOOL, 2),
    circle(7, 12, 1.2, TOOL, 1, TOOL), head(19.2, 12, 0, DIR))
ICONS["slot-contour"] = svg(
    rect(2.5, 6.5, 19, 11, PART, 1.5, FILL, r=5.5), rect(5.5, 9.5, 13, 5, TOOL, 1.5, r=2.5),
    head(13.5, 9.5, 180, DIR))


def face(along_x):
    pts = []
    for j, y in enumerate([7, 12, 17]):
        row = [(1.5, y), (22.5, y)]
        pts += row if j % 2 == 0 else row[::-1]
    if not along_x:
        pts = transpose(pts)
    ax, ay = (pts[-1][0], pts[-1][1])
    arrow_item = head(ax, ay, 0 if along_x else 90) if along_x else head(ax, ay, 90)
    return svg(rect(4, 4, 16, 16, PART, 1.5, FILL), poly(pts, TOOL, 1.5), arrow_item)


ICONS["face-x"] = face(True)
ICONS["face-y"] = face(False)


def zigzag(along_x):
    pts = []
    ys = [7, 10.3, 13.6, 17]
    for j, y in enumerate(ys):
        row = [(7, y), (17, y)]
        pts += row if j % 2 == 0 else row[::-1]
    if not along_x:
        pts = transpose(pts)
    return svg(rect(3, 3, 18, 18, PART, 1.5, FILL, r=2), rect(5, 5, 14, 14, PART, 1, PAPER, r=1),
               poly(pts, TOOL, 1.5), head(*pts[-1], 180 if along_x else 270))


ICONS["zigzag-x"] = zigzag(True)
ICONS["zigzag-y"] = zigzag(False)


def spiral(along_x):
    # A rectangular spiral out from the centre, longer along its direction.
    pts = [(0.0, 0.0)]
    h, v, grow = 4.0, 2.2, 2.2
    for i in range(8):
        dx, dy = [(1, 0), (0, 1), (-1, 0), (0, -1)][i % 4]
        n = h + (i // 2) * 2 * grow if dx else v + (i // 2) * 2 * grow
        pts.append((pts[-1][0] + dx * n, pts[-1][1] + dy * n))
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    ox, oy = 12 - (min(xs) + max(xs)) / 2, 12 - (min(ys) + max(ys)) / 2
    pts = [(x + ox, y + oy) for x, y in pts]
    if not along_x:
        pts = transpose(pts)
    w, h = (22, 18) if along_x else (18, 22)
    return svg(rect(12 - w / 2, 12 - h / 2, w, h, PART, 1.2, FILL, r=1.5), poly(pts, TOOL, 1.5),
               head(*pts[-1], 270 if along_x else 180, DIR, 2.4))


ICONS["spiral-x"] = spiral(True)
ICONS["spiral-y"] = spiral(False)


def round_inside(along_x):
    items = [rect(2, 2, 20, 20, PART, 1.5, FILL, r=1), rect(4, 4, 16, 16, PART, 1, PAPER),
             rect(9, 9, 6, 6, PART, 1, "#cfd8dc"), rect(7.5, 7.5, 9, 9, TOOL, 1.3), rect(5.8, 5.8, 12.4, 12.4, TOOL, 1.3)]
    items += arrow(7.5, 12, 7.5, 8.5) if not along_x else arrow(12, 7.5, 8.5, 7.5)
    return svg(*items)


ICONS["round-inside-x"] = round_inside(True)
ICONS["round-inside-y"] = round_inside(False)
ICONS["round-outside"] = svg(
    rect(8, 8, 8, 8, PART, 1.5, FILL), rect(5.5, 5.5, 13, 13, TOOL, 1.3), rect(3, 3, 18, 18, TOOL, 1.3),
    head(12, 3, 0, DIR))
ICONS["reverse-order"] = svg(
    line(3, 5, 12, 5, PART, 1.5), line(3, 9.7, 10, 9.7, PART, 1.5), line(3, 14.3, 12, 14.3, PART, 1.5),
    line(3, 19, 9, 19, PART, 1.5), *arrow(16.5, 19, 16.5, 4), *arrow(20.5, 5, 20.5, 20, TOOL))

SHAPE = [(3, 19), (3, 6), (6, 4), (9, 6), (9, 11), (6, 11), (6, 19)]


def mirror(vertical_axis):
    if vertical_axis:
        pts = SHAPE
        other = [(24 - x, y) for x, y in pts]
        axis = line(12, 2, 12, 22, DIR, 1.2, "2 1.5")
    else:
        pts = transpose(SHAPE)
        other = [(x, 24 - y) for x, y in pts]
        axis = line(2, 12, 22, 12, DIR, 1.2, "2 1.5")
    return svg(axis, poly(pts, PART, 1.5, FILL, closed=True), poly(other, TOOL, 1.5, closed=True))


ICONS["mirror-x"] = mirror(True)
ICONS["mirror-y"] = mirror(False)
def rotated(pts, cx, cy, deg):
    a = math.radians(deg)
    return [(cx + (x - cx) * math.cos(a) + (y - cy) * math.sin(a), cy - (x - cx) * math.sin(a) + (y - cy) * math.cos(a))
            for x, y in pts]


BAR = [(4, 19), (19, 19), (19, 15), (4, 15)]
ICONS["rotate"] = svg(
    poly(BAR, PART, 1.5, FILL, closed=True), poly(rotated(BAR, 4, 19, 55), TOOL, 1.5, closed=True),
    circle(4, 19, 1.1, DIR, 1, DIR), path(arc_path(4, 19, 17.5, 8, 38)[0], DIR, 1.3),
    head(*arc_path(4, 19, 17.5, 8, 44)[1], 225, DIR, 2.6))
ICONS["move"] = svg(
    rect(3, 12, 8, 8, PART, 1.5, FILL), rect(13, 4, 8, 8, TOOL, 1.5, dash="2 1.5"), *arrow(8, 15, 15.5, 8.5))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, text in sorted(ICONS.items()):
        with open(os.path.join(OUT, name + ".svg"), "w") as fh:
            fh.write(text)
    print("%d pictures in %s" % (len(ICONS), os.path.normpath(OUT)))


if __name__ == "__main__":
    main()
