"""Makes the page's Japanese faces from IPAPGothic, each with a character's glyph composition
rules and without what a page that draws only horizontal text never uses: the bytecode
hinting (nearly half the file), the vertical forms and metrics, and the glyph names. The IPA
Font License asks a changed font to carry a name of its own, so the faces are renamed.

Three faces, each holding the one before it, so that a page downloads no more than its table
needs:
- sheet-gothic-basic.ttf: ASCII and Latin-1, the kana (half-width ones too), the symbols of
  JIS X 0208, and every character of the COVERED files (the sheet's captions and messages,
  the example table, in UTF-8 or CP932);
- sheet-gothic-common.ttf: and the 2,965 kanji of JIS X 0208's first level, the common ones;
- sheet-gothic.ttf: every character the font maps (a player's table may name a power with
  any of them).
faces.json lists the characters of the first two as ranges of code points, for the page to
choose by.

Usage: make-font.py IPAGP_TTF OUTPUT_FOLDER COVERED_FILE...
"""
import json
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Combat Sheet Gothic"
POSTSCRIPT = "CombatSheetGothic-Regular"


def cp932_characters(lead_bytes):
    """The characters that CP932's double bytes with these lead bytes stand for."""
    characters = set()
    for lead in lead_bytes:
        for trail in range(0x40, 0xFD):
            try:
                characters.update(map(ord, bytes([lead, trail]).decode("cp932")))
            except UnicodeDecodeError:
                pass
    return characters


def first_level_kanji():
    # Rows 16 to 47 of JIS X 0208: lead bytes 0x88 (from 0x9F) to 0x98 (to 0x72) in CP932.
    kanji = set()
    for lead in range(0x88, 0x99):
        for trail in range(0x40, 0xFD):
            if (lead, trail) < (0x88, 0x9F) or (lead, trail) > (0x98, 0x72):
                continue
            try:
                kanji.update(map(ord, bytes([lead, trail]).decode("cp932")))
            except UnicodeDecodeError:
                pass
    return kanji


def make_face(source, characters, output):
    options = subset.Options()
    options.layout_features = ["ccmp"]
    options.hinting = False
    options.glyph_names = False
    options.drop_tables += ["vhea", "vmtx"]
    options.name_IDs = [0, 13, 14]  # the copyright and the licence stay as they are
    options.name_languages = ["*"]
    # The source's own dates are kept, so that two builds give the same bytes.
    font = TTFont(source, recalcTimestamp=False)
    version = font["head"].fontRevision
    characters &= set(font.getBestCmap())
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=characters)
    subsetter.subset(font)
    lost = characters - set(font.getBestCmap())
    if lost:
        sys.exit(f"make-font.py: {len(lost)} characters lost, U+{min(lost):04X} the first")

    names = font["name"]
    described = {
        1: FAMILY,
        2: "Regular",
        3: f"{FAMILY} {version:.2f}",
        4: FAMILY,
        5: f"Version {version:.2f}",
        6: POSTSCRIPT,
        10: "Derived from IPAPGothic 003.03 for the combat sheet's web page: characters chosen, "
        "hinting, vertical forms and glyph names removed.",
    }
    for name_id, text in described.items():
        names.setName(text, name_id, 3, 1, 0x409)
        names.setName(text, name_id, 1, 0, 0)
    font.save(output, reorderTables=True)
    return characters


def ranges(characters):
    spans = []
    for c in sorted(characters):
        if spans and spans[-1][1] == c - 1:
            spans[-1][1] = c
        else:
            spans.append([c, c])
    return spans


def main(source, folder, *covered_files):
    every = set(TTFont(source).getBestCmap())
    basic = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100)) | set(range(0xFF61, 0xFFA0))
    basic |= cp932_characters(range(0x81, 0x85))  # JIS X 0208's rows 1 to 8: no kanji
    for name in covered_files:
        with open(name, "rb") as file:
            data = file.read()
        try:
            basic.update(map(ord, data.decode("utf-8")))
        except UnicodeDecodeError:  # a table in CP932, as the example is
            basic.update(map(ord, data.decode("cp932")))
    common = basic | first_level_kanji()
    faces = []
    for file, characters in (("sheet-gothic-basic.ttf", basic),
                             ("sheet-gothic-common.ttf", common)):
        kept = make_face(source, set(characters), os.path.join(folder, file))
        faces.append({"file": file, "ranges": ranges(kept)})
    make_face(source, every, os.path.join(folder, "sheet-gothic.ttf"))
    faces.append({"file": "sheet-gothic.ttf"})
    with open(os.path.join(folder, "faces.json"), "w", encoding="utf-8") as out:
        json.dump(faces, out, separators=(",", ":"))


if __name__ == "__main__":
    main(*sys.argv[1:])
