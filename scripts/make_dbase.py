#!/usr/bin/env python3
"""Writes the sample cutting-data tables (dBASE III) of the machine folder.

    python3 scripts/make_dbase.py [output folder]   (default resources/machine/DBase)

Ten tables: MatClass, MatSpec, Hardness, SFParam, HSSFe and the correction tables
SAFFCLA, SAFRDC, FMAFFCLA, SAFDR, TSAFDCLA. The data are our own round figures in
the usual ranges (feeds in .001 in per tooth or per revolution, speeds in ft/min).
Keys are chosen so that class + detail + hardness joined stay unique (detail and
hardness keys always have two digits). A few cells are blank on purpose: the
calculator shows " NO DATA" there (CBN face mills outside hardened steel, HSS
tools in hardened steel, end mills of 1 in and more at .050 depth in titanium).
Each table also holds one deleted record, which readers must skip.
"""
import datetime
import os
import struct
import sys

# ---------------------------------------------------------------- dBASE III writer


def write_dbf(path, fields, rows, deleted=()):
    """fields: [(name, 'C'|'N', width, decimals)]; rows, deleted: lists of
    value lists (None = blank)."""
    records = [(False, r) for r in rows] + [(True, r) for r in deleted]
    reclen = 1 + sum(f[2] for f in fields)
    hdrlen = 32 + 32 * len(fields) + 1
    today = datetime.date(2026, 1, 1)
    out = bytearray()
    out += struct.pack('<BBBBIHH20x', 0x03, today.year - 1900, today.month, today.day,
                       len(records), hdrlen, reclen)
    for name, kind, width, dec in fields:
        assert len(name) <= 10, name
        out += struct.pack('<11sc4xBB14x', name.encode('ascii'), kind.encode('ascii'), width, dec)
    out += b'\r'
    for is_deleted, row in records:
        assert len(row) == len(fields), (path, row)
        out += b'*' if is_deleted else b' '
        for (name, kind, width, dec), value in zip(fields, row):
            if value is None:
                text = ' ' * width
            elif kind == 'N':
                text = ('%.*f' % (dec, value)).rjust(width)
            else:
                text = str(value).ljust(width)
            assert len(text) == width, (name, value, text)
            out += text.encode('latin-1')
    out += b'\x1a'
    with open(path, 'wb') as f:
        f.write(out)


def num(name, width=6, dec=0):
    return (name, 'N', width, dec)


def char(name, width):
    return (name, 'C', width, 0)


# ---------------------------------------------------------------- materials

CLASSES = [
    (1, 'Aluminum Alloys'),
    (2, 'Free Machining Carbon Steels'),
    (3, 'Carbon Steels'),
    (4, 'Alloy Steels'),
    (5, 'Tool Steels'),
    (6, 'Stainless Steels'),
    (7, 'Gray and Ductile Cast Irons'),
    (8, 'Malleable Cast Irons'),
    (9, 'Copper Alloys'),
    (10, 'Titanium Alloys'),
    (11, 'Nickel Base High Temp. Alloys'),
    (12, 'Hardened Steels'),
]

# INDEX_HR -> HARDNESS; the physical order differs from the sorted one.
HARDNESS = [
    (11, '275-325'), (12, '100-150'), (13, '225-275'), (14, '150-200'), (15, '325-375'),
    (16, '200-250'), (17, '375-425'), (18, '425-475'), (19, '475-525'), (20, '050-100'),
]
HB = dict(HARDNESS)

# Per class: two details (name, hardness keys).
DETAILS = {
    1: [('Wrought Aluminum', [20, 12]), ('Cast Aluminum', [20, 12, 14])],
    2: [('Low Carbon, Resulfurized', [12, 14, 16]), ('Leaded Steels', [12, 14])],
    3: [('Low Carbon Steels', [12, 14, 16, 13]), ('Medium Carbon Steels', [14, 16, 13, 11, 15])],
    4: [('Chromium Molybdenum', [14, 16, 13, 11, 15, 17]), ('Nickel Chromium', [16, 13, 11])],
    5: [('Hot Work Tool Steels', [16, 13, 11]), ('Cold Work Tool Steels', [16, 13])],
    6: [('Austenitic Stainless', [12, 14, 16]), ('Martensitic Stainless', [14, 16, 11])],
    7: [('Gray Cast Iron', [12, 14, 16]), ('Ductile Cast Iron', [12, 14, 16, 13])],
    8: [('Ferritic Malleable', [12, 14]), ('Pearlitic Malleable', [14, 16, 13])],
    9: [('Free Cutting Brass', [20, 12]), ('Bronzes', [20, 12, 14])],
    10: [('Commercially Pure Titanium', [14, 16]), ('Alpha Beta Alloys', [16, 13, 11])],
    11: [('Nickel Base, Wrought', [14, 16, 13]), ('Cobalt Base, Cast', [16, 13])],
    12: [('Through Hardened', [18, 19]), ('Case Hardened', [17, 18, 19])],
}

