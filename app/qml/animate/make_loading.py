#!/usr/bin/env python3
"""Draws the frames of the waiting animation and packs them into webp/loading.webp.

A faint ring with a bright quarter arc that turns once over twelve frames; 48 px square frames
for a 24 px control on high-density screens. Needs img2webp (Debian package webp).
Run from this folder: python3 make_loading.py
"""
import math
import os
import struct
import subprocess
import tempfile
import zlib

SIZE = 48
FRAMES = 12
RADIUS = 17.0
WIDTH = 5.0


def png(pixels):
    rows = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


def coverage(x, y):
    """How much of the ring's stroke covers pixel (x, y), from 4 x 4 samples."""
    hits = 0
    for sy in range(4):
        for sx in range(4):
            dx = x + (sx + 0.5) / 4 - SIZE / 2
            dy = y + (sy + 0.5) / 4 - SIZE / 2
            if abs(math.hypot(dx, dy) - RADIUS) <= WIDTH / 2:
                hits += 1
    return hits / 16


def frame(index):
    start = index * 2 * math.pi / FRAMES
    pixels = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            cover = coverage(x, y)
            angle = math.atan2(y + 0.5 - SIZE / 2, x + 0.5 - SIZE / 2) % (2 * math.pi)
            lit = (angle - start) % (2 * math.pi) < math.pi / 2
            alpha = round(255 * cover * (0.9 if lit else 0.18))
            row += [255, 255, 255, alpha]
        pixels.append(row)
    return png(pixels)


def main():
    with tempfile.TemporaryDirectory() as folder:
        names = []
        for index in range(FRAMES):
            name = os.path.join(folder, "frame%02d.png" % index)
            with open(name, "wb") as out:
                out.write(frame(index))
            names.append(name)
        os.makedirs("webp", exist_ok=True)
        subprocess.run(["img2webp", "-loop", "0", "-lossless", "-d", "83", *names,
                        "-o", "webp/loading.webp"], check=True)


if __name__ == "__main__":
    main()
