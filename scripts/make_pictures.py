#!/usr/bin/env python3
"""Writes the bundled pictures as Windows metafiles (.wmf with the placeable header).

    scripts/make_pictures.py [output folder]     (default: resources/pictures)

The cycle pictures show each cycle's shape and the letters of its fields; the G-code
help pictures ("G<n>help.WMF") belong to the entries of GCodes.Ini, n being the
entry's 0-based position (see HELP_CODES). The build does not run this script: the
pictures are kept in the repository, rerun it after a change here.
"""

import math
import os
import struct
import sys

SIZE = 1000  # logical units of every picture, square, y pointing down

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
RED = (200, 0, 0)
BLUE = (0, 70, 200)
GREEN = (0, 130, 60)
GREY = (150, 150, 150)
LIGHT = (225, 225, 225)
STOCK = (240, 232, 205)

PS_SOLID, PS_DASH, PS_DOT, PS_NULL = 0, 1, 2, 5
BS_SOLID, BS_NULL, BS_HATCHED = 0, 1, 2
TA_LEFT, TA_CENTER, TA_BASELINE = 0, 6, 24


def colorref(c):
    return c[0] | (c[1] << 8) | (c[2] << 16)


class Wmf:
    """Collects records; coordinates are given with y pointing up (0..SIZE)."""

    def __init__(self):
        self.records = []
        self.slots = []  # object table: True where a slot is taken
        self.max_objects = 0
        self.pens = {}
        self.brushes = {}
        self.fonts = {}
        self.cur_pen = self.cur_brush = self.cur_font = None
        self.rec(0x020B, 0, 0)  # SetWindowOrg(0, 0)
        self.rec(0x020C, SIZE, SIZE)  # SetWindowExt
        self.rec(0x0102, 1)  # SetBkMode TRANSPARENT
        self.rec(0x012E, TA_BASELINE | TA_LEFT)
        self.rec(0x0106, 1)  # SetPolyFillMode ALTERNATE
        self.rec(0x0209, *self.color_words(BLACK))  # SetTextColor

    # -- raw records
    @staticmethod
    def color_words(c):
        v = colorref(c)
        return v & 0xFFFF, v >> 16

    def rec(self, function, *words):
        self.records.append(struct.pack("<IH", 3 + len(words), function)
                            + b"".join(struct.pack("<H", w & 0xFFFF) for w in words))

    def rec_bytes(self, function, payload):
        if len(payload) % 2:
            payload += b"\0"
        self.records.append(struct.pack("<IH", 3 + len(payload) // 2, function) + payload)

    @staticmethod
    def y(v):
        return SIZE - int(round(v))

    @staticmethod
    def x(v):
        return int(round(v))

    # -- objects
    def _new_slot(self):
        for i, taken in enumerate(self.slots):
            if not taken:
                self.slots[i] = True
                return i
        self.slots.append(True)
        self.max_objects = max(self.max_objects, len(self.slots))
        return len(self.slots) - 1

    def _delete(self, index):
        self.rec(0x01F0, index)
        self.slots[index] = False

    def pen(self, color=BLACK, width=4, style=PS_SOLID):
        key = (color, width, style)
        if self.cur_pen == key:
            return
        if self.cur_pen is not None:
            # keep at most one pen: select the new one, then delete the old
            old = self.pens.pop(self.cur_pen)
        else:
            old = None
        self.rec(0x02FA, style, width, 0, *self.color_words(color))
        index = self._new_slot()
        self.rec(0x012D, index)
        self.pens[key] = index
        self.cur_pen = key
        if old is not None:
            self._delete(old)

    def brush(self, color=None, hatch=None):
        key = (color, hatch)
        if self.cur_brush == key:
            return
        old = self.brushes.pop(self.cur_brush) if self.cur_brush is not None else None
        if color is None:
            self.rec(0x02FC, BS_NULL, 0, 0, 0)
        elif hatch is not None:
            self.rec(0x02FC, BS_HATCHED, *self.color_words(color), hatch)
        else:
            self.rec(0x02FC, BS_SOLID, *self.color_words(color), 0)
        index = self._new_slot()
        self.rec(0x012D, index)
        self.brushes[key] = index
        self.cur_brush = key
        if old is not None:
            self._delete(old)

    def font(self, height=44, bold=False, italic=False, face="Arial", angle=0):
        key = (height, bold, italic, face, angle)
        if self.cur_font == key:
            return
        old = self.fonts.pop(self.cur_font) if self.cur_font is not None else None
        name = face.encode("latin-1")[:31].ljust(32, b"\0")
        payload = struct.pack("<hhhhhBBBBBBBB", -height, 0, angle, angle, 700 if bold else 400,
                              1 if italic else 0, 0, 0, 0, 0, 0, 0, 0) + name
        self.rec_bytes(0x02FB, payload)
        index = self._new_slot()
        self.rec(0x012D, index)
        self.fonts[key] = index
        self.cur_font = key
        if old is not None:
            self._delete(old)

    def text_color(self, color):
        self.rec(0x0209, *self.color_words(color))

    # -- drawing (y up)
    def line(self, x1, y1, x2, y2):
        self.rec(0x0214, self.y(y1), self.x(x1))
        self.rec(0x0213, self.y(y2), self.x(x2))

    def polyline(self, pts):
        words = [len(pts)]
        for px, py in pts:
            words += [self.x(px), self.y(py)]
        self.rec(0x0325, *words)

    def polygon(self, pts):
        words = [len(pts)]
        for px, py in pts:
            words += [self.x(px), self.y(py)]
        self.rec(0x0324, *words)

    def rect(self, x1, y1, x2, y2):
        left, right = sorted((self.x(x1), self.x(x2)))
        top, bottom = sorted((self.y(y1), self.y(y2)))
        self.rec(0x041B, bottom, right, top, left)

    def round_rect(self, x1, y1, x2, y2, r):
        left, right = sorted((self.x(x1), self.x(x2)))
        top, bottom = sorted((self.y(y1), self.y(y2)))
        self.rec(0x061C, self.x(2 * r), self.x(2 * r), bottom, right, top, left)

    def ellipse(self, cx, cy, r):
        self.rec(0x0418, self.y(cy - r), self.x(cx + r), self.y(cy + r), self.x(cx - r))

    def arc(self, cx, cy, r, a1, a2):
        """Counter-clockwise arc from angle a1 to a2 (degrees, y up)."""
        sx, sy = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
        ex, ey = cx + r * math.cos(math.radians(a2)), cy + r * math.sin(math.radians(a2))
        self.rec(0x0817, self.y(ey), self.x(ex), self.y(sy), self.x(sx),
                 self.y(cy - r), self.x(cx + r), self.y(cy + r), self.x(cx - r))

    def pie(self, cx, cy, r, a1, a2):
        sx, sy = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
        ex, ey = cx + r * math.cos(math.radians(a2)), cy + r * math.sin(math.radians(a2))
        self.rec(0x081A, self.y(ey), self.x(ex), self.y(sy), self.x(sx),
                 self.y(cy - r), self.x(cx + r), self.y(cy + r), self.x(cx - r))

    def text(self, x, y, s, align=TA_LEFT):
        """Baseline text; align TA_LEFT or TA_CENTER."""
        self.rec(0x012E, TA_BASELINE | align)
        data = s.encode("latin-1")
        payload = struct.pack("<h", len(data)) + data
        if len(data) % 2:
            payload += b"\0"
        payload += struct.pack("<hh", self.y(y), self.x(x))
        self.rec_bytes(0x0521, payload)

    def ext_text(self, x, y, s, align=TA_LEFT):
        self.rec(0x012E, TA_BASELINE | align)
        data = s.encode("latin-1")
        payload = struct.pack("<hhhH", self.y(y), self.x(x), len(data), 0) + data
        self.rec_bytes(0x0A32, payload)

    # -- file
    def bytes(self):
        body = b"".join(self.records) + struct.pack("<IH", 3, 0)
        max_record = max(len(r) for r in self.records) // 2
        header = struct.pack("<HHHIHIH", 2, 9, 0x0300, (18 + len(body)) // 2,
                             max(1, self.max_objects), max(max_record, 3), 0)
        inch = 400  # the picture's natural size: 2.5 inches
        words = struct.unpack("<10H", struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, SIZE, SIZE, inch, 0))
        checksum = 0
        for w in words:
            checksum ^= w
        placeable = struct.pack("<IHhhhhHIH", 0x9AC6CDD7, 0, 0, 0, SIZE, SIZE, inch, 0, checksum)
        return placeable + header + body


# ---------------------------------------------------------------------------
# Drawing vocabulary shared by the pictures

def frame(w, title):
    w.pen(GREY, 4)
    w.brush(WHITE)
    w.rect(8, 8, SIZE - 8, SIZE - 8)
    w.font(56, bold=True)
    w.text_color(BLACK)
    w.ext_text(SIZE / 2, SIZE - 80, title, TA_CENTER)


def letter(w, x, y, s, color=RED, size=52):
    w.font(size, bold=True)
    w.text_color(color)
    w.text(x, y, s, TA_CENTER)
    w.text_color(BLACK)


def note(w, x, y, s, size=34, align=TA_LEFT):
    w.font(size)
    w.text_color(BLACK)
    w.text(x, y, s, align)


def arrow_head(w, x, y, angle, size=22):
    a = math.radians(angle)
    p1 = (x - size * math.cos(a - 0.4), y - size * math.sin(a - 0.4))
    p2 = (x - size * math.cos(a + 0.4), y - size * math.sin(a + 0.4))
    w.polygon([(x, y), p1, p2])


def arrow(w, x1, y1, x2, y2, color=BLUE, width=5, style=PS_SOLID):
    w.pen(color, width, style)
    w.line(x1, y1, x2, y2)
    w.pen(color, 2)
    w.brush(color)
    arrow_head(w, x2, y2, math.degrees(math.atan2(y2 - y1, x2 - x1)))


def path(w, pts, color=BLUE, width=5, style=PS_SOLID, head=True):
    w.pen(color, width, style)
    w.polyline(pts)
    if head and len(pts) >= 2:
        (x1, y1), (x2, y2) = pts[-2], pts[-1]
        w.pen(color, 2)
        w.brush(color)
        arrow_head(w, x2, y2, math.degrees(math.atan2(y2 - y1, x2 - x1)))


def dim(w, x1, y1, x2, y2, label, offset=0, color=RED):
    """A dimension between two points, drawn offset to the left of the direction."""
    dx, dy = x2 - x1, y2 - y1
    length = math.hypot(dx, dy) or 1
    nx, ny = -dy / length * offset, dx / length * offset
    ax1, ay1, ax2, ay2 = x1 + nx, y1 + ny, x2 + nx, y2 + ny
    w.pen(color, 2, PS_DOT)
    if offset:
        w.line(x1, y1, ax1 + nx * 0.15, ay1 + ny * 0.15)
        w.line(x2, y2, ax2 + nx * 0.15, ay2 + ny * 0.15)
    w.pen(color, 3)
    w.line(ax1, ay1, ax2, ay2)
    w.pen(color, 2)
    w.brush(color)
    ang = math.degrees(math.atan2(dy, dx))
    arrow_head(w, ax2, ay2, ang, 18)
    arrow_head(w, ax1, ay1, ang + 180, 18)
    mx, my = (ax1 + ax2) / 2, (ay1 + ay2) / 2
    side = 1 if offset >= 0 else -1
    ox, oy = -dy / length * 38 * side, dx / length * 38 * side
    letter(w, mx + ox, my + oy - 16, label, color)


def hole(w, x, y, r=18):
    w.pen(BLACK, 4)
    w.brush(WHITE)
    w.ellipse(x, y, r)
    w.pen(BLACK, 2)
    w.line(x - r - 8, y, x + r + 8, y)
    w.line(x, y - r - 8, x, y + r + 8)


def start_mark(w, x, y, label="S"):
    w.pen(GREEN, 4)
    w.brush(GREEN)
    w.ellipse(x, y, 12)
    w.font(40, bold=True)
    w.text_color(GREEN)
    w.text(x - 16, y + 22, label, 6)
    w.text_color(BLACK)


def tool(w, x, y, r, label="D"):
    w.pen(GREY, 3)
    w.brush(LIGHT)
    w.ellipse(x, y, r)
    w.pen(RED, 3)
    w.line(x, y, x + r, y)
    letter(w, x + r / 2, y + 10, label, size=40)


def stock(w, x1, y1, x2, y2):
    w.pen(BLACK, 5)
    w.brush(STOCK)
    w.rect(x1, y1, x2, y2)


def axes(w, x=60, y=60):
    arrow(w, x, y, x + 90, y, BLACK, 3)
    arrow(w, x, y, x, y + 90, BLACK, 3)
    note(w, x + 96, y - 12, "X", 30)
    note(w, x - 10, y + 100, "Y", 30)


def corner_mark(w, x, y):
    w.pen(RED, 4)
    w.line(x - 22, y - 22, x + 22, y + 22)
    w.line(x - 22, y + 22, x + 22, y - 22)


def feed_legend(w, x, y, items):
    for k, (color, style, text) in enumerate(items):
        w.pen(color, 5, style)
        w.line(x, y - 40 * k + 10, x + 60, y - 40 * k + 10)
        note(w, x + 72, y - 40 * k, text, 30)


# ---------------------------------------------------------------------------
# Cycle pictures

def line_at_angle():
    w = Wmf()
    frame(w, "Holes on a line")
    axes(w)
    a = math.radians(30)
    x0, y0, step = 180, 250, 200
    pts = [(x0 + k * step * math.cos(a), y0 + k * step * math.sin(a)) for k in range(4)]
    w.pen(GREY, 3, PS_DASH)
    w.line(pts[0][0], pts[0][1], pts[-1][0] + 80 * math.cos(a), pts[-1][1] + 80 * math.sin(a))
    w.line(x0, y0, x0 + 300, y0)
    for px, py in pts:
        hole(w, px, py)
    start_mark(w, x0, y0)
    dim(w, pts[1][0], pts[1][1], pts[2][0], pts[2][1], "I", 70)
    w.pen(RED, 3)
    w.arc(x0, y0, 150, 0, 30)
    letter(w, x0 + 175, y0 + 28, "A")
    note(w, 520, 210, "K = number of holes", 34)
    note(w, 520, 170, "S = first hole (start)", 30)
    return w


def grid(title, border_only):
    w = Wmf()
    frame(w, title)
    axes(w)
    x0, y0, dx, dy = 220, 260, 180, 170
    cols, rows = 4, 3
    for r in range(rows):
        for c in range(cols):
            if border_only and 0 < r < rows - 1 and 0 < c < cols - 1:
                continue
            hole(w, x0 + c * dx, y0 + r * dy)
    if border_only:
        ring = ([(x0 + c * dx, y0) for c in range(cols)] + [(x0 + (cols - 1) * dx, y0 + r * dy) for r in range(1, rows)]
                + [(x0 + c * dx, y0 + (rows - 1) * dy) for c in range(cols - 2, -1, -1)]
                + [(x0, y0 + r * dy) for r in range(rows - 2, 0, -1)])
        path(w, ring, BLUE, 3, PS_DASH)
    else:
        walk = []
        for r in range(rows):
            cs = range(cols) if r % 2 == 0 else range(cols - 1, -1, -1)
            walk += [(x0 + c * dx, y0 + r * dy) for c in cs]
        path(w, walk, BLUE, 3, PS_DASH)
    start_mark(w, x0, y0)
    dim(w, x0, y0, x0 + dx, y0, "I", -110)
    dim(w, x0 + (cols - 1) * dx, y0, x0 + (cols - 1) * dx, y0 + dy, "J", -90)
    note(w, 180, 730, "K = holes in X,  P = holes in Y", 34)
    return w


def circle_holes(title, arc_only):
    w = Wmf()
    frame(w, title)
    axes(w)
    cx, cy, r = 470, 440, 260
    w.pen(GREY, 3, PS_DASH)
    w.brush(None)
    w.ellipse(cx, cy, r)
    w.pen(BLACK, 2)
    w.line(cx - 30, cy, cx + 30, cy)
    w.line(cx, cy - 30, cx, cy + 30)
    letter(w, cx - 60, cy - 60, "U,V", size=40)
    first = 30
    step = 45 if arc_only else 60
    count = 4 if arc_only else 6
    for k in range(count):
        a = math.radians(first + k * step)
        hole(w, cx + r * math.cos(a), cy + r * math.sin(a))
    dim(w, cx, cy, cx + r * math.cos(math.radians(first)), cy + r * math.sin(math.radians(first)), "I", 0)
    w.pen(GREY, 2, PS_DOT)
    w.line(cx, cy, cx + r + 60, cy)
    w.pen(RED, 3)
    w.arc(cx, cy, 120, 0, first)
    a = math.radians(first / 2)
    letter(w, cx + 165 * math.cos(a), cy + 165 * math.sin(a) - 16, "J", size=44)
    if arc_only:
        w.arc(cx, cy, 190, first, first + step)
        a = math.radians(first + step / 2)
        letter(w, cx + 220 * math.cos(a), cy + 220 * math.sin(a), "L", size=44)
        note(w, 150, 110, "K holes, L degrees apart", 34)
    else:
        note(w, 150, 110, "K holes evenly spaced", 34)
    return w


def od_circle():
    w = Wmf()
    frame(w, "Circle milling outside")
    axes(w)
    cx, cy, r, d = 430, 450, 170, 45
    w.pen(BLACK, 5)
    w.brush(STOCK)
    w.ellipse(cx, cy, r)
    path(w, [(cx + (r + d) * math.cos(math.radians(a)), cy + (r + d) * math.sin(math.radians(a)))
             for a in range(0, -361, -10)], BLUE, 4, head=False)
    sx, sy = cx + 370, cy
    px = cx + r + d
    w.pen(BLUE, 4, PS_DASH)
    w.arc((sx + px) / 2, cy, (sx - px) / 2, 0, 180)
    w.arc((sx + px) / 2, cy, (sx - px) / 2, 180, 360)
    start_mark(w, sx, sy)
    w.pen(BLACK, 2)
    w.line(cx - 25, cy, cx + 25, cy)
    w.line(cx, cy - 25, cx, cy + 25)
    letter(w, cx - 45, cy - 55, "X,Y", size=40)
    dim(w, cx, cy, cx + r * math.cos(math.radians(125)), cy + r * math.sin(math.radians(125)), "R", 0)
    tool(w, px, cy, d)
    note(w, 130, 130, "G3 in, G2 around, G3 out", 32)
    return w


def id_circle():
    w = Wmf()
    frame(w, "Circle milling inside")
    axes(w)
    cx, cy, r, d = 480, 490, 260, 50
    w.pen(BLACK, 5)
    w.brush(STOCK)
    w.rect(cx - r - 90, cy - r - 60, cx + r + 90, cy + r + 60)
    w.brush(WHITE)
    w.ellipse(cx, cy, r)
    a = r - d
    w.pen(BLUE, 4)
    w.brush(None)
    w.ellipse(cx, cy, a)
    w.pen(BLUE, 4, PS_DASH)
    w.arc(cx - a / 2, cy, a / 2, 0, 180)
    w.arc(cx - a / 2, cy, a / 2, 180, 360)
    start_mark(w, cx, cy)
    dim(w, cx, cy, cx + r * math.cos(math.radians(40)), cy + r * math.sin(math.radians(40)), "R", 0)
    tool(w, cx - a, cy, d)
    note(w, 130, 110, "start and end in the centre", 32)
    return w


def slot():
    w = Wmf()
    frame(w, "Slot")
    axes(w)
    ang = math.radians(20)
    ux, uy = math.cos(ang), math.sin(ang)
    vx, vy = -uy, ux
    x0, y0, width, length = 250, 360, 200, 620
    r = width / 2
    c = length - width
    # the outline: the half circle around the first end, then the one around the far end
    outline = []
    for k in range(0, 181, 10):
        t = math.radians(90 + k)
        outline.append((x0 + r * (math.cos(t) * ux + math.sin(t) * vx), y0 + r * (math.cos(t) * uy + math.sin(t) * vy)))
    fx, fy = x0 + c * ux, y0 + c * uy
    for k in range(0, 181, 10):
        t = math.radians(-90 + k)
        outline.append((fx + r * (math.cos(t) * ux + math.sin(t) * vx), fy + r * (math.cos(t) * uy + math.sin(t) * vy)))
    w.pen(BLACK, 5)
    w.brush(WHITE)
    w.polygon(outline)
    arrow(w, x0, y0, fx, fy, BLUE, 4)
    start_mark(w, x0, y0)
    tool(w, fx, fy, 60)
    ex, ey = x0 - r * ux, y0 - r * uy
    gx, gy = fx + r * ux, fy + r * uy
    dim(w, ex, ey, gx, gy, "L", -170)
    dim(w, fx - r * vx, fy - r * vy, fx + r * vx, fy + r * vy, "W", -170)
    w.pen(GREY, 2, PS_DOT)
    w.line(x0, y0, x0 + 260, y0)
    w.pen(RED, 3)
    w.arc(x0, y0, 230, 0, 20)
    letter(w, x0 + 270, y0 + 30, "A", size=44)
    note(w, 120, 140, "E feed along the axis, F contour", 32)
    return w


def face_milling(along_x):
    w = Wmf()
    frame(w, "Face milling " + ("X" if along_x else "Y"))
    axes(w)
    x1, y1, x2, y2 = 200, 200, 780, 640
    stock(w, x1, y1, x2, y2)
    passes = 4
    if along_x:
        for k in range(passes):
            yy = y1 + k * (y2 - y1) / (passes - 1)
            arrow(w, x1, yy, x2, yy, BLUE, 5)
            if k < passes - 1:
                arrow(w, x2, yy, x1, yy + (y2 - y1) / (passes - 1), BLUE, 3, PS_DASH)
        dim(w, x1, y2, x2, y2, "I", 70)
        dim(w, x2, y1, x2, y2, "J", -80)
        dim(w, x1 - 20, y1, x1 - 20, y1 + (y2 - y1) / (passes - 1), "D%", 70)
        tool(w, x1, y1, 50, "P")
    else:
        for k in range(passes):
            xx = x1 + k * (x2 - x1) / (passes - 1)
            arrow(w, xx, y1, xx, y2, BLUE, 5)
            if k < passes - 1:
                arrow(w, xx, y2, xx + (x2 - x1) / (passes - 1), y1, BLUE, 3, PS_DASH)
        dim(w, x1, y2 + 20, x2, y2 + 20, "I", 60)
        dim(w, x2, y1, x2, y2, "J", -80)
        dim(w, x1, y1 - 20, x1 + (x2 - x1) / (passes - 1), y1 - 20, "D%", -60)
        tool(w, x1, y1, 50, "P")
    start_mark(w, x1, y1)
    if along_x:
        note(w, 120, 130, "F cutting feed, R rise between passes", 30)
    else:
        note(w, 200, 30, "F cutting feed, R rise between passes", 30)
    return w


def pocket_rect(w, x1, y1, x2, y2, allowance):
    w.pen(BLACK, 5)
    w.brush(STOCK)
    w.rect(x1 - 60, y1 - 60, x2 + 60, y2 + 60)
    w.brush(WHITE)
    w.rect(x1, y1, x2, y2)
    w.pen(GREY, 3, PS_DASH)
    w.brush(None)
    w.rect(x1 + allowance, y1 + allowance, x2 - allowance, y2 - allowance)
    corner_mark(w, x1, y1)
    letter(w, x1 - 20, y1 - 100, "X,Y", size=38)


def zigzag(along_x):
    w = Wmf()
    frame(w, "Zig-zag pocket " + ("X" if along_x else "Y"))
    x1, y1, x2, y2 = 200, 230, 800, 700
    k, d = 25, 45
    pocket_rect(w, x1, y1, x2, y2, k)
    off = k + d
    pts = []
    if along_x:
        n = 5
        for i in range(n):
            yy = y1 + off + i * (y2 - y1 - 2 * off) / (n - 1)
            row = [(x1 + off, yy), (x2 - off, yy)]
            pts += row if i % 2 == 0 else row[::-1]
    else:
        n = 6
        for i in range(n):
            xx = x1 + off + i * (x2 - x1 - 2 * off) / (n - 1)
            col = [(xx, y1 + off), (xx, y2 - off)]
            pts += col if i % 2 == 0 else col[::-1]
    path(w, pts, BLUE, 4)
    tool(w, x1 + off, y1 + off, d)
    dim(w, x1, y2, x2, y2, "I", 100)
    dim(w, x2, y1, x2, y2, "J", -40)
    letter(w, x2 - 12, y2 - 10 - k, "K", size=36)
    note(w, 60, 40, "P% step, F cut feed, E feed to the corner", 28)
    return w


def spiral(along_x):
    w = Wmf()
    frame(w, "Spiral pocket " + ("X" if along_x else "Y"))
    x1, y1, x2, y2 = 170, 250, 830, 680
    if not along_x:
        x1, y1, x2, y2 = 280, 190, 720, 720
    k, d = 20, 40
    pocket_rect(w, x1, y1, x2, y2, k)
    cx, cy = (x1 + x2) / 2, (y1 + y2) / 2
    half = min(x2 - x1, y2 - y1) / 2
    lx = (x2 - x1) / 2 - half
    ly = (y2 - y1) / 2 - half
    w.pen(GREEN, 3, PS_DOT)
    w.line(cx - lx, cy - ly, cx + lx, cy + ly)
    pts = [(cx - lx, cy - ly)]
    laps = 4
    last = half - k - d
    for i in range(1, laps + 1):
        h = last * i / laps
        pts += [(cx - lx - h, cy - ly - h), (cx + lx + h, cy - ly - h), (cx + lx + h, cy + ly + h),
                (cx - lx - h, cy + ly + h), (cx - lx - h, cy - ly - h)]
    path(w, pts, BLUE, 4)
    tool(w, cx - lx - last, cy - ly - last, d)
    dim(w, x1, y2, x2, y2, "I", 100)
    dim(w, x2, y1, x2, y2, "J", -40)
    letter(w, x2 - 12, y2 - 10 - k, "K", size=36)
    note(w, 60, 40, "P% step, F lap feed, E entry feed", 28)
    return w


def round_inside(along_x):
    w = Wmf()
    frame(w, "Round milling inside " + ("X" if along_x else "Y"))
    x1, y1, x2, y2 = 180, 230, 820, 700
    k, d = 20, 40
    pocket_rect(w, x1, y1, x2, y2, k)
    q = 130
    w.pen(LIGHT, 2)
    w.brush(LIGHT)
    w.rect(x1 + k + d + q, y1 + k + d + q, x2 - k - d - q, y2 - k - d - q)
    laps = 3
    pts = []
    for i in range(laps + 1):
        o = k + d + q - q * i / laps
        pts += [(x1 + o, y1 + o), (x2 - o, y1 + o), (x2 - o, y2 - o), (x1 + o, y2 - o), (x1 + o, y1 + o)]
    path(w, pts, BLUE, 4)
    tool(w, x1 + k + d, y1 + k + d, d)
    dim(w, x2 - k - d - q, (y1 + y2) / 2, x2 - k - d, (y1 + y2) / 2, "Q", 0)
    dim(w, x1, y2, x2, y2, "I", 100)
    dim(w, x2, y1, x2, y2, "J", -40)
    letter(w, x2 - 12, y2 - 10 - k, "K", size=36)
    note(w, 60, 75, "P% step, F lap feed, E entry feed", 28)
    note(w, 60, 35, "entry at the corner nearer the start " + ("X" if along_x else "Y"), 28)
    return w


def round_outside():
    w = Wmf()
    frame(w, "Round milling outside")
    x1, y1, x2, y2 = 330, 330, 670, 600
    k, d, q = 20, 35, 140
    w.pen(BLACK, 5)
    w.brush(STOCK)
    w.rect(x1 - k - d - q - 30, y1 - k - d - q - 30, x2 + k + d + q + 30, y2 + k + d + q + 30)
    w.brush(WHITE)
    w.rect(x1, y1, x2, y2)
    w.pen(GREY, 3, PS_DASH)
    w.brush(None)
    w.rect(x1 - k, y1 - k, x2 + k, y2 + k)
    corner_mark(w, x1, y1)
    letter(w, x1 + 50, y1 + 20, "X,Y", size=38)
    laps = 3
    pts = []
    for i in range(laps + 1):
        o = k + d + q - q * i / laps
        pts += [(x1 - o, y1 - o), (x2 + o, y1 - o), (x2 + o, y2 + o), (x1 - o, y2 + o), (x1 - o, y1 - o)]
    path(w, pts, BLUE, 4)
    tool(w, x1 - k - d, y1 - k - d, d)
    dim(w, x2 + k + d, (y1 + y2) / 2, x2 + k + d + q, (y1 + y2) / 2, "Q", 0)
    dim(w, x1, y2, x2, y2, "I", -40)
    dim(w, x2, y1, x2, y2, "J", 40)
    letter(w, x2 + 12, y2 + 26, "K", size=34)
    note(w, 60, 40, "P% step, F lap feed, E entry feed", 28)
    return w


def rect_finish(inside):
    w = Wmf()
    frame(w, "Rectangle finish " + ("inside" if inside else "outside"))
    x1, y1, x2, y2 = 230, 280, 770, 700
    if not inside:
        x1, y1, x2, y2 = 300, 360, 700, 720
    b = 60
    w.pen(BLACK, 5)
    if inside:
        w.brush(STOCK)
        w.rect(x1 - 60, y1 - 60, x2 + 60, y2 + 60)
        w.brush(WHITE)
    else:
        w.brush(STOCK)
    w.round_rect(x1, y1, x2, y2, b)
    corner_mark(w, x1, y1)
    letter(w, x1 - 20, y1 - 100 if inside else y1 - 65, "X,Y", size=38)
    d = 35
    o = d if inside else -d
    w.pen(BLUE, 4)
    w.brush(None)
    w.round_rect(x1 + o, y1 + o, x2 - o, y2 - o, max(b - o, 1))
    mx = (x1 + x2) / 2
    r = 70
    yb = y1 + o
    cy = yb + r if inside else yb - r
    w.pen(BLUE, 4, PS_DASH)
    if inside:
        w.arc(mx, cy, r, 180, 270)
        w.arc(mx, cy, r, 270, 360)
    else:
        w.arc(mx, cy, r, 0, 90)
        w.arc(mx, cy, r, 90, 180)
    start_mark(w, mx, cy)
    tool(w, x2 - o, (y1 + y2) / 2, d)
    dim(w, x1, y2, x2, y2, "I", 100 if inside else 110)
    dim(w, x2, y1, x2, y2, "J", -40 if inside else -110)
    letter(w, x1 + b * 0.3 + (10 if inside else -10), y2 - b * 0.3 - 5, "B", size=40)
    letter(w, mx + r + 30, cy + 10, "R", size=40)
    note(w, 60, 130, "B radius, -B chamfer, 0 sharp; K allowance", 28)
    note(w, 60, 90, "E approach feed, F contour feed", 28)
    return w


CYCLE_PICTURES = {
    "LineAtAngle.WMF": line_at_angle,
    "GridXY.WMF": lambda: grid("Holes on a grid", False),
    "OnRec.WMF": lambda: grid("Holes on a rectangle", True),
    "BoltCircle.WMF": lambda: circle_holes("Bolt hole circle", False),
    "OnCircle.WMF": lambda: circle_holes("Holes on an arc", True),
    "ODCircle.WMF": od_circle,
    "IDCircle.WMF": id_circle,
    "Slot.WMF": slot,
    "FaceMillingX.WMF": lambda: face_milling(True),
    "FaceMillingY.WMF": lambda: face_milling(False),
    "ZigZagX.WMF": lambda: zigzag(True),
    "ZigZagY.WMF": lambda: zigzag(False),
    "SpiralX.WMF": lambda: spiral(True),
    "SpiralY.WMF": lambda: spiral(False),
    "RoundX.WMF": lambda: round_inside(True),
    "RoundY.WMF": lambda: round_inside(False),
    "RoundOut.WMF": round_outside,
    "RectInside.WMF": lambda: rect_finish(True),
    "RectOutside.WMF": lambda: rect_finish(False),
}


# ---------------------------------------------------------------------------
# G-code help pictures

def help_motion(code, title, kind):
    w = Wmf()
    frame(w, code)
    note(w, SIZE / 2, SIZE - 150, title, 40, TA_CENTER)
    axes(w)
    sx, sy, ex, ey = 220, 260, 760, 600
    if kind == "rapid":
        arrow(w, sx, sy, ex, ey, BLUE, 5, PS_DASH)
    elif kind == "line":
        arrow(w, sx, sy, ex, ey, BLUE, 6)
        note(w, 560, 330, "F feed", 36)
    else:
        cx, cy = 490, 300
        r = 260
        if kind == "cw":
            pts = [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a))) for a in range(170, 9, -5)]
        else:
            pts = [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a))) for a in range(10, 171, 5)]
        path(w, pts, BLUE, 6)
        sx, sy = pts[0]
        ex, ey = pts[-1]
        w.pen(BLACK, 2)
        w.line(cx - 20, cy, cx + 20, cy)
        w.line(cx, cy - 20, cx, cy + 20)
        dim(w, sx, sy, sx, cy, "J", 40)
        dim(w, sx, cy, cx, cy, "I", -40)
        dim(w, cx, cy, cx + r * math.cos(math.radians(60)), cy + r * math.sin(math.radians(60)), "R", 0)
    start_mark(w, sx, sy, "")
    w.pen(BLACK, 3)
    w.brush(BLACK)
    w.ellipse(ex, ey, 10)
    letter(w, ex + 10, ey + 30, "X,Y", size=40)
    return w


