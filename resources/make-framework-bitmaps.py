#!/usr/bin/env python3
"""Writes the framework's bitmaps (24-bit): the default main bitmap of the about box (64 x 64, a stylised stack of
model layers on magenta, which the box shows see-through) and the standard wizard image (120 x 240, a blue sky
gradient over green hills), and the default view bitmap of a workspace item's caption (16 x 16, a page with a folded
corner and lines of text on magenta). Run from this folder; the BMPs are kept in the repository."""
import importlib
import math

# The BMP writer of the metric bitmaps; importing it writes nothing.
write_24bit = importlib.import_module("make-gui-metric-bitmaps").write_24bit

MAGENTA = (0xFF, 0x00, 0xFF)


def main_bitmap():
    """Three slanted slabs, dark blue to light blue, stacked on magenta."""
    colours = [(0x10, 0x30, 0x80), (0x20, 0x60, 0xC0), (0x60, 0xA0, 0xF0)]
    pixels = []
    for y in range(64):
        row = []
        for x in range(64):
            pixel = MAGENTA
            for index, colour in enumerate(colours):
                top = 40 - index * 14
                # A parallelogram: each slab leans right by half a pixel per row.
                if top <= y < top + 10 and 8 + (y - top) // 2 <= x < 44 + (y - top) // 2:
                    pixel = colour
            row.append(pixel)
        pixels.append(row)
    return pixels


def wizard_image():
    width, height = 120, 240
    pixels = []
    for y in range(height):
        row = []
        for x in range(width):
            hill = 170 + 18 * math.sin(x / 19.0) + 8 * math.sin(x / 7.0 + 1.0)
            if y >= hill:
                shade = min(1.0, (y - hill) / 60.0)
                row.append((int(0x30 - 0x10 * shade), int(0x90 - 0x30 * shade), int(0x30 - 0x10 * shade)))
            else:
                t = y / hill
                row.append((int(0x40 + 0x90 * t), int(0x70 + 0x78 * t), int(0xC0 + 0x3F * t)))
        pixels.append(row)
    return pixels


def document_view_bitmap():
    """A white page with a dark outline, its top-right corner folded, four grey lines of text."""
    outline, page, text = (0x30, 0x30, 0x30), (0xFF, 0xFF, 0xFF), (0x80, 0x80, 0x80)
    pixels = []
    for y in range(16):
        row = []
        for x in range(16):
            pixel = MAGENTA
            if 2 <= x <= 13 and 1 <= y <= 14:
                fold = x - 9 > y - 1
                if fold:
                    pixel = MAGENTA
                elif x in (2, 13) or y in (1, 14) or x - 9 == y - 1 or (x == 9 and y <= 5) or (y == 5 and x >= 9):
                    pixel = outline
                elif y in (7, 9, 11) and 4 <= x <= 11:
                    pixel = text
                else:
                    pixel = page
            row.append(pixel)
        pixels.append(row)
    return pixels


if __name__ == "__main__":
    write_24bit("HVF_DefaultMainBitmap.bmp", main_bitmap())
    write_24bit("HVF_StandardWizardImage.bmp", wizard_image())
    write_24bit("HVF_DefaultDocumentViewBitmap.bmp", document_view_bitmap())