# Base surface speed (ft/min, at the lowest hardness of HSS end milling) and the
# feed scale of each class.
CLASS_SPEED = {1: 900, 2: 160, 3: 130, 4: 110, 5: 90, 6: 100, 7: 120, 8: 130, 9: 320, 10: 70, 11: 40, 12: 60}
CLASS_FEED = {1: 9, 2: 6, 3: 6, 4: 5, 5: 4, 6: 4, 7: 7, 8: 6, 9: 8, 10: 4, 11: 3, 12: 2}

# Speed multiplier of the tool families over HSS.
CARBIDE, COATED, CERAMIC, CBN, PCD = 3.2, 4.2, 6.0, 5.0, 9.0


def detail_key(cls, k):
    return 9 + 2 * cls + k  # 11 .. 34, always two digits


def speed_pair(base):
    """(speed at the maximum feed, speed at the minimum feed)."""
    return int(round(base)), int(round(base * 1.5))


def sfparam_row(cls, sp, hr, rank):
    """One row of base data for class cls, detail sp, hardness hr (rank: 0 for the
    softest hardness of the detail)."""
    soft = 1.0 - 0.12 * rank
    v = CLASS_SPEED[cls] * soft
    fz = max(2, CLASS_FEED[cls] - rank)
    cols = {}
    # Milling pairs F/S 1..18: (feed max, feed min, speed at max, speed at min).
    # End milling HSS, uncoated, coated: 1-2, 3-4, 5-6 (face milling of class 1
    # reads 5-8, slit milling of classes 1, 10, 11 reads 9-12, of class 12 15-18).
    families = {1: 1.0, 3: CARBIDE, 5: COATED, 7: CARBIDE, 9: COATED, 11: CERAMIC, 13: CBN, 15: CARBIDE, 17: COATED}
    if cls == 1:
        families.update({5: CARBIDE, 7: PCD, 9: 1.0, 11: CARBIDE})
    elif cls in (10, 11):
        families.update({9: CARBIDE, 11: CBN})
    elif cls != 12:
        families.update({11: CARBIDE, 13: COATED})
    for n, mult in families.items():
        fmax = fz + (2 if n >= 7 else 0)
        fmin = max(1, fmax // 3)
        smax, smin = speed_pair(v * mult)
        cols['F%d' % n], cols['F%d' % (n + 1)] = fmax, fmin
        cols['S%d' % n], cols['S%d' % (n + 1)] = smax, smin
    if cls == 12:
        # CBN face mills only in the hardest steels.
        if hr != 19:
            for c in ('F13', 'F14', 'S13', 'S14'):
                cols[c] = None
    # Hole pairs FR/SR 3..12, chip load per revolution.
    holes = {3: (1.0, 6), 5: (CARBIDE, 4), 7: (0.7, 12), 9: (0.35, 20), 11: (0.3, 30)}
    if cls == 12:
        holes = {3: (1.0, 3), 5: (CARBIDE, 3), 7: (COATED, 3), 9: (0.7, 8), 11: (0.3, 25)}
    else:
        holes[5] = (COATED if cls not in (1, 9) else CARBIDE, 4)
    for n, (mult, feed) in holes.items():
        fmax = max(2, feed - rank)
        fmin = max(1, fmax // 2)
        smax, smin = speed_pair(v * mult * 0.8)
        cols['FR%d' % n], cols['FR%d' % (n + 1)] = fmax, fmin
        cols['SR%d' % n], cols['SR%d' % (n + 1)] = smax, smin
    # HSS data: not for hardened steel.
    if cls == 12:
        cols['S0'] = cols['SR1'] = cols['SR2'] = None
    else:
        cols['S0'] = int(round(v))
        cols['SR1'] = int(round(v * 0.8))
        cols['SR2'] = int(round(v * 0.55))
    cols['HSS_F_INX'] = 'H%02d%d' % (cls, min(rank, 2))
    return cols


SF_FIELDS = ([char('Index_SFP', 8)] + [num('F%d' % n, 4) for n in range(1, 19)] +
             [num('S%d' % n, 5) for n in range(1, 19)] + [num('FR%d' % n, 4) for n in range(3, 13)] +
             [num('SR%d' % n, 5) for n in range(3, 13)] + [num('S0', 5), num('SR1', 5), num('SR2', 5),
                                                          char('HSS_F_INX', 6)])

# ---------------------------------------------------------------- correction tables

SPEED_CODES = ['100', '125', '150', '200', '250', '300', '400']
FACE_CODES = ['100', '110', '125', '135', '150', '175', '200']
DEPTHS = ['100', '040', '020', '010', '004']
RD_CODES = ['010', '020', '030', '040', '050', '075', '100']
TD_CODES = ['008', '015', '025', '040', '060', '100', '200', '300', '400']
INSERT_DL = ['10015', '04015', '02015', '01015', '00415']

# Feed ratios v / Fmax of the feed-ratio tables.
FEED_RATIOS = [round(0.05 * i, 2) for i in range(1, 22)]  # 0.05 .. 1.05
# Drilling and reaming also take chip loads above the range (HSS drills start at
# 10, reamers keep what is typed): up to five times the maximum feed.
DRILL_RATIOS = FEED_RATIOS + [round(0.05 * i, 2) for i in range(22, 101)]
# Width ratios of SAFRDC.
WIDTH_RATIOS = [0.02, 0.045, 0.06, 0.075, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.45, 0.5, 0.55, 0.6, 0.65,
                0.7, 0.75, 0.8, 0.9, 1.0]


def r3(x):
    return round(x, 3)


def speed_factor(code, ratio):
    """A higher feed ratio lowers the speed; a wide speed ratio raises it."""
    return r3(max(0.5, 1.0 + (int(code) - 100) / 1000.0 + (0.5 - ratio) * 0.3))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'resources',
                                                             'machine', 'DBase')
    os.makedirs(out, exist_ok=True)

    write_dbf(os.path.join(out, 'MatClass.dbf'), [num('INDEX', 2), char('NAME', 40)],
              [[i, n] for i, n in CLASSES], deleted=[[13, 'Withdrawn Class']])

    spec_rows = []
    for cls, details in DETAILS.items():
        for k, (name, hards) in enumerate(details):
            indx = hards + [None] * (6 - len(hards))
            spec_rows.append([cls, name, detail_key(cls, k), len(hards)] + indx)
    write_dbf(os.path.join(out, 'MatSpec.dbf'),
              [num('INDEXCL', 2), char('NAME', 40), num('INDEX_SP', 2), num('NO_HARD', 1)] +
              [num('INDX%d' % i, 2) for i in range(1, 7)],
              spec_rows, deleted=[[3, 'Withdrawn Detail', 99, 1, 12, None, None, None, None, None]])

    write_dbf(os.path.join(out, 'Hardness.dbf'), [num('INDEX_HR', 2), char('HARDNESS', 12)],
              [[k, h] for k, h in HARDNESS], deleted=[[21, '000-050']])

    sf_rows = []
    for cls, details in DETAILS.items():
        for k, (name, hards) in enumerate(details):
            ranked = sorted(hards, key=lambda h: HB[h])
            for hr in hards:
                cols = sfparam_row(cls, detail_key(cls, k), hr, ranked.index(hr))
                key = '%d%d%d' % (cls, detail_key(cls, k), hr)
                sf_rows.append([key] + [cols.get(f[0]) for f in SF_FIELDS[1:]])
    keys = [r[0] for r in sf_rows]
    assert len(keys) == len(set(keys))
    write_dbf(os.path.join(out, 'SFParam.dbf'), SF_FIELDS, sf_rows,
              deleted=[['1' + sf_rows[0][0][1:]] + [1] * (len(SF_FIELDS) - 2) + ['H000']])

    hss_rows = []
    for cls in range(1, 12):
        for rank in range(3):
            f = CLASS_FEED[cls] - rank
            feeds = [
                f + 1, f, max(1, f - 1),                                   # F1-F3: .25 deep, 1/2, 3/4, 1 up
                max(1, f - 2), max(1, f - 1), f, f + 1,                    # F4-F7: .050 deep, 1/4 .. 1 up
                max(1, f - 2), f + 1,                                      # F8, F9: slab mills min, max
                max(1, f - 1),                                             # F10: form relieved
                max(1, f - 1), f + 3,                                      # F11, F12: face and shell
                max(1, f - 2), f + 1,                                      # F13, F14: slotting and side
            ]
            if cls == 10:
                feeds[6] = None  # no 1 in end mill at .050 in titanium
            hss_rows.append(['H%02d%d' % (cls, rank)] + feeds)
    write_dbf(os.path.join(out, 'HSSFe.dbf'), [char('INDX_HSS', 6)] + [num('F%d' % i, 3) for i in range(1, 15)],
              hss_rows, deleted=[['H000'] + [1] * 14])

    write_dbf(os.path.join(out, 'SAFFCLA.dbf'),
              [num('RATIOF_FO', 6, 3)] + [num('RATIO' + c, 6, 3) for c in SPEED_CODES] +
              [num('DLA%s%s' % (d, a), 6, 3) for d in DEPTHS for a in ('00', '45')],
              [[r] + [speed_factor(c, r) for c in SPEED_CODES] +
               [r3(0.8 + 0.1 * i + (0.1 if a == '45' else 0)) for i, d in enumerate(DEPTHS) for a in ('00', '45')]
               for r in FEED_RATIOS], deleted=[[0.5] + [9.0] * 17])

    write_dbf(os.path.join(out, 'SAFRDC.dbf'),
              [num('RATIO_RDCD', 6, 3)] + [num('FFX' + c, 6, 3) for c in SPEED_CODES] +
              [num('FFM' + c, 6, 3) for c in SPEED_CODES] + [num('MAXFT', 6, 3), num('MINFT', 6, 3)],
              [[w] + [r3(1.1 + (1 - w) * 0.6 + int(c) / 2000.0) for c in SPEED_CODES] +
               [r3(0.9 + (1 - w) * 0.4) for c in SPEED_CODES] + [r3(1.0 + (1 - w) * 1.5), r3(0.4 + (1 - w) * 0.6)]
               for w in WIDTH_RATIOS], deleted=[[0.5] + [9.0] * 16])

    write_dbf(os.path.join(out, 'FMAFFCLA.dbf'),
              [num('RATIO_FFO', 6, 3)] + [num('RS' + c, 6, 3) for c in FACE_CODES] +
              [num('DL%s%s' % (d, a), 6, 3) for d in DEPTHS for a in ('15', '45')] +
              [num('RD' + c, 6, 3) for c in RD_CODES],
              [[r] + [speed_factor(c, r) for c in FACE_CODES] +
               [r3(0.85 + 0.05 * i + (0.05 if a == '45' else 0)) for i, d in enumerate(DEPTHS) for a in ('15', '45')] +
               [r3(1.3 - 0.05 * i) for i in range(len(RD_CODES))]
               for r in FEED_RATIOS], deleted=[[0.5] + [9.0] * 24])

    write_dbf(os.path.join(out, 'SAFDR.dbf'),
              [num('RATIOF_OF', 6, 3)] + [num('RATIO' + c, 6, 3) for c in SPEED_CODES] +
              [num('TD' + c, 6, 3) for c in TD_CODES],
              [[r] + [speed_factor(c, r) for c in SPEED_CODES] + [r3(0.7 + 0.05 * i) for i in range(len(TD_CODES))]
               for r in DRILL_RATIOS], deleted=[[0.5] + [9.0] * 16])

    write_dbf(os.path.join(out, 'TSAFDCLA.dbf'),
              [num('RATIO_CFOF', 6, 3)] + [num('RS' + c, 6, 3) for c in FACE_CODES] +
              [num('DL' + c, 6, 3) for c in INSERT_DL],
              [[r] + [speed_factor(c, r) for c in FACE_CODES] + [r3(1.1 - 0.05 * i) for i in range(len(INSERT_DL))]
               for r in FEED_RATIOS], deleted=[[0.5] + [9.0] * 12])


if __name__ == '__main__':
    main()
