#!/usr/bin/env python3
"""Writes the bitmaps and cursors of the controls: the caption, scroll-bar, toolbar and grid-row button images and
the wheel-scroll origin marker (24-bit, drawn on the see-through magenta #FF00FF), and the eleven wheel-scroll cursors
(32 x 32 monochrome). Run from this folder; the files are kept in the repository."""
import importlib.util
import math
import os


def load(script):
    spec = importlib.util.spec_from_file_location(script.replace("-", "_"), os.path.join(os.path.dirname(
        os.path.abspath(__file__)), script))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


write_24bit = load("make-gui-metric-bitmaps.py").write_24bit
write_cursor = load("make-gui-metric-cursors.py").write_cursor

COLOURS = {
    ".": (0xFF, 0x00, 0xFF),  # see-through
    "k": (0x00, 0x00, 0x00),
    "w": (0xFF, 0xFF, 0xFF),
    "g": (0x80, 0x80, 0x80),
    "l": (0xC0, 0xC0, 0xC0),
    "b": (0x00, 0x00, 0xC0),
    "d": (0x00, 0x00, 0x80),
    "r": (0xC0, 0x00, 0x00),
    "G": (0x00, 0x90, 0x00),
    "y": (0xF0, 0xD0, 0x40),
    "c": (0x40, 0xA0, 0xD0),
}


def art(name, rows):
    write_24bit(name, [[COLOURS[ch] for ch in row] for row in rows])


