#!/usr/bin/env python3
"""Writes the bitmaps of the GUI metrics: the check-box and radio-button images (14 x 14, 16 colours, drawn in
the seven marker colours that the metrics recolour at start-up), the fine checkerboard pattern (8 x 8,
monochrome) and the four message images (64 x 64, 24-bit). Run from this folder; the BMPs are kept in the
repository."""
import math
import struct

# Marker colours (red, green, blue) of the check-box and radio images, by the letter used in the drawings.
MARKERS = {
    "m": (0x00, 0x00, 0x00),  # the mark
    "i": (0xFF, 0xFF, 0x00),  # box interior
    ".": (0xC0, 0xC0, 0xC0),  # surround
    "s": (0x00, 0x80, 0x80),  # shadow
    "d": (0x00, 0x00, 0x80),  # dark shadow
    "l": (0x00, 0xFF, 0x00),  # light
    "h": (0x00, 0xFF, 0xFF),  # highlight
}
# The rest of the 16-entry palette: colours that are no marker, so every marker has exactly one entry.
FILLERS = [(0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00), (0x80, 0x00, 0x80), (0x80, 0x80, 0x80),
           (0xFF, 0x00, 0x00), (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0xFF, 0xFF, 0xFF)]
PALETTE_KEYS = list(MARKERS.keys())
PALETTE = [MARKERS[k] for k in PALETTE_KEYS] + FILLERS


def file_header(info_and_bits_size, bits_offset):
    return b"BM" + struct.pack("<IHHI", 14 + info_and_bits_size, 0, 0, bits_offset)


