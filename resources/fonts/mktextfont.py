#!/usr/bin/env python3
"""Derives the program's print font from one face of a Noto CJK collection.

Noto CJK draws a CJK radical and its ideograph (⼈ U+2F08 and 人 U+4EBA), and some other pairs
(U+2003 and U+3000, U+02BB and U+2018, ...), with one glyph. A PDF writer that maps each glyph back to
the lowest code point that reaches it then puts the radical, not the ideograph, into the text layer.
The derived font keeps every glyph and table as it is, maps the printable ASCII characters to the
face's half-width forms (as 宋体 and 黑体 draw them), drops the cmap entries of the code points that
only share a glyph with a better-known one (GB 2312, then GBK, then a unified ideograph), and takes
its own family name so that it never mixes with the installed face.

usage: mktextfont.py SOURCE.ttc "Noto Serif CJK SC" "MRR Serif CJK SC" OUTPUT.otf
"""
import re
import sys
import unicodedata
from collections import defaultdict

from fontTools.ttLib import TTFont


def encodes(codec, code):
    try:
        chr(code).encode(codec)
        return True
    except UnicodeEncodeError:
        return False


def is_unified_ideograph(code):
    return 0x4E00 <= code <= 0x9FFF or 0x3400 <= code <= 0x4DBF or 0x20000 <= code <= 0x3FFFF


def rank(code):
    """Higher is the code point a Chinese document more likely holds for a shared glyph."""
    return (encodes("gb2312", code), encodes("gbk", code), is_unified_ideograph(code),
            unicodedata.normalize("NFKC", chr(code)) == chr(code))


def dropped_code_points(best_cmap):
    by_glyph = defaultdict(list)
    for code, glyph in best_cmap.items():
        by_glyph[glyph].append(code)
    dropped = set()
    for codes in by_glyph.values():
        if len(codes) < 2:
            continue
        best = max(rank(c) for c in codes)
        dropped.update(c for c in codes if rank(c) < best)
    return dropped


def face_of(path, family):
    number = 0
    while True:
        font = TTFont(path, fontNumber=number, lazy=True, recalcBBoxes=False, recalcTimestamp=False)
        names = {font["name"].getDebugName(i) for i in (1, 16)}
        if family in names:
            return font
        number += 1


def rename(font, old_family, new_family):
    """The new family in every name record, the PostScript form ("NotoSerifCJKsc") included."""
    spaced = re.compile(re.escape(old_family), re.IGNORECASE)
    joined = re.compile(re.escape(old_family.replace(" ", "")), re.IGNORECASE)
    new_joined = new_family.replace(" ", "")
    for record in font["name"].names:
        text = record.toUnicode()
        renamed = joined.sub(new_joined[:-2] + new_joined[-2:].lower(), spaced.sub(new_family, text))
        if renamed != text:
            record.string = renamed


def half_width_glyphs(font):
    """The half-width form ('hwid') of every glyph that has one, from the face's own substitutions."""
    gsub = font["GSUB"].table
    lookups = set()
    for record in gsub.FeatureList.FeatureRecord:
        if record.FeatureTag == "hwid":
            lookups.update(record.Feature.LookupListIndex)
    forms = {}
    for index in sorted(lookups):
        lookup = gsub.LookupList.Lookup[index]
        for subtable in lookup.SubTable:
            if lookup.LookupType == 7:
                subtable = subtable.ExtSubTable
            if hasattr(subtable, "mapping"):
                forms.update(subtable.mapping)
    return forms


def use_half_width_ascii(font):
    """Maps the printable ASCII characters to their half-width glyphs, as the faces the program stands
    in for (宋体 and 黑体) draw them: every Latin letter, digit and mark half an em wide. The layouts
    were made for those widths: a licence number of 13 digits fits its column, and the marks of a text
    such as 两边加'.' stay apart."""
    forms = half_width_glyphs(font)
    for table in font["cmap"].tables:
        if not hasattr(table, "cmap") or table.format == 14:
            continue
        for code in range(0x21, 0x7F):
            glyph = table.cmap.get(code)
            if glyph in forms:
                table.cmap[code] = forms[glyph]


def main(source, family, new_family, output):
    font = face_of(source, family)
    use_half_width_ascii(font)
    dropped = dropped_code_points(font.getBestCmap())
    for table in font["cmap"].tables:
        if hasattr(table, "cmap") and table.format != 14:
            for code in dropped:
                table.cmap.pop(code, None)
    rename(font, family, new_family)
    font.save(output)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