class Canvas:
    """A small raster of colour letters with the shapes the button images need."""

    def __init__(self, width, height):
        self.rows = [["."] * width for _ in range(height)]

    def put(self, x, y, c):
        if 0 <= y < len(self.rows) and 0 <= x < len(self.rows[0]):
            self.rows[y][x] = c

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.put(x, y0, c)
            self.put(x, y1, c)
        for y in range(y0, y1 + 1):
            self.put(x0, y, c)
            self.put(x1, y, c)

    def sheet(self, x0, y0, x1, y1):
        self.fill(x0, y0, x1, y1, "w")
        self.frame(x0, y0, x1, y1, "k")

    def lines(self, x0, y0, x1, y1, step=2):
        for y in range(y0, y1 + 1, step):
            self.fill(x0, y, x1, y, "g")

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.put(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def ring(self, cx, cy, r0, r1, c, where=lambda x, y: True):
        for y in range(len(self.rows)):
            for x in range(len(self.rows[0])):
                if r0 <= math.hypot(x - cx, y - cy) <= r1 and where(x, y):
                    self.put(x, y, c)

    def save(self, name):
        art(name, ["".join(r) for r in self.rows])


# ---- Scroll-bar arrows: a black triangle in a 10 x 10 box ----------------------------------------------------------

UP = ["..........", "..........", "..........", "....kk....", "...kkkk...", "..kkkkkk..", ".kkkkkkkk.",
      "..........", "..........", ".........."]


def turned(rows):
    """A quarter turn clockwise."""
    return ["".join(rows[len(rows) - 1 - x][y] for x in range(len(rows))) for y in range(len(rows[0]))]


RIGHT = turned(UP)
DOWN = turned(RIGHT)
LEFT = turned(DOWN)
art("HVF_ScrollBarUpArrowBitmap.bmp", UP)
art("HVF_ScrollBarRightArrowBitmap.bmp", RIGHT)
art("HVF_ScrollBarDownArrowBitmap.bmp", DOWN)
art("HVF_ScrollBarLeftArrowBitmap.bmp", LEFT)

# ---- Caption buttons: 10 x 10 ---------------------------------------------------------------------------------------

art("HVF_CloseButtonBitmap.bmp", ["..........", ".kk....kk.", "..kk..kk..", "...kkkk...", "....kk....",
                                  "...kkkk...", "..kk..kk..", ".kk....kk.", "..........", ".........."])
art("HVF_HelpButtonBitmap.bmp", ["...kkkk...", "..kk..kk..", "......kk..", ".....kk...", "....kk....",
                                 "....kk....", "..........", "....kk....", "....kk....", ".........."])
art("HVF_MinimizeButtonBitmap.bmp", [".........."] * 7 + ["..kkkkkk..", "..kkkkkk..", ".........."])
art("HVF_MaximizeButtonBitmap.bmp", [".kkkkkkkk.", ".kkkkkkkk.", ".k......k.", ".k......k.", ".k......k.",
                                     ".k......k.", ".k......k.", ".kkkkkkkk.", "..........", ".........."])
art("HVF_RestoreButtonBitmap.bmp", ["...kkkkkk.", "...kkkkkk.", "...k....k.", ".kkkkkk.k.", ".kkkkkk.k.",
                                    ".k....kkk.", ".k....k...", ".kkkkkk...", "..........", ".........."])

# ---- Toolbar buttons: 16 x 16 ---------------------------------------------------------------------------------------


def toolbar(name, draw):
    c = Canvas(16, 16)
    draw(c)
    c.save(name)


def properties(c):
    c.sheet(2, 1, 12, 14)
    c.lines(4, 4, 10, 12)
    c.fill(11, 9, 14, 14, "b")


def inspect(c):
    c.sheet(1, 1, 10, 13)
    c.lines(3, 4, 8, 11)
    c.ring(10, 9, 2.5, 3.6, "k")
    c.line(12, 11, 15, 14, "k")
    c.line(12, 12, 14, 14, "k")


def page_setup(c):
    c.sheet(3, 1, 13, 14)
    c.fill(3, 1, 13, 2, "b")
    c.fill(1, 4, 2, 14, "y")
    c.lines(5, 5, 11, 12)


def print_preview(c):
    c.sheet(1, 1, 11, 14)
    c.lines(3, 3, 9, 12)
    c.ring(10, 10, 2.5, 3.6, "k")
    c.fill(9, 9, 11, 11, "c")
    c.line(12, 12, 15, 15, "k")


def printer(c):
    c.sheet(4, 1, 11, 6)
    c.fill(1, 6, 14, 11, "l")
    c.frame(1, 6, 14, 11, "k")
    c.put(12, 8, "G")
    c.sheet(4, 10, 11, 14)
    c.lines(6, 12, 9, 12)


def cut(c):
    c.line(4, 1, 9, 9, "k")
    c.line(11, 1, 6, 9, "k")
    c.ring(5, 12, 1.5, 2.6, "k")
    c.ring(10, 12, 1.5, 2.6, "k")


def copy(c):
    c.sheet(1, 1, 9, 10)
    c.lines(3, 3, 7, 8)
    c.sheet(6, 5, 14, 14)
    c.lines(8, 7, 12, 12)


def paste(c):
    c.fill(1, 2, 11, 14, "y")
    c.frame(1, 2, 11, 14, "k")
    c.fill(4, 1, 8, 3, "g")
    c.sheet(7, 6, 14, 15)
    c.lines(9, 8, 12, 13)


def delete(c):
    for d in (0, 1):
        c.line(3 + d, 3, 12 + d, 12, "r")
        c.line(12 + d, 3, 3 + d, 12, "r")


def add(c):
    c.fill(7, 2, 8, 13, "G")
    c.fill(2, 7, 13, 8, "G")


def undo(c):
    c.ring(8, 9, 3.5, 5.0, "b", lambda x, y: y <= 9 or x >= 8)
    c.fill(1, 7, 5, 8, "b")
    c.line(1, 7, 4, 4, "b")
    c.line(1, 8, 4, 11, "b")


def redo(c):
    undo(c)
    c.rows = [row[::-1] for row in c.rows]


# The row buttons of the simple grid: a small table with a plus or a cross, and the arrows that move a row.


def table(c):
    c.sheet(0, 0, 11, 11)
    c.fill(1, 1, 10, 3, "l")
    for y in (3, 6, 9):
        c.fill(1, y, 10, y, "g")
    c.fill(4, 1, 4, 10, "g")


def add_row(c):
    table(c)
    c.fill(8, 9, 15, 14, ".")
    c.fill(11, 8, 12, 15, "G")
    c.fill(8, 11, 15, 12, "G")


def delete_row(c):
    table(c)
    c.fill(8, 8, 15, 15, ".")
    for d in (0, 1):
        c.line(9 + d, 9, 14 + d, 14, "r")
        c.line(14 + d, 9, 9 + d, 14, "r")


def move_up(c):
    for i in range(7):
        c.fill(7 - i, 1 + i, 8 + i, 1 + i, "b")
    c.fill(6, 8, 9, 14, "b")


def move_down(c):
    move_up(c)
    c.rows.reverse()


for name, draw in [("Properties", properties), ("Inspect", inspect), ("PageSetup", page_setup),
                   ("PrintPreview", print_preview), ("Print", printer), ("Cut", cut), ("Copy", copy),
                   ("Paste", paste), ("DeleteCross", delete), ("AddPlusSign", add), ("Undo", undo), ("Redo", redo),
                   ("Add", add_row), ("Delete", delete_row), ("MoveUp", move_up), ("MoveDown", move_down)]:
    toolbar("HVF_%sToolbarButtonBitmap.bmp" % name, draw)

# ---- Wheel scroll: the origin marker and the cursors ---------------------------------------------------------------

marker = Canvas(28, 28)
marker.ring(13.5, 13.5, 10.5, 12.5, "k")
marker.ring(13.5, 13.5, 0, 10.4, "w")
marker.ring(13.5, 13.5, 0, 1.6, "k")
for (dx, dy) in ((0, -1), (0, 1), (-1, 0), (1, 0)):
    for i in range(4):
        for j in range(-3 + i, 4 - i):
            x = 13.5 + dx * (8 - i) + dy * j
            y = 13.5 + dy * (8 - i) + dx * j
            marker.put(int(x), int(y), "k")
marker.save("HVF_ScrollOriginBitmap.bmp")

DIRECTIONS = {"N": 90, "NE": 45, "E": 0, "SE": -45, "S": -90, "SW": -135, "W": 180, "NW": 135}


def scroll_cursor(*names):
    """A dot at the hot spot with an arrow head out in each named direction."""
    angles = [math.radians(DIRECTIONS[n]) for n in names]

    def inside(x, y):
        dx, dy = x - 15, 15 - y
        if math.hypot(dx, dy) <= 2.5:
            return True
        for a in angles:
            along = dx * math.cos(a) + dy * math.sin(a)
            across = -dx * math.sin(a) + dy * math.cos(a)
            if 6 <= along <= 13 and abs(across) <= (13 - along) * 0.85:
                return True
        return False
    return inside


for name, parts in [("N", ["N"]), ("S", ["S"]), ("E", ["E"]), ("W", ["W"]), ("NE", ["NE"]), ("NW", ["NW"]),
                    ("SE", ["SE"]), ("SW", ["SW"]), ("NS", ["N", "S"]), ("EW", ["E", "W"]),
                    ("NSEW", ["N", "S", "E", "W"])]:
    write_cursor("HVF_Scroll%sCursor.cur" % name, scroll_cursor(*parts), (15, 15))

# ---- Calendar arrows, the drop-down date's accept and cancel buttons, the popup button ------------------------------

art("HVF_CalenderPreviousMonthBitmap.bmp", LEFT)
art("HVF_CalenderNextMonthBitmap.bmp", RIGHT)
DOUBLE_LEFT = ["..........", "....k...k.", "...kk..kk.", "..kkk.kkk.", ".kkkkkkkk.", ".kkkkkkkk.", "..kkk.kkk.",
               "...kk..kk.", "....k...k.", ".........."]
art("HVF_CalenderPreviousYearBitmap.bmp", DOUBLE_LEFT)
art("HVF_CalenderNextYearBitmap.bmp", [row[::-1] for row in DOUBLE_LEFT])

accept = Canvas(12, 12)
for d in (0, 1):
    accept.line(1, 6 + d, 4, 9 + d, "G")
    accept.line(4, 9 + d, 10, 2 + d, "G")
accept.save("HVF_SmallAcceptCheckBitmap.bmp")

cancel = Canvas(12, 12)
for d in (0, 1):
    cancel.line(2 + d, 2, 9 + d, 9, "r")
    cancel.line(9 + d, 2, 2 + d, 9, "r")
cancel.save("HVF_SmallCancelCrossBitmap.bmp")

art("HVF_ClientWithPopupButtonControlBitmap.bmp", ["..........", "..........", "..........", "..........",
                                                   ".kk.kk.kk.", ".kk.kk.kk.", "..........", "..........",
                                                   "..........", ".........."])
