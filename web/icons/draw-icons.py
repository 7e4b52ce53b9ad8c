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
    # An indexed picture of the three colours, two bits a pixel; each row
    # filtered by the one above it (Up), so that a row scaled up from the
    # one before is all zeros.
    scale = int(size * share) // len(PICTURE)
    margin = (size - scale * len(PICTURE)) // 2
    order = [".", "b", "c"]
    index = {key: order.index(key) for key in order}
    rows = [[0] * size for _ in range(margin)]
    for line in PICTURE:
        row = [0] * margin + [index[p] for p in line for _ in range(scale)]
        rows.extend([row + [0] * (size - len(row))] * scale)
    rows.extend([[0] * size for _ in range(size - len(rows))])

    def packed(row):
        return bytes((row[i] << 6) | (row[i + 1] << 4) | (row[i + 2] << 2) | row[i + 3]
                     for i in range(0, size, 4))

    data = b""
    before = bytes(size // 4)
    for row in rows:
        line = packed(row)
        data += b"\2" + bytes((a - b) & 0xFF for a, b in zip(line, before))
        before = line

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 2, 3, 0, 0, 0)
    palette = b"".join(bytes(COLOURS[key]) for key in order)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", palette)
            + chunk(b"IDAT", zlib.compress(data, 9)) + chunk(b"IEND", b""))


here = os.path.dirname(os.path.abspath(__file__))
for name, size, share in (("kemi-192", 192, 1.0), ("kemi-512", 512, 1.0),
                          ("kemi-180", 180, 1.0), ("kemi-maskable-512", 512, 0.6)):
    with open(os.path.join(here, f"{name}.png"), "wb") as out:
        out.write(png(size, share))
