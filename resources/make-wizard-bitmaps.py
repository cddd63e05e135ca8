#!/usr/bin/env python3
"""Writes the images of the workbench's two wizards (24-bit, 120 x 240, the size of the standard wizard image):
the control-technology wizard's, a factory whose stack sends its exhaust through a control device into a clear sky,
and the add-pollutant wizard's, a flask with a few molecules above it. Run from this folder; the BMPs are kept in
the repository."""
import importlib
import math

# The BMP writer of the metric bitmaps; importing it writes nothing.
write_24bit = importlib.import_module("make-gui-metric-bitmaps").write_24bit

WIDTH, HEIGHT = 120, 240


def sky(x, y, top, bottom):
    """A vertical gradient between two colours."""
    t = y / (HEIGHT - 1)
    return tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))


def inside_circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) <= r


def control_stream_image():
    pixels = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            pixel = sky(x, y, (0x50, 0x80, 0xC8), (0xC8, 0xDC, 0xF0))
            # Exhaust: grey puffs that thin out to the right of the device's outlet.
            for i, (cx, cy, r) in enumerate([(86, 78, 9), (96, 66, 11), (106, 52, 12)]):
                if inside_circle(x, y, cx, cy, r):
                    grey = 0xB0 + 0x14 * i
                    pixel = (grey, grey, grey + 8)
            if 190 <= y:
                pixel = (0x38, 0x80, 0x38) if y < 200 else (0x30, 0x68, 0x30)
            # The factory: a block with saw-tooth roof.
            if 140 <= y < 190 and 10 <= x < 70:
                pixel = (0x70, 0x50, 0x40)
                if 150 <= y < 165 and (x - 10) % 14 in range(4, 10):
                    pixel = (0xF0, 0xE0, 0x90)
            if 125 <= y < 140 and 10 <= x < 70 and (x - 10) % 20 >= (y - 125) * 20 // 15:
                pixel = (0x60, 0x40, 0x30)
            # The stack.
            if 70 <= y < 190 and 72 <= x < 80:
                pixel = (0x90, 0x90, 0x98)
            # The control device on the stack: a green cylinder with a band.
            if 86 <= y < 118 and 68 <= x < 84:
                pixel = (0x20, 0xA0, 0x60) if y not in (96, 97, 106, 107) else (0x10, 0x60, 0x30)
            row.append(pixel)
        pixels.append(row)
    return pixels


def add_pollutant_image():
    molecules = [(30, 60, 10, (0xD0, 0x40, 0x40)), (52, 52, 7, (0xF0, 0xF0, 0xF0)), (44, 78, 7, (0xF0, 0xF0, 0xF0)),
                 (82, 92, 9, (0x40, 0x60, 0xD0)), (98, 80, 6, (0xF0, 0xF0, 0xF0)), (90, 110, 6, (0xF0, 0xF0, 0xF0))]
    bonds = [((30, 60), (52, 52)), ((30, 60), (44, 78)), ((82, 92), (98, 80)), ((82, 92), (90, 110))]
    pixels = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            pixel = sky(x, y, (0x30, 0x40, 0x70), (0x90, 0xA8, 0xC8))
            for (x0, y0), (x1, y1) in bonds:
                # Distance to the segment.
                dx, dy = x1 - x0, y1 - y0
                t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / float(dx * dx + dy * dy)))
                if math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= 1.5:
                    pixel = (0x20, 0x20, 0x20)
            for cx, cy, r, colour in molecules:
                if inside_circle(x, y, cx, cy, r):
                    pixel = colour
            # The flask: a neck and a round body, liquid in its lower part.
            neck = 50 <= x < 70 and 130 <= y < 165
            body = inside_circle(x, y, 60, 195, 36)
            if neck or body:
                edge = (neck and (x in (50, 69))) or (body and not inside_circle(x, y, 60, 195, 34))
                if edge:
                    pixel = (0xE8, 0xE8, 0xF0)
                elif y >= 190:
                    pixel = (0x40, 0xC0, 0x90)
                else:
                    pixel = tuple(min(255, c + 0x30) for c in pixel)
            row.append(pixel)
        pixels.append(row)
    return pixels


if __name__ == "__main__":
    write_24bit("TAMGUI_ControlStreamWizardImage.bmp", control_stream_image())
    write_24bit("TAMGUI_AddPollutantWizardImage.bmp", add_pollutant_image())
