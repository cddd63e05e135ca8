#!/usr/bin/env python3
"""Writes the node bitmaps of tree lists: the plain set (10 x 10; its focus pictures are filled yellow), the
Win95 set (9 x 9, boxed plus and minus on cyan, which the program repaints in the field background) and the subtle
set (9 x 9, grey outlines). 4 bits per pixel with the standard 16-colour palette; magenta is see-through. Run from
this folder; the BMPs are kept in the repository."""
import importlib.util
import os

spec = importlib.util.spec_from_file_location("make_gui_metric_bitmaps", os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "make-gui-metric-bitmaps.py"))
metric_bitmaps = importlib.util.module_from_spec(spec)
spec.loader.exec_module(metric_bitmaps)

# The standard 16-colour palette in its usual order, by the letter used in the drawings.
STANDARD = [("k", (0x00, 0x00, 0x00)), ("1", (0x80, 0x00, 0x00)), ("2", (0x00, 0x80, 0x00)),
            ("3", (0x80, 0x80, 0x00)), ("4", (0x00, 0x00, 0x80)), ("5", (0x80, 0x00, 0x80)),
            ("6", (0x00, 0x80, 0x80)), ("l", (0xC0, 0xC0, 0xC0)), ("g", (0x80, 0x80, 0x80)),
            ("r", (0xFF, 0x00, 0x00)), ("G", (0x00, 0xFF, 0x00)), ("y", (0xFF, 0xFF, 0x00)),
            ("b", (0x00, 0x00, 0xFF)), (".", (0xFF, 0x00, 0xFF)), ("c", (0x00, 0xFF, 0xFF)),
            ("w", (0xFF, 0xFF, 0xFF))]


def write(name, size, pixels):
    """pixels maps (column, row) to a letter; every other pixel is magenta."""
    rows = ["".join(pixels.get((x, y), ".") for x in range(size)) for y in range(size)]
    metric_bitmaps.write_4bit(name, rows, [k for k, _ in STANDARD], [c for _, c in STANDARD])


def cells(rows, columns, letter):
    return {(x, y): letter for y in rows for x in columns}


def span(a, b):
    return range(a, b + 1)


# ---- Win95: a black square, cyan inside, with a black plus or minus --------------------------------------------

def win95(with_vertical_stroke):
    p = cells(span(1, 7), span(1, 7), "c")
    p.update(cells([0, 8], span(0, 8), "k"))
    p.update(cells(span(0, 8), [0, 8], "k"))
    p.update(cells([4], span(2, 6), "k"))
    if with_vertical_stroke:
        p.update(cells(span(2, 6), [4], "k"))
    return p


write("HVF_Win95_NoChildrenBitmap.bmp", 9, {})
write("HVF_Win95_ClosedBitmap.bmp", 9, win95(True))
write("HVF_Win95_OpenBitmap.bmp", 9, win95(False))

# ---- Subtle: grey outlines of a plus with arms three pixels thick, and of a bar ---------------------------------

subtle_plus = {}
for rows, columns in [([1, 7], span(3, 5)), ([2, 6], [3, 5]), ([3, 5], [1, 2, 3, 5, 6, 7]), ([4], [1, 7])]:
    subtle_plus.update(cells(rows, columns, "g"))
subtle_bar = cells([3, 5], span(1, 7), "g")
subtle_bar.update(cells([4], [1, 7], "g"))
write("HVF_Subtle_NoChildrenBitmap.bmp", 9, {})
write("HVF_Subtle_ClosedBitmap.bmp", 9, subtle_plus)
write("HVF_Subtle_OpenBitmap.bmp", 9, subtle_bar)

# ---- Plain: black outlines of a plus with arms four pixels thick, a bar and a small ring; the focus pictures
# ---- fill them yellow ------------------------------------------------------------------------------------------

def plain_plus(fill):
    p = cells(span(1, 8), [4, 5], fill)
    p.update(cells([4, 5], span(1, 8), fill))
    for rows, columns in [([0, 9], span(3, 6)), ([1, 2, 7, 8], [3, 6]), ([3, 6], [0, 1, 2, 3, 6, 7, 8, 9]),
                          ([4, 5], [0, 9])]:
        p.update(cells(rows, columns, "k"))
    return p


def plain_bar(fill):
    p = cells([4, 5], span(1, 8), fill)
    p.update(cells([3, 6], span(0, 9), "k"))
    p.update(cells([4, 5], [0, 9], "k"))
    return p


def plain_ring(fill):
    p = cells([4, 5], [4, 5], fill)
    p.update(cells([3, 6], [4, 5], "k"))
    p.update(cells([4, 5], [3, 6], "k"))
    return p


for focus, fill in [("NoFocus", "."), ("Focus", "y")]:
    write("HVF_Plain_NoChildren%sBitmap.bmp" % focus, 10, plain_ring(fill))
    write("HVF_Plain_Closed%sBitmap.bmp" % focus, 10, plain_plus(fill))
    write("HVF_Plain_Open%sBitmap.bmp" % focus, 10, plain_bar(fill))
