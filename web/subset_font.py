"""Cuts a face down to the characters the window's captions can show, for the page.

    subset_font.py FACE CHARACTERS OUT.woff2 FAMILY

Only the characters of the file CHARACTERS (UTF-8, one line) are kept, each glyph with its outline, its
advance, its hinting and the layout features that place it, so that a caption drawn with the
subset has the pixels it has with the whole face. The subset is a modified version of the face,
which its licence forbids to present under the face's reserved name: the name table calls it
FAMILY, keeps the copyright and licence notices and drops the records that name the original
(its trademark notice and description).
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# Name table records: the names a font is presented under, and those the subset leaves out,
# which would name the original: its trademark notice, its description and the typographic
# family and style, should a face have them.
FAMILY, SUBFAMILY, UNIQUE, FULL, POSTSCRIPT = 1, 2, 3, 4, 6
DROPPED = {7, 10, 16, 17}


def rename(font, family):
    name = font["name"]
    style = name.getDebugName(SUBFAMILY)
    version = name.getDebugName(5)
    names = {
        FAMILY: family,
        UNIQUE: f"{family} {style}; {version}; subset",
        FULL: f"{family} {style}",
        POSTSCRIPT: f"{family.replace(' ', '')}-{style.replace(' ', '')}",
    }
    name.names = [record for record in name.names if record.nameID not in DROPPED]
    for record in name.names:
        if record.nameID in names:
            record.string = names[record.nameID]


def main(face, characters_file, out, family):
    with open(characters_file, encoding="utf-8") as characters:
        text = characters.read().rstrip("\n")
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]  # the font editor's time stamps
    # The whole face's time stamp, so that a build makes the same bytes and thus the same worker.
    font = TTFont(face, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    rename(font, family)
    font.flavor = "woff2"
    font.save(out)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit("usage: subset_font.py FACE CHARACTERS OUT.woff2 FAMILY")
    main(*sys.argv[1:])
