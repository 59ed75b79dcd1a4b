#!/usr/bin/env python3
"""Draws the small pictures of the sample quizzes (PNG, and JPEG through cjpeg).

Run from anywhere: python3 tests/data/quiz/make_pictures.py
"""
import os
import struct
import subprocess
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


class Canvas:
    def __init__(self, w, h, bg):
        self.w, self.h = w, h
        self.px = [list(bg) for _ in range(w * h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = list(c)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.px[y * self.w + x] = list(c)

    def vgradient(self, top, bottom):
        for y in range(self.h):
            t = y / max(1, self.h - 1)
            c = [int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)]
            for x in range(self.w):
                self.px[y * self.w + x] = list(c)

    def circle(self, cx, cy, r, c):
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, c)

    def polygon(self, pts, c):
        ys = [p[1] for p in pts]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            xs = []
            n = len(pts)
            for i in range(n):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % n]
                if (y0 <= y < y1) or (y1 <= y < y0):
                    xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for x in range(int(round(xs[i])), int(round(xs[i + 1]))):
                    self.put(x, y, c)

    def png(self, path):
        raw = b"".join(
            b"\x00" + bytes(v for p in self.px[y * self.w:(y + 1) * self.w] for v in p)
            for y in range(self.h))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
            f.write(chunk(b"IEND", b""))

    def jpeg(self, path):
        ppm = b"P6 %d %d 255\n" % (self.w, self.h) + bytes(v for p in self.px for v in p)
        out = subprocess.run(["cjpeg", "-quality", "80", "-optimize"], input=ppm,
                             capture_output=True, check=True).stdout
        with open(path, "wb") as f:
            f.write(out)


SKY, STONE, DARK = (150, 200, 240), (200, 185, 160), (70, 60, 55)


def cathedrale():
    c = Canvas(320, 200, SKY)
    c.vgradient((120, 180, 235), (220, 235, 250))
    c.rect(0, 170, 320, 200, (90, 140, 80))
    c.rect(60, 60, 110, 170, STONE)
    c.rect(210, 60, 260, 170, STONE)
    c.rect(110, 95, 210, 170, STONE)
    c.polygon([(60, 60), (85, 20), (110, 60)], DARK)
    c.polygon([(210, 60), (235, 20), (260, 60)], DARK)
    c.circle(160, 120, 18, (170, 60, 90))
    c.rect(145, 140, 175, 170, DARK)
    return c


def pont():
    c = Canvas(360, 180, SKY)
    c.vgradient((160, 205, 240), (230, 240, 250))
    c.rect(0, 120, 360, 180, (50, 110, 160))
    c.rect(0, 80, 360, 100, STONE)
    for x in (40, 140, 240):
        c.polygon([(x, 100), (x + 80, 100), (x + 70, 140), (x + 10, 140)], STONE)
        c.circle(x + 40, 132, 26, (50, 110, 160))
    return c


def fontaine():
    c = Canvas(240, 300, SKY)
    c.vgradient((170, 210, 240), (240, 240, 230))
    c.rect(30, 230, 210, 270, STONE)
    c.rect(105, 120, 135, 230, STONE)
    c.polygon([(60, 120), (180, 120), (150, 140), (90, 140)], STONE)
    for dx in (-40, 40):
        c.polygon([(120, 110), (120 + dx, 180), (120 + dx // 2, 180)], (110, 170, 230))
    c.circle(120, 95, 20, (240, 200, 80))
    return c


def animal(body, accent, shape):
    c = Canvas(200, 200, (245, 240, 225))
    c.circle(100, 100, 90, body)
    if shape == "lion":
        c.circle(100, 100, 55, accent)
        c.circle(100, 100, 38, body)
        c.circle(85, 92, 6, DARK)
        c.circle(115, 92, 6, DARK)
    elif shape == "dauphin":
        c.polygon([(30, 120), (110, 70), (170, 95), (110, 125)], accent)
        c.polygon([(100, 75), (120, 45), (125, 80)], accent)
    elif shape == "aigle":
        c.polygon([(20, 80), (100, 120), (180, 80), (100, 150)], accent)
        c.circle(100, 85, 18, accent)
    else:
        c.circle(100, 70, 22, accent)
        c.polygon([(80, 95), (120, 95), (130, 150), (70, 150)], accent)
        c.polygon([(70, 150), (100, 140), (130, 170)], accent)
    return c


def blason(top, bottom, mark):
    c = Canvas(180, 220, (250, 250, 250))
    c.polygon([(20, 20), (160, 20), (160, 120), (90, 200), (20, 120)], top)
    c.polygon([(20, 110), (160, 110), (160, 120), (90, 200), (20, 120)], bottom)
    c.circle(90, 70, 28, mark)
    return c


def chateau():
    c = Canvas(300, 200, SKY)
    c.vgradient((130, 185, 235), (225, 235, 245))
    c.rect(0, 175, 300, 200, (100, 150, 80))
    for x in (30, 110, 190, 250):
        c.rect(x, 70, x + 30, 175, STONE)
        c.polygon([(x - 5, 70), (x + 15, 35), (x + 35, 70)], (160, 60, 50))
    c.rect(50, 110, 260, 175, STONE)
    return c


def main():
    sample = os.path.join(HERE, "QZ001", "Images")
    os.makedirs(sample, exist_ok=True)
    cathedrale().jpeg(os.path.join(sample, "cathedrale.jpg"))
    pont().jpeg(os.path.join(sample, "pont.jpg"))
    fontaine().png(os.path.join(sample, "fontaine.png"))
    animal((230, 200, 120), (180, 110, 40), "lion").png(os.path.join(sample, "lion.png"))
    animal((180, 220, 240), (60, 110, 170), "dauphin").png(os.path.join(sample, "dauphin.png"))
    animal((220, 220, 200), (110, 80, 50), "aigle").png(os.path.join(sample, "aigle.png"))
    animal((200, 235, 220), (40, 140, 120), "sirene").png(os.path.join(sample, "sirene.png"))
    blason((30, 60, 150), (200, 30, 40), (240, 200, 40)).png(os.path.join(sample, "blason_a.png"))
    blason((200, 30, 40), (30, 120, 60), (250, 250, 250)).png(os.path.join(sample, "blason_b.png"))
    blason((240, 200, 40), (30, 30, 30), (200, 30, 40)).png(os.path.join(sample, "blason_c.png"))
    blason((30, 120, 60), (240, 240, 240), (30, 60, 150)).png(os.path.join(sample, "blason_d.png"))
    chateau().jpeg(os.path.join(sample, "chateau.jpg"))

    missing = os.path.join(HERE, "missing_picture", "Images")
    os.makedirs(missing, exist_ok=True)
    pont().jpeg(os.path.join(missing, "pont.jpg"))


if __name__ == "__main__":
    main()
