#!/usr/bin/env python3
"""Draws resources/shadows/disc-10.png: a black disc blurred at its edge, the shadow of the
round badges. 120 pixels square, a disc of radius 50 and a Gaussian edge of deviation 3.3, so
the shadow reaches a tenth of the disc's width past it at any size it is stretched to.
Usage: scripts/draw-disc-shadow.py resources/shadows/disc-10.png"""
import math
import struct
import sys
import zlib

SIZE, RADIUS, DEVIATION = 120, 50.0, 3.3


def alpha(x, y):
    # Past a disc much wider than the blur, its blurred edge is the blur of a straight edge.
    distance = math.hypot(x + 0.5 - SIZE / 2, y + 0.5 - SIZE / 2)
    return 0.5 * math.erfc((distance - RADIUS) / (DEVIATION * math.sqrt(2)))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


rows = b"".join(b"\0" + b"".join(bytes((0, 0, 0, round(255 * alpha(x, y)))) for x in range(SIZE))
                for y in range(SIZE))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
with open(sys.argv[1], "wb") as out:
    out.write(png)
