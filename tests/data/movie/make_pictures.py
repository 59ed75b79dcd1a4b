#!/usr/bin/env python3
"""Draws the pictures beside the test movies (PNG, straight from zlib).

Run from anywhere: python3 tests/data/movie/make_pictures.py
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(path, w, h, pixel):
    rows = b""
    for y in range(h):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(w))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def photo(x, y):
    # A landscape: sky, a sun, green hills.
    if (x - 30) ** 2 + (y - 10) ** 2 <= 36:
        return (255, 214, 10, 255)
    if y > 22 + 4 * ((x % 16) - 8) ** 2 // 64:
        return (47, 158, 68, 255)
    return (116, 192, 252, 255)


if __name__ == "__main__":
    os.makedirs(os.path.join(HERE, "pictures"), exist_ok=True)
    write_png(os.path.join(HERE, "pictures", "photo.png"), 40, 30, photo)
