"""The page's cut-down faces against the faces they come from, with fontTools:

    font_subsets.py SITE FACES CHARACTERS

every character a caption can show (CHARACTERS, which the build writes from the design) has in
each subset (in FACES, where the build cuts them) the glyph of the whole face, drawn, hinted and
spaced the same; the subsets carry none of the names the faces' licence reserves, the page in
SITE carries each one's very bytes, and the licence is in the site beside it; and cutting a face
again makes the same bytes (a new page would make a new offline worker).
"""
import base64
import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from fontTools.ttLib import TTFont

FACES = Path("/usr/share/fonts/truetype/liberation2")
CUTTER = Path(__file__).resolve().parents[2] / "web/subset_font.py"
LICENCE = Path("/usr/share/doc/fonts-liberation2/copyright")
STYLES = {"Bold": "Bold", "BoldItalic": "Bold Italic"}


def reserved_names():
    """The names the licence's copyright lines reserve ("with Reserved Font Name X.")."""
    names = []
    for line in re.findall(r"with Reserved Font(?: Name)? ([^.]+)\.", LICENCE.read_text()):
        names += re.split(r", | and ", line)
    return names


def glyph_of(font, character):
    """What the canvas takes of a character's glyph: outline, instructions, advance, side bearing."""
    name = font.getBestCmap()[ord(character)]
    glyf = font["glyf"]
    coordinates, ends, flags = glyf[name].getCoordinates(glyf)
    program = glyf[name].program.getBytecode() if hasattr(glyf[name], "program") else b""
    return list(coordinates), ends, list(flags), program, font["hmtx"][name]


class Subsets(unittest.TestCase):
    site = Path()
    faces_folder = Path()
    characters = ""

    def faces(self):
        """Each style's subset and the whole face it comes from."""
        return [(style, TTFont(self.faces_folder / f"LapkorSans-{style}.woff2"),
                 TTFont(FACES / f"LiberationSans-{style}.ttf")) for style in STYLES]

    def test_every_character_a_caption_can_show_has_the_whole_face_glyph(self):
        self.assertIn("ó", self.characters)
        self.assertIn("-", self.characters)
        for _, subset, whole in self.faces():
            self.assertEqual(subset.flavor, "woff2")
            for character in self.characters:
                self.assertIn(ord(character), subset.getBestCmap(), repr(character))
                self.assertEqual(glyph_of(subset, character), glyph_of(whole, character),
                                 repr(character))

    def test_the_face_is_hinted_and_measured_as_the_whole(self):
        for _, subset, whole in self.faces():
            for table in ["fpgm", "prep", "cvt ", "gasp"]:
                self.assertEqual(subset[table].compile(subset), whole[table].compile(whole), table)
            for table, fields in [("head", ["unitsPerEm"]),
                                  ("hhea", ["ascent", "descent", "lineGap"]),
                                  ("OS/2", ["sTypoAscender", "sTypoDescender", "sTypoLineGap",
                                            "usWinAscent", "usWinDescent", "fsSelection"])]:
                for field in fields:
                    self.assertEqual(getattr(subset[table], field), getattr(whole[table], field),
                                     f"{table}.{field}")
            self.assertIn("kern", [feature.FeatureTag
                                   for feature in subset["GPOS"].table.FeatureList.FeatureRecord])

    def test_the_subset_has_a_name_of_its_own_and_keeps_the_notices(self):
        reserved = reserved_names()
        self.assertIn("Liberation", reserved)
        for style, subset, whole in self.faces():
            name = subset["name"]
            for record in name.names:
                for word in reserved:
                    self.assertNotIn(word.lower(), record.toUnicode().lower(), record.nameID)
            self.assertEqual(name.getDebugName(1), "Lapkor Sans")
            self.assertEqual(name.getDebugName(2), STYLES[style])
            self.assertEqual(name.getDebugName(6), f"LapkorSans-{style}")
            for notice in [0, 13, 14]:  # copyright, licence, licence address
                self.assertEqual(name.getDebugName(notice), whole["name"].getDebugName(notice))

    def test_cutting_a_face_again_makes_the_same_bytes(self):
        with tempfile.TemporaryDirectory() as folder:
            again = Path(folder) / "again.woff2"
            characters = Path(folder) / "characters.txt"
            characters.write_text(self.characters + "\n", encoding="utf-8")
            subprocess.run([sys.executable, CUTTER, FACES / "LiberationSans-Bold.ttf", characters,
                            again, "Lapkor Sans"], check=True)
            self.assertEqual(again.read_bytes(), (self.faces_folder / "LapkorSans-Bold.woff2").read_bytes())

    def test_the_page_carries_each_subset(self):
        page = (self.site / "index.html").read_text(encoding="utf-8")
        for style in STYLES:
            subset = (self.faces_folder / f"LapkorSans-{style}.woff2").read_bytes()
            self.assertIn(f'"LapkorSans-{style}.woff2": "{base64.b64encode(subset).decode()}"', page)

    def test_the_licence_is_in_the_site(self):
        self.assertEqual((self.site / "LapkorSans-LICENSE.txt").read_bytes(), LICENCE.read_bytes())


if __name__ == "__main__":
    Subsets.site = Path(sys.argv[1])
    Subsets.faces_folder = Path(sys.argv[2])
    Subsets.characters = Path(sys.argv[3]).read_text(encoding="utf-8").rstrip("\n")
    unittest.main(argv=sys.argv[:1], verbosity=2)