def write_4bit(name, rows, palette_keys=PALETTE_KEYS, palette=PALETTE):
    """Rows of letters, each the index of its colour in palette_keys; palette holds the 16 colours."""
    height = len(rows)
    width = len(rows[0])
    stride = ((width * 4 + 31) // 32) * 4
    bits = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x, ch in enumerate(row):
            index = palette_keys.index(ch)
            if x % 2 == 0:
                line[x // 2] |= index << 4
            else:
                line[x // 2] |= index
        bits += line
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(bits), 2835, 2835, 16, 16)
    with open(name, "wb") as f:
        f.write(file_header(len(info) + len(palette) + len(bits), 14 + len(info) + len(palette)))
        f.write(info + palette + bits)


def write_1bit(name, rows):
    height = len(rows)
    width = len(rows[0])
    stride = ((width + 31) // 32) * 4
    bits = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x, ch in enumerate(row):
            if ch == ".":  # white is palette entry 1
                line[x // 8] |= 0x80 >> (x % 8)
        bits += line
    palette = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 1, 0, len(bits), 2835, 2835, 2, 2)
    with open(name, "wb") as f:
        f.write(file_header(len(info) + len(palette) + len(bits), 14 + len(info) + len(palette)))
        f.write(info + palette + bits)


def write_24bit(name, pixels):
    height = len(pixels)
    width = len(pixels[0])
    stride = ((width * 3 + 3) // 4) * 4
    bits = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for (r, g, b) in row:
            line += bytes((b, g, r))
        bits += line + bytes(stride - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(bits), 2835, 2835, 0, 0)
    with open(name, "wb") as f:
        f.write(file_header(len(info) + len(bits), 14 + len(info)))
        f.write(info + bits)


def box(marks):
    """A sunken 13 x 13 box in the top-left of 14 x 14, its 9 x 9 interior showing the mark rows."""
    rows = []
    rows.append("s" * 12 + "h" + ".")
    rows.append("s" + "d" * 10 + "l" + "h" + ".")
    for line in marks:
        rows.append("sd" + line + "lh.")
    rows.append("sd" + "l" * 10 + "h" + ".")
    rows.append("h" * 13 + ".")
    rows.append("." * 14)
    return rows


CHECK = ["iiiiiiiii", "iiiiiiimi", "iiiiiimmi", "imiiimmmi", "immimmmii", "immmmmiii", "iimmmiiii",
         "iiimiiiii", "iiiiiiiii"]
NO_MARK = ["iiiiiiiii"] * 9
UNKNOWN = ["iiiiiiiii", "imimimimi", "iimimimii", "imimimimi", "iimimimii", "imimimimi", "iimimimii",
           "imimimimi", "iiiiiiiii"]

RADIO_RING = [
    "....ssss......",
    "..ssddddss....",
    ".sddiiiiddh...",
    ".sdiiiiiilh...",
    "sdiiiiiiiilh..",
    "sdiiiiiiiilh..",
    "sdiiiiiiiilh..",
    "sdiiiiiiiilh..",
    ".sdiiiiiilh...",
    ".sllllllllh...",
    "..hhllllhh....",
    "....hhhh......",
    "..............",
    "..............",
]


def radio(mark):
    rows = [list(r) for r in RADIO_RING]
    for (x, y) in mark:
        rows[y][x] = "m"
    return ["".join(r) for r in rows]


DOT = [(x, y) for y in range(4, 8) for x in range(4, 8) if not ((x in (4, 7)) and (y in (4, 7)))]
GREY_DOT = [(x, y) for y in range(3, 9) for x in range(3, 9) if (x + y) % 2 == 0]

if __name__ == "__main__":
    write_4bit("HVF_CheckBoxUpBitmap.bmp", box(NO_MARK))
    write_4bit("HVF_CheckBoxDownBitmap.bmp", box(CHECK))
    write_4bit("HVF_CheckBoxUnknownBitmap.bmp", box(UNKNOWN))
    write_4bit("HVF_RadioButtonUpBitmap.bmp", radio([]))
    write_4bit("HVF_RadioButtonDownBitmap.bmp", radio(DOT))
    write_4bit("HVF_RadioButtonUnknownBitmap.bmp", radio(GREY_DOT))

    write_1bit("HVF_FineCheckerboardBitmap_BlackOnWhite.bmp",
               ["".join("#" if (x + y) % 2 == 0 else "." for x in range(8)) for y in range(8)])

    GREY = (0xC0, 0xC0, 0xC0)
    WHITE = (0xFF, 0xFF, 0xFF)
    BLACK = (0x00, 0x00, 0x00)


    def message_image(shape_color, inside, symbol):
        """64 x 64: a round or triangular sign in shape_color on grey with a symbol drawn by the predicate."""
        pixels = []
        for y in range(64):
            row = []
            for x in range(64):
                if inside(x, y):
                    row.append(WHITE if symbol(x, y) else shape_color)
                else:
                    row.append(GREY)
            pixels.append(row)
        return pixels


    def disc(x, y):
        return (x - 31.5) ** 2 + (y - 31.5) ** 2 <= 27 ** 2


    def triangle(x, y):
        return 6 <= y <= 58 and abs(x - 31.5) <= (y - 6) * 0.6


    def bar(x0, y0, x1, y1):
        return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


    def any_of(*parts):
        return lambda x, y: any(p(x, y) for p in parts)


    def ring_arc(x, y):
        r = math.hypot(x - 31.5, y - 22)
        return 7 <= r <= 12 and (y <= 22 or x >= 32)


    write_24bit("HVF_QuestionBitmap.bmp", message_image((0x00, 0x00, 0xC0), disc,
                                                        any_of(ring_arc, bar(29, 32, 34, 38), bar(29, 43, 34, 48))))
    write_24bit("HVF_InformationBitmap.bmp", message_image((0x00, 0x00, 0xC0), disc,
                                                           any_of(bar(29, 14, 34, 19), bar(29, 24, 34, 48))))
    write_24bit("HVF_WarningBitmap.bmp", message_image((0xE0, 0xC0, 0x00), triangle,
                                                       any_of(bar(29, 22, 34, 42), bar(29, 47, 34, 52))))
    write_24bit("HVF_ErrorBitmap.bmp", message_image((0xC0, 0x00, 0x00), disc,
                                                     lambda x, y: abs((x - 31.5) - (y - 31.5)) <= 3.5 and abs(x - 31.5) <= 13
                                                     or abs((x - 31.5) + (y - 31.5)) <= 3.5 and abs(x - 31.5) <= 13))
