#!/usr/bin/env python3
"""Writes the bitmaps and cursors of the document viewers: the toolbar buttons of the document browser and the
print preview (16 x 16, 24-bit, on the see-through magenta #FF00FF) and the preview's zoom cursors (32 x 32
monochrome). Run from this folder; the files are kept in the repository."""
import importlib
import math

# The writers of the metric images; importing them writes nothing.
write_24bit = importlib.import_module("make-gui-metric-bitmaps").write_24bit
write_cursor = importlib.import_module("make-gui-metric-cursors").write_cursor

SEE_THROUGH = (0xFF, 0x00, 0xFF)
BLACK = (0x00, 0x00, 0x00)
WHITE = (0xFF, 0xFF, 0xFF)
GREY = (0x80, 0x80, 0x80)
BLUE = (0x00, 0x00, 0xC0)
GREEN = (0x00, 0x90, 0x00)
CYAN = (0x40, 0xA0, 0xD0)


def button(name, *shapes):
    """Each shape is a colour and a test inside(x, y); later shapes paint over earlier ones."""
    pixels = []
    for y in range(16):
        row = []
        for x in range(16):
            colour = SEE_THROUGH
            for shape_colour, inside in shapes:
                if inside(x, y):
                    colour = shape_colour
            row.append(colour)
        pixels.append(row)
    write_24bit(name, pixels)


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def outline(x0, y0, x1, y1):
    return lambda x, y: box(x0, y0, x1, y1)(x, y) and (x in (x0, x1) or y in (y0, y1))


def arrow(tip_x, pointing_left, tail):
    """A filled arrow head at tip_x on row 7.5, with a shaft of the given length behind it."""
    def inside(x, y):
        d = (x - tip_x) if pointing_left else (tip_x - x)
        head = 0 <= d <= 5 and abs(y - 7.5) <= d + 0.5
        shaft = 5 < d <= 5 + tail and 6 <= y <= 9
        return head or shaft
    return inside


def bar(x):
    return box(x, 2, x + 1, 13)


def pages(columns, rows):
    """A grid of small page outlines filling the button."""
    def inside(x, y):
        cw, ch = 16 // columns, 16 // rows
        cx, cy = x % cw, y % ch
        return (cx in (0, cw - 2) and cy <= ch - 2) or (cy in (0, ch - 2) and cx <= cw - 2)
    return inside


def lens(x, y):
    return 3.0 <= math.hypot(x - 6, y - 6) <= 5.0 or (abs(x - y) <= 1 and 9 <= x <= 14)


def hand(x, y):
    return (5 <= x <= 7 and 1 <= y <= 8) or (5 <= x <= 13 and 7 <= y <= 14) or (2 <= x <= 5 and 9 <= y <= 11)


if __name__ == "__main__":
    button("HVF_BrowseBack_ToolbarButtonBitmap.bmp", (GREEN, arrow(2, True, 8)))
    button("HVF_BrowseForward_ToolbarButtonBitmap.bmp", (GREEN, arrow(13, False, 8)))
    button("HVF_BothLeftAndRightPanesToolbarButtonBitmap.bmp", (WHITE, box(1, 2, 14, 13)),
           (CYAN, box(2, 3, 5, 12)), (BLACK, outline(1, 2, 14, 13)), (BLACK, box(6, 2, 6, 13)))
    button("HVF_RightPaneOnlyToolbarButtonBitmap.bmp", (WHITE, box(1, 2, 14, 13)), (BLACK, outline(1, 2, 14, 13)),
           (GREY, lambda x, y: 3 <= x <= 12 and y in (5, 7, 9, 11)))
    button("HVF_LeftPaneOnlyToolbarButtonBitmap.bmp", (WHITE, box(1, 2, 14, 13)), (CYAN, box(2, 3, 13, 12)),
           (BLACK, outline(1, 2, 14, 13)))
    button("HVF_MagnifyingGlassToolbarButtonBitmap.bmp", (CYAN, lambda x, y: math.hypot(x - 6, y - 6) < 3.0),
           (BLACK, lens))
    button("HVF_PointingHandToolbarButtonBitmap.bmp", (WHITE, hand),
           (BLACK, lambda x, y: hand(x, y) and not hand(x - 1, y) or hand(x, y) and not hand(x + 1, y) or
            hand(x, y) and not hand(x, y - 1) or hand(x, y) and not hand(x, y + 1)))
    button("HVF_BackToStartToolbarButtonBitmap.bmp", (BLUE, bar(2)), (BLUE, arrow(5, True, 6)))
    button("HVF_BackPageToolbarButtonBitmap.bmp", (BLUE, arrow(2, True, 0)), (BLUE, arrow(8, True, 0)))
    button("HVF_BackLineToolbarButtonBitmap.bmp", (BLUE, arrow(5, True, 0)))
    button("HVF_ForwardLineToolbarButtonBitmap.bmp", (BLUE, arrow(10, False, 0)))
    button("HVF_ForwardPageToolbarButtonBitmap.bmp", (BLUE, arrow(7, False, 0)), (BLUE, arrow(13, False, 0)))
    button("HVF_ForwardToEndToolbarButtonBitmap.bmp", (BLUE, bar(12)), (BLUE, arrow(10, False, 6)))
    for name, columns, rows in (("OnePage", 1, 1), ("TwoPages", 2, 1), ("FourPages", 2, 2), ("EightPages", 4, 2),
                                ("SixteenPages", 4, 4), ("ThirtytwoPages", 8, 4), ("SixtyfourPages", 8, 8)):
        button("HVFOxHVF_%s_ToolbarButtonBitmap.bmp" % name, (BLACK, pages(columns, rows)))

    def zoom(sign):
        def inside(x, y):
            glass = 6.0 <= math.hypot(x - 12, y - 12) <= 9.0
            handle = abs(x - y) <= 2 and 19 <= x <= 28 and 19 <= y <= 28
            minus = 8 <= x <= 16 and 11 <= y <= 13
            plus = sign > 0 and 11 <= x <= 13 and 8 <= y <= 16
            return glass or handle or minus or plus
        return inside
    write_cursor("HVF_ZoomInCursor.cur", zoom(1), (12, 12))
    write_cursor("HVF_ZoomOutCursor.cur", zoom(-1), (12, 12))
