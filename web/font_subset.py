#!/usr/bin/env python3
"""Cuts the interface font down to the characters the game can show, for the page.

Usage: font_subset.py FONT[:FACE] OUT.ttf SOURCE_DIR...

Keeps printable ASCII, Latin-1, general punctuation, arrows and simple shapes, and
every other character found in the game's data files and sources (the Chinese texts
among them), so the page downloads a few hundred kilobytes instead of the whole font.
"""
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont


def wanted_characters(dirs):
    chars = set(range(0x20, 0x7F)) | set(range(0xA0, 0x180))
    chars |= set(range(0x2000, 0x2070)) | set(range(0x2190, 0x2200)) | set(range(0x25A0, 0x2600))
    chars |= set(range(0x3000, 0x3040)) | set(range(0xFF00, 0xFF60))
    for d in dirs:
        for path in pathlib.Path(d).rglob("*"):
            if path.suffix not in (".json", ".cpp", ".h") or not path.is_file():
                continue
            try:
                text = path.read_text(encoding="utf-8")
            except UnicodeDecodeError:
                continue
            chars |= {ord(c) for c in text if ord(c) >= 0x80}
    return chars


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    font_arg, out = sys.argv[1], sys.argv[2]
    path, _, face = font_arg.partition(":")
    font = TTCollection(path).fonts[int(face or 0)] if path.endswith(".ttc") else TTFont(path)
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False
    sub = subset.Subsetter(options)
    sub.populate(unicodes=wanted_characters(sys.argv[3:]))
    sub.subset(font)
    font.save(out)


if __name__ == "__main__":
    main()
