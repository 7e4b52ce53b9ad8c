#!/usr/bin/python3
# Cuts the screen font of the web page out of the 8 x 16 VGA font of Debian's
# fonts-pc package: only the 256 glyphs of code page 437 (the code points of
# the table in src/screen/cp437.h), no hinting, as WOFF2.
#   apt-get install fonts-pc python3-fonttools python3-brotli
#   web/font/cut-font.py
import glob
import os
import re
import sys

from fontTools import subset

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.join(here, "..", "..")

sources = sorted(glob.glob("/usr/share/fonts/pc/*VGA8.ttf"))
if not sources:
    sys.exit("cut-font.py: no 8 x 16 VGA font in /usr/share/fonts/pc (apt-get install fonts-pc)")

with open(os.path.join(root, "src", "screen", "cp437.h"), encoding="utf-8") as header:
    text = header.read()
table = text[text.index("Cp437Glyphs"):]
table = table[table.index("{") + 1:table.index("};")]
table = re.sub(r"//[^\n]*", "", table)
glyphs = re.findall(r"U'(\\u[0-9A-Fa-f]{4}|\\.|[^'])'", table)
if len(glyphs) != 256:
    sys.exit(f"cut-font.py: read {len(glyphs)} glyphs from cp437.h, not 256")
points = sorted({int(g[2:], 16) if g.startswith("\\u") else ord(g[-1]) for g in glyphs})

options = subset.Options()
options.flavor = "woff2"
options.hinting = False
options.layout_features = []
options.name_IDs = ["*"]  # the copyright and the licence stay with the font
options.notdef_outline = True
font = subset.load_font(sources[0], options)
subsetter = subset.Subsetter(options)
subsetter.populate(unicodes=points)
subsetter.subset(font)
out = os.path.join(here, "kemi-vga.woff2")
subset.save_font(font, out, options)
print(f"{out}: {len(points)} code points, {os.path.getsize(out)} bytes")
