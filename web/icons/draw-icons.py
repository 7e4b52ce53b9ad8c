#!/usr/bin/python3
# Draws the page's icons: the title's colours (light cyan on brown, on red)
# in a 16 x 16 pixel letter K, scaled up without smoothing to 192 and 512
# pixels; for iOS home screens 180 pixels (the picture centred on the red);
# and a maskable 512, the picture within the middle 60 % that every mask
# keeps. Needs nothing but Python.   web/icons/draw-icons.py
import os
import struct
import zlib

PICTURE = [
    "bbbbbbbbbbbbbbbb",
    "b..............b",
    "b..............b",
    "b...cc.....cc..b",
    "b...cc....cc...b",
    "b...cc...cc....b",
    "b...cc..cc.....b",
    "b...cc.cc......b",
    "b...cccc.......b",
    "b...ccccc......b",
    "b...cc..cc.....b",
    "b...cc...cc....b",
    "b...cc....cc...b",
    "b...cc.....cc..b",
    "b..............b",
    "bbbbbbbbbbbbbbbb",
]
COLOURS = {".": (0xAA, 0x00, 0x00), "b": (0xAA, 0x55, 0x00), "c": (0x55, 0xFF, 0xFF)}


def png(size, share=1.0):
    scale = int(size * share) // len(PICTURE)
    margin = (size - scale * len(PICTURE)) // 2
    red = bytes(COLOURS["."])
    blank = b"\0" + red * size
    rows = [blank] * margin
    for line in PICTURE:
        row = red * margin + b"".join(bytes(COLOURS[p]) * scale for p in line)
        rows.extend([b"\0" + row + red * (size - margin - scale * len(PICTURE))] * scale)
    rows.extend([blank] * (size - len(rows)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


here = os.path.dirname(os.path.abspath(__file__))
for name, size, share in (("kemi-192", 192, 1.0), ("kemi-512", 512, 1.0),
                          ("kemi-180", 180, 1.0), ("kemi-maskable-512", 512, 0.6)):
    with open(os.path.join(here, f"{name}.png"), "wb") as out:
        out.write(png(size, share))
