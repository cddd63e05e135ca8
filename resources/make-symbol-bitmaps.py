#!/usr/bin/env python3
"""Writes the bitmap of the "Ratite Farm" symbol: a 24 x 24 pixel, 24-bit BMP of an ostrich on the transparent
colour magenta. Run from this folder; the BMP is kept in the repository."""
import struct

# Rows from the top. '.' transparent, '#' plumage, 'w' white feathers, 'n' neck and legs, 'b' beak, 'e' eye.
PICTURE = [
    "........................",
    "....nnn.................",
    "...nennbb...............",
    "...nnnn.................",
    "....nn..................",
    "....nn..................",
    "....nn..................",
    "....nn..................",
    "....nn..................",
    "....nn.......www........",
    "....nnn...######ww......",
    ".....nn.##########ww....",
    ".....############wwww...",
    "......###########www....",
    ".......#########ww......",
    "........#######.........",
    "..........nn.nn.........",
    "..........nn..nn........",
    "..........nn...nn.......",
    "..........nn....nn......",
    "..........nn.....nn.....",
    "..........nn.....nn.....",
    ".........nnn....nnn.....",
    "........................",
]
COLOURS = {  # (red, green, blue)
    '.': (255, 0, 255),
    '#': (40, 40, 40),
    'w': (255, 255, 255),
    'n': (222, 170, 140),
    'b': (230, 140, 40),
    'e': (0, 0, 0),
}

def write_bmp(path, picture):
    height, width = len(picture), len(picture[0])
    row_size = (width * 3 + 3) // 4 * 4
    pixels = bytearray()
    for row in reversed(picture):  # BMP rows are stored bottom-up
        line = bytearray()
        for c in row:
            r, g, b = COLOURS[c]
            line += bytes((b, g, r))
        line += bytes(row_size - len(line))
        pixels += line
    header = struct.pack('<2sIHHI', b'BM', 14 + 40 + len(pixels), 0, 0, 14 + 40)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + pixels)

assert all(len(row) == 24 for row in PICTURE) and len(PICTURE) == 24
write_bmp('HVPIC_RatiteFarmSymbolImage.bmp', PICTURE)
