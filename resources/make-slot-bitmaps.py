#!/usr/bin/env python3
"""Writes the bitmaps of the workbench's object and slot displays (16 x 16 on white, the link symbol 8 x 8): the
default class bitmap, the undefined object, the copy and link lists, the link symbol, and the nine slot-state
bitmaps, which combine where a slot's value comes from (a user's slot, a calculation, an external program) with
what it holds (its default, a value the user typed, a function the user wrote). Run from this folder; the files
are kept in the repository."""
import importlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
workbench = importlib.import_module("make-workbench-bitmaps")
Canvas, box, outline, glyph = workbench.Canvas, workbench.box, workbench.outline, workbench.glyph
workbench.COLOURS.update({"W": (0xFF, 0xFF, 0xFF), "o": (0xE0, 0x80, 0x20)})


def picture(name, draw, size=16):
    c = Canvas(size, size, "W")
    draw(c)
    c.save(name)


def default_object(c):
    # A box seen from a corner.
    c.paint(box(3, 6, 10, 13), "y")
    c.paint(box(11, 4, 12, 11), "o")
    c.paint(glyph(4, 3, ["   kkkkkk", "  k     kk", " k     k k", "kkkkkkkk  k"]), "k")
    c.paint(outline(3, 6, 11, 14) | glyph(12, 6, ["k", "k", "k", "k", "k", "k", "k"]) | glyph(11, 12, [" k", "k "]),
            "k")


def undefined_object(c):
    c.paint({(x, y) for (x, y) in outline(2, 1, 13, 14) if (x + y) % 2 == 0}, "g")
    c.paint(glyph(5, 3, [" kkkk ", "kk  kk", "    kk", "   kk ", "  kk  ", "  kk  ", "      ", "  kk  ", "  kk  "]),
            "b")


def pages(c):
    for step in (0, 2, 4):
        c.paint(box(1 + step, 1 + step, 9 + step, 10 + step), "W")
        c.paint(outline(1 + step, 1 + step, 9 + step, 10 + step), "k")
    c.paint(box(7, 8, 11, 8) | box(7, 10, 11, 10) | box(7, 12, 10, 12), "g")


def copy_list(c):
    pages(c)


def link_list(c):
    pages(c)
    c.paint(glyph(0, 10, ["bbb  ", "b b  ", "bbbbb", "  b b", "  bbb"]), "b")


def link_symbol(c):
    # A bent arrow: the slot refers to an object that lives elsewhere.
    c.paint(glyph(0, 0, ["   bbbb ", "     bb ", "    b b ", "b  b  b ", "b b     ", "bb      ", "bbbbbbb ",
                         "        "]), "b")


SOURCES = {
    # A user's slot: a person.
    "User": (glyph(1, 2, [" kk ", "kkkk", " kk ", "kkkk", "kkkk", "k  k", "k  k"]), "b"),
    # A calculation: a function sign.
    "Function": (glyph(1, 2, ["  kk", " k  ", "kkkk", " k  ", " k  ", " k  ", "k   "]), "r"),
    # An external program: an arrow coming in.
    "External": (glyph(0, 3, ["   k ", "    k", "kkkkk", "    k", "   k "]), "G"),
}

STATES = {
    # The class default: nothing more.
    "": None,
    # A value the user typed: a small field with an equals sign.
    "Value": lambda c: (c.paint(box(7, 8, 14, 14), "W"), c.paint(outline(7, 8, 14, 14), "k"),
                        c.paint(box(9, 10, 12, 10) | box(9, 12, 12, 12), "k")),
    # A function the user wrote: a pencil.
    "Function": lambda c: c.paint(glyph(7, 7, ["      kk", "     kyk", "    kyk ", "   kyk  ", "  kyk   ", " kyk    ",
                                               "kkk     ", "kk      "]), "o"),
}


def slot_state(source, state):
    def draw(c):
        points, colour = SOURCES[source]
        c.paint(points, colour)
        if STATES[state]:
            STATES[state](c)
    return draw


picture("TAMGUI_DefaultBitmap.bmp", default_object)
picture("TAMGUI_UndefinedBitmap.bmp", undefined_object)
picture("TAMGUI_CopyListBitmap.bmp", copy_list)
picture("TAMGUI_LinkListBitmap.bmp", link_list)
picture("TAMGUI_LinkSymbolBitmap.bmp", link_symbol, 8)

# The names of the nine: "User", "Function" (a calculation) or "External", then what overrides the default.
NAMES = {
    ("User", ""): "TAMGUI_UserBitmap",
    ("User", "Value"): "TAMGUI_UserValueBitmap",
    ("User", "Function"): "TAMGUI_UserFunctionBitmap",
    ("Function", ""): "TAMGUI_FunctionBitmap",
    ("Function", "Value"): "TAMGUI_FunctionOverriddenByValueBitmap",
    ("Function", "Function"): "TAMGUI_FunctionOverriddenByFunctionBitmap",
    ("External", ""): "TAMGUI_ExternalBitmap",
    ("External", "Value"): "TAMGUI_ExternalValueBitmap",
    ("External", "Function"): "TAMGUI_ExternalFunctionBitmap",
}
for (source, state), name in NAMES.items():
    picture(name + ".bmp", slot_state(source, state))
