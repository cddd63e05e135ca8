#!/usr/bin/env python3
"""Writes the workbench's bitmaps: its toolbar buttons (16 x 16, drawn on the see-through magenta #FF00FF), the
about box's main bitmap (64 x 64) and the main icon (32 x 32, as an ICO file). Run from this folder; the files
are kept in the repository."""
import importlib
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
write_24bit = importlib.import_module("make-gui-metric-bitmaps").write_24bit

COLOURS = {
    ".": (0xFF, 0x00, 0xFF),  # see-through
    "k": (0x00, 0x00, 0x00),
    "w": (0xFF, 0xFF, 0xFF),
    "g": (0x80, 0x80, 0x80),
    "l": (0xC0, 0xC0, 0xC0),
    "b": (0x00, 0x00, 0xC0),
    "r": (0xC0, 0x00, 0x00),
    "G": (0x00, 0x90, 0x00),
    "y": (0xF0, 0xD0, 0x40),
    "s": (0x60, 0x90, 0xC0),  # sky
    "f": (0x40, 0x40, 0x48),  # factory
    "m": (0xB0, 0xB0, 0xB8),  # smoke
}


def box(x0, y0, x1, y1):
    """The points of a filled rectangle."""
    return {(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)}


def outline(x0, y0, x1, y1):
    return box(x0, y0, x1, y1) - box(x0 + 1, y0 + 1, x1 - 1, y1 - 1)


def round_spot(cx, cy, r):
    return {(x, y) for y in range(int(cy - r), int(cy + r) + 2) for x in range(int(cx - r), int(cx + r) + 2)
            if math.hypot(x - cx, y - cy) <= r}


def glyph(x, y, rows):
    """The points of a small drawing given as rows of characters, blank where nothing is."""
    return {(x + dx, y + dy) for dy, row in enumerate(rows) for dx, ch in enumerate(row) if ch != " "}


class Canvas:
    """A raster of colour letters painted with point sets."""

    def __init__(self, width, height, background="."):
        self.width, self.height = width, height
        self.rows = [[background] * width for _ in range(height)]

    def paint(self, points, c):
        for (x, y) in points:
            if 0 <= y < self.height and 0 <= x < self.width:
                self.rows[y][x] = c

    def pixels(self):
        return [[COLOURS[ch] for ch in row] for row in self.rows]

    def save(self, name):
        write_24bit(name, self.pixels())


def toolbar(name, draw):
    c = Canvas(16, 16)
    draw(c)
    c.save(name)


def add(c):
    c.paint(box(7, 2, 8, 13) | box(2, 7, 13, 8), "G")


def details(c):
    c.paint(box(2, 1, 12, 14), "w")
    c.paint(outline(2, 1, 12, 14), "k")
    c.paint(box(4, 4, 10, 4) | box(4, 7, 10, 7) | box(4, 10, 8, 10), "g")
    c.paint(round_spot(12, 11, 2.5), "b")


def undefined(c):
    c.paint(glyph(4, 2, [" kkkkk ", "kk   kk", "     kk", "    kk ", "   kk  ", "   kk  ", "       ", "   kk  ",
                         "   kk  "]), "b")


def reset(c):
    # A curved arrow back to the start.
    c.paint({(round(8 + 5 * math.cos(math.radians(a))), round(8 - 5 * math.sin(math.radians(a))))
             for a in range(30, 300, 6)}, "b")
    c.paint(glyph(9, 1, ["kkkk", " kkk", "  kk", "   k"]), "b")


def values(c):
    c.paint(box(1, 4, 14, 11), "w")
    c.paint(outline(1, 4, 14, 11) | glyph(3, 6, ["k k kk", "kkk k ", " k  kk"]), "k")


def functions(c):
    c.paint(glyph(3, 2, ["   kkk", "  k   ", "  k   ", "kkkkk ", "  k   ", "  k   ", "  k   ", "  k   ", " k    ",
                         "k     "]) | glyph(9, 8, ["k k", " k ", "k k"]), "r")


def values_and_functions(c):
    c.paint(box(1, 7, 9, 13), "w")
    c.paint(outline(1, 7, 9, 13) | glyph(3, 9, ["k kk", "kk k", "k kk"]), "k")
    c.paint(glyph(9, 1, ["  kk", " k  ", "kkk ", " k  ", " k  ", "k   "]), "r")


def main_picture(size):
    """A stack with a control device on a sky: the workbench's picture."""
    c = Canvas(size, size, "s")
    unit = size / 32
    def R(v):
        return int(round(v * unit))
    c.paint(box(0, R(26), size - 1, size - 1), "G")
    c.paint(box(R(3), R(16), R(15), R(26)), "f")
    c.paint(box(R(8), R(5), R(11), R(16)), "l")
    c.paint(box(R(17), R(18), R(26), R(26)), "y")
    c.paint(outline(R(17), R(18), R(26), R(26)) | box(R(11), R(20), R(17), R(21)), "k")
    for i, r in enumerate((1.5, 2.2, 2.8)):
        c.paint(round_spot(R(12 + 4 * i), R(4 - i), r * unit), "m")
    return c


toolbar("TAMGUI_AddToolbarButtonBitmap.bmp", add)
toolbar("TAMGUI_ShowDetailedInformationToolbarButtonBitmap.bmp", details)
toolbar("TAMGUI_SetToUndefinedToolbarButtonBitmap.bmp", undefined)
toolbar("TAMGUI_ResetToDefaultToolbarButtonBitmap.bmp", reset)
toolbar("TAMGUI_ShowValuesToolbarButtonBitmap.bmp", values)
toolbar("TAMGUI_ShowFunctionsToolbarButtonBitmap.bmp", functions)
toolbar("TAMGUI_ShowValuesAndFunctionsToolbarButtonBitmap.bmp", values_and_functions)
main_picture(64).save("TAMGUI_MainBitmap.bmp")


def write_icon(name, canvas):
    """One 32 x 32 image of 32 bits per pixel, with its AND mask all clear."""
    pixels = canvas.pixels()
    size = len(pixels)
    xor = bytearray()
    for row in reversed(pixels):
        for (r, g, b) in row:
            xor += bytes((b, g, r, 0xFF))
    mask = bytes(((size + 31) // 32) * 4 * size)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = info + xor + mask
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 6 + 16)
    with open(name, "wb") as f:
        f.write(header + entry + image)


write_icon("anTAMGUI_MainIcon.ico", main_picture(32))