def help_drill(code, title, steps):
    """A side view of a drilling cycle: rapid to R, feed to Z, and the way out."""
    w = Wmf()
    frame(w, code)
    note(w, SIZE / 2, SIZE - 150, title, 38, TA_CENTER)
    top, rlevel, zlevel, x = 680, 560, 220, 500
    w.pen(BLACK, 5)
    w.brush(STOCK)
    w.rect(120, 140, 880, 500)
    w.pen(BLACK, 4)
    w.brush(WHITE)
    w.rect(x - 35, zlevel - 10, x + 35, 500)
    w.pen(GREY, 2, PS_DOT)
    w.line(120, rlevel, 880, rlevel)
    w.line(120, zlevel, 880, zlevel)
    letter(w, 850, rlevel + 15, "R", size=40)
    letter(w, 850, zlevel + 15, "Z", size=40)
    arrow(w, x - 150, top, x - 150, rlevel, BLUE, 4, PS_DASH)
    cur = x - 150
    for kind, label in steps:
        nxt = cur + 60
        if kind == "feed_down":
            arrow(w, nxt, rlevel, nxt, zlevel, BLUE, 5)
        elif kind == "peck":
            mid = (rlevel + zlevel) / 2
            arrow(w, nxt, rlevel, nxt, mid, BLUE, 5)
            arrow(w, nxt + 20, mid, nxt + 20, rlevel, BLUE, 3, PS_DASH)
            arrow(w, nxt + 40, rlevel, nxt + 40, zlevel, BLUE, 5)
            nxt += 40
        elif kind == "rapid_up":
            arrow(w, nxt, zlevel, nxt, rlevel, BLUE, 4, PS_DASH)
        elif kind == "feed_up":
            arrow(w, nxt, zlevel, nxt, rlevel, BLUE, 5)
        elif kind == "dwell":
            w.pen(RED, 4)
            w.brush(None)
            w.ellipse(nxt - 30, zlevel + 10, 22)
        if label:
            note(w, nxt + 15, (rlevel + zlevel) / 2 + 20, label, 28)
        cur = nxt
    return w


