#!/usr/bin/python3
"""Writes the DXF fixtures of tests/cam/data with an outside DXF library (Debian's
python3-ezdxf), so the reader is tested on files it did not write itself.

Run with the system Python: /usr/bin/python3 scripts/make_dxf_fixtures.py
The files are committed; the tests do not need Python.

Each file holds, in this order:
  LINE (0,0)-(10,0) on layer "Outline"
  ARC centre (5,5) radius 2, 0 to 90 degrees, layer "Outline"
  CIRCLE centre (20,5) radius 3, layer "Holes"
  POINT (1,2), layer "Marks"
  a closed polyline (0,10) (4,10) bulge 1 (4,14) (0,14) on the layer named LAYER
  (a half circle from (4,10) to (4,14), the other sides straight)
  an open polyline (30,0) bulge -0.5 (34,0) (34,4) on layer "0"
"""
import os
import sys

import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "cam", "data")
LAYER = "Kontur-\u00c4\u00f6\u00df"  # non-ASCII: UTF-8 in new files, \U+ escapes in old ones


def build(version, name):
    doc = ezdxf.new(version)
    for layer in ("Outline", "Holes", "Marks", LAYER):
        doc.layers.add(layer)
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "Outline"})
    msp.add_arc((5, 5), 2, 0, 90, dxfattribs={"layer": "Outline"})
    msp.add_circle((20, 5), 3, dxfattribs={"layer": "Holes"})
    msp.add_point((1, 2), dxfattribs={"layer": "Marks"})
    closed = [(0, 10, 0), (4, 10, 1), (4, 14, 0), (0, 14, 0)]  # x, y, bulge
    opened = [(30, 0, -0.5), (34, 0, 0), (34, 4, 0)]
    if version == "R12":
        p = msp.add_polyline2d([(x, y) for x, y, _ in closed], dxfattribs={"layer": LAYER})
        p.close(True)
        for v, (_, _, b) in zip(p.vertices, closed):
            v.dxf.bulge = b
        q = msp.add_polyline2d([(x, y) for x, y, _ in opened], dxfattribs={"layer": "0"})
        for v, (_, _, b) in zip(q.vertices, opened):
            v.dxf.bulge = b
    else:
        msp.add_lwpolyline(closed, format="xyb", close=True, dxfattribs={"layer": LAYER})
        msp.add_lwpolyline(opened, format="xyb", dxfattribs={"layer": "0"})
    path = os.path.join(OUT, name)
    doc.saveas(path)
    print(path, os.path.getsize(path), "bytes")


def main():
    os.makedirs(OUT, exist_ok=True)
    build("R12", "ezdxf_r12.dxf")
    build("R2000", "ezdxf_ac1015.dxf")
    build("R2013", "ezdxf_ac1027.dxf")
    return 0


if __name__ == "__main__":
    sys.exit(main())
