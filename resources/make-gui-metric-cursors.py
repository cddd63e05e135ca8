#!/usr/bin/env python3
"""Writes the cursors of the GUI metrics that the system does not offer: 32 x 32 monochrome CUR files, each shape
white with a black outline. Run from this folder; the CURs are kept in the repository."""
import math
import struct

SIZE = 32


def write_cursor(name, inside, hotspot):
    """inside(x, y) -> bool gives the white shape; its 8-neighbours outside it become the black outline."""
    white = {(x, y) for y in range(SIZE) for x in range(SIZE) if inside(x, y)}
    black = {(x, y) for y in range(SIZE) for x in range(SIZE) if (x, y) not in white and any(
        (x + dx, y + dy) in white for dx in (-1, 0, 1) for dy in (-1, 0, 1))}
    stride = 4
    xor_rows = bytearray()
    and_rows = bytearray()
    for y in reversed(range(SIZE)):
        xor_line = bytearray(stride)
        and_line = bytearray(b"\xff" * stride)
        for x in range(SIZE):
            bit = 0x80 >> (x % 8)
            if (x, y) in white:
                xor_line[x // 8] |= bit
                and_line[x // 8] &= ~bit & 0xFF
            elif (x, y) in black:
                and_line[x // 8] &= ~bit & 0xFF
        xor_rows += xor_line
        and_rows += and_line
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0, len(xor_rows) + len(and_rows), 0, 0, 2, 2)
    palette = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    image = header + palette + xor_rows + and_rows
    directory = struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, hotspot[0], hotspot[1],
                                                           len(image), 22)
    with open(name, "wb") as f:
        f.write(directory + image)


def split_arrows(vertical):
    """A double bar across the middle with an arrow head on each side of it."""
    def inside(x, y):
        along, across = (x, y) if vertical else (y, x)
        if 13 <= across <= 17 and 4 <= along <= 26:
            return across != 15
        distance = abs(across - 15)
        if 4 <= distance <= 11:
            return abs(along - 15) <= 11 - distance
        return False
    return inside


def thick_cross(x, y):
    return (13 <= x <= 17 and 3 <= y <= 27) or (13 <= y <= 17 and 3 <= x <= 27)


def help_arrow(x, y):
    arrow = x >= 1 and y >= 1 and x <= y <= 16 and x <= 11 - max(0, y - 11) or (4 <= x <= 6 and 12 <= y <= 20)
    ring = 3.0 <= math.hypot(x - 21.5, y - 9.5) <= 5.5 and not (y > 9 and x < 21)
    stem = 20 <= x <= 23 and 14 <= y <= 18
    dot = 20 <= x <= 23 and 21 <= y <= 23
    return arrow or ring or stem or dot


def magnify(x, y):
    lens = 6.0 <= math.hypot(x - 12, y - 12) <= 9.0
    handle = abs((x - y)) <= 2 and 19 <= x <= 28 and 19 <= y <= 28
    return lens or handle


def pointing_hand(x, y):
    finger = 10 <= x <= 13 and 1 <= y <= 14
    palm = 10 <= x <= 24 and 12 <= y <= 26
    knuckles = any(k <= x <= k + 3 and 9 <= y <= 14 for k in (14, 18, 22)) and x <= 25
    thumb = 5 <= x <= 10 and 15 <= y <= 20 and x + 5 >= y
    return finger or palm or knuckles or thumb


if __name__ == "__main__":
    write_cursor("HVF_ResizePaneNSCursor.cur", split_arrows(True), (15, 15))
    write_cursor("HVF_ResizePaneEWCursor.cur", split_arrows(False), (15, 15))
    write_cursor("HVF_ThickCrossCursor.cur", thick_cross, (15, 15))
    write_cursor("HVF_HelpCursor.cur", help_arrow, (1, 1))
    write_cursor("HVF_MagnifyCursor.cur", magnify, (12, 12))
    write_cursor("HVF_PointingHandCursor.cur", pointing_hand, (11, 1))