def help_text(code, title, lines):
    w = Wmf()
    frame(w, code)
    note(w, SIZE / 2, SIZE - 160, title, 40, TA_CENTER)
    for k, text in enumerate(lines):
        note(w, 100, 650 - 70 * k, text, 36)
    return w


# The entries of GCodes.Ini in their order: the picture of entry n is G<n>help.WMF.
HELP_CODES = [
    ("G00", lambda: help_motion("G00", "Rapid move", "rapid")),
    ("G01", lambda: help_motion("G01", "Straight move at feed", "line")),
    ("G02", lambda: help_motion("G02", "Arc clockwise", "cw")),
    ("G03", lambda: help_motion("G03", "Arc counter-clockwise", "ccw")),
    ("G04", lambda: help_text("G04", "Dwell", ["G04 P... : wait P seconds", "at the current position"])),
    ("G17", lambda: help_text("G17", "Plane XY", ["arcs in the X-Y plane", "tool along Z"])),
    ("G18", lambda: help_text("G18", "Plane XZ", ["arcs in the X-Z plane", "tool along Y"])),
    ("G19", lambda: help_text("G19", "Plane YZ", ["arcs in the Y-Z plane", "tool along X"])),
    ("G20", lambda: help_text("G20", "Inch units", ["coordinates in inches"])),
    ("G21", lambda: help_text("G21", "Metric units", ["coordinates in millimetres"])),
    ("G28", lambda: help_text("G28", "Return to home", ["through the given point", "to the machine home"])),
    ("G40", lambda: help_text("G40", "Cutter compensation off", ["the tool centre follows", "the programmed path"])),
    ("G41", lambda: help_text("G41", "Cutter compensation left", ["tool left of the path", "D = compensation number"])),
    ("G42", lambda: help_text("G42", "Cutter compensation right", ["tool right of the path", "D = compensation number"])),
    ("G43", lambda: help_text("G43", "Tool length offset", ["H = offset number"])),
    ("G49", lambda: help_text("G49", "Tool length offset off", [])),
    ("G54", lambda: help_text("G54", "Work offset 1", ["G54 to G59 choose", "the work coordinate system"])),
    ("G80", lambda: help_text("G80", "Cancel drilling cycle", ["ends G81 to G89"])),
    ("G81", lambda: help_drill("G81", "Drilling", [("feed_down", "F"), ("rapid_up", "")])),
    ("G82", lambda: help_drill("G82", "Drilling with dwell", [("feed_down", "F"), ("dwell", "P"), ("rapid_up", "")])),
    ("G83", lambda: help_drill("G83", "Peck drilling", [("peck", "Q"), ("rapid_up", "")])),
    ("G84", lambda: help_drill("G84", "Tapping", [("feed_down", "F"), ("feed_up", "reverse")])),
    ("G85", lambda: help_drill("G85", "Boring, feed out", [("feed_down", "F"), ("feed_up", "F")])),
    ("G86", lambda: help_drill("G86", "Boring, spindle stop", [("feed_down", "F"), ("rapid_up", "stop")])),
    ("G87", lambda: help_drill("G87", "Back boring", [("feed_up", "F"), ("rapid_up", "")])),
    ("G88", lambda: help_drill("G88", "Boring, dwell, manual out", [("feed_down", "F"), ("dwell", "P")])),
    ("G89", lambda: help_drill("G89", "Boring with dwell", [("feed_down", "F"), ("dwell", "P"), ("feed_up", "")])),
    ("G90", lambda: help_text("G90", "Absolute positions", ["X, Y, Z from the", "work zero"])),
    ("G91", lambda: help_text("G91", "Incremental positions", ["X, Y, Z from the", "current position"])),
    ("G98", lambda: help_text("G98", "Return to start level", ["drilling cycles rise", "to the initial Z"])),
    ("G99", lambda: help_text("G99", "Return to R level", ["drilling cycles rise", "to the R plane"])),
]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "pictures")
    os.makedirs(out, exist_ok=True)
    for name, make in CYCLE_PICTURES.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(make().bytes())
    for n, (_, make) in enumerate(HELP_CODES):
        with open(os.path.join(out, "G%dhelp.WMF" % n), "wb") as f:
            f.write(make().bytes())
    print("%d cycle and %d help pictures written to %s" % (len(CYCLE_PICTURES), len(HELP_CODES), out))


if __name__ == "__main__":
    main()
