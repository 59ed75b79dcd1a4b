"""Illustrated scenes of the town, drawn with vector shapes on a 1280 x 800 design frame
and scaled to the size asked. A picture of the sources names its scene and a few options
(sky, seed, a label); the scene composes the elements below."""
import math

from draw import (CREAM, FACADE_COLOURS, GRANITE, GRASS, INK, LEAF, LEAF_DARK, LIMESTONE,
                  LIMESTONE_DARK, NAVY, NAVY_DARK, ORANGE, SAND, SHUTTER_COLOURS, SLATE, STONE,
                  TILE, TILE_DARK, WATER, WATER_LIGHT, WHITE, WOOD, WOOD_LIGHT, Canvas, mix, rng)

W, H = 1280, 800

SKIES = {
    "day": [(0, (0x8F, 0xC3, 0xE6)), (1, (0xE4, 0xF1, 0xF6))],
    "morning": [(0, (0xA9, 0xCB, 0xE2)), (0.75, (0xF6, 0xE3, 0xC8)), (1, (0xF8, 0xD8, 0xB0))],
    "evening": [(0, (0x3E, 0x5C, 0x8A)), (0.6, (0xE8, 0x9C, 0x6A)), (1, (0xF5, 0xC7, 0x86))],
    "grey": [(0, (0xA8, 0xB3, 0xBD)), (1, (0xE2, 0xE4, 0xE2))],
}


# ---- sky, ground, water ----

def sky(c, kind, r, horizon=560):
    c.vertical(0, horizon, SKIES.get(kind, SKIES["day"]))
    c.cr.rectangle(0, 0, W, H)
    c.cr.fill()
    if kind == "evening":
        c.circle(980, horizon - 120, 60, (0xFB, 0xE3, 0xA8), 0.9)
    elif kind == "morning":
        c.circle(260, 170, 55, (0xFF, 0xF4, 0xD6), 0.95)
    elif kind == "day":
        c.circle(1080, 130, 48, (0xFF, 0xFB, 0xE8), 0.95)
    for _ in range(r.randint(2, 4)):
        cloud(c, r.uniform(80, W - 80), r.uniform(60, horizon * 0.45), r.uniform(0.7, 1.4),
              0.75 if kind != "grey" else 0.5)


def cloud(c, x, y, s, a):
    for dx, dy, rr in ((0, 0, 34), (38, -14, 40), (80, 0, 32), (40, 10, 30)):
        c.circle(x + dx * s, y + dy * s, rr * s, WHITE, a)


def hills(c, r, y, colour, amplitude=40):
    pts = [(0, H)]
    for i in range(0, 17):
        x = i * W / 16
        pts.append((x, y - amplitude * (0.5 + 0.5 * math.sin(i * 0.9 + r.uniform(0, 1.5)))))
    pts.append((W, H))
    c.poly(pts, colour)


def ground(c, y, colour=GRASS):
    c.rect(0, y, W, H - y, colour)


def paving(c, y, colour=SAND):
    c.rect(0, y, W, H - y, colour)
    for i in range(14):
        yy = y + (H - y) * (i / 14) ** 1.6
        c.line([(0, yy), (W, yy)], mix(colour, STONE, 0.6), 1.5)


def water(c, r, y, colour=WATER, y1=H):
    c.vertical(y, y1, [(0, colour), (1, mix(colour, NAVY, 0.35))])
    c.cr.rectangle(0, y, W, y1 - y)
    c.cr.fill()
    for _ in range(60):
        wy = r.uniform(y + 6, y1 - 4)
        wx = r.uniform(0, W)
        ln = r.uniform(20, 70) * (0.4 + (wy - y) / (y1 - y + 1))
        c.line([(wx, wy), (wx + ln, wy)], WATER_LIGHT, 2, 0.6)


# ---- vegetation and people ----

def tree(c, x, base, s=1.0, kind="round", r=None):
    c.rect(x - 7 * s, base - 70 * s, 14 * s, 70 * s, WOOD)
    if kind == "poplar":
        c.cr.save()
        c.cr.translate(x, base - 150 * s)
        c.cr.scale(1, 2.6)
        c.circle(0, 0, 34 * s, LEAF_DARK)
        c.cr.restore()
    elif kind == "willow":
        c.circle(x, base - 110 * s, 62 * s, LEAF)
        for i in range(9):
            dx = (i - 4) * 14 * s
            c.line([(x + dx, base - 120 * s), (x + dx * 1.3, base - 30 * s)], LEAF_DARK, 5 * s)
    else:
        for dx, dy, rr in ((0, -120, 52), (-38, -90, 40), (38, -92, 42), (0, -80, 40)):
            c.circle(x + dx * s, base + dy * s, rr * s, LEAF if dy != -80 else LEAF_DARK)


def person(c, x, base, s=1.0, colour=NAVY):
    c.circle(x, base - 62 * s, 9 * s, INK)
    c.poly([(x - 12 * s, base - 50 * s), (x + 12 * s, base - 50 * s), (x + 9 * s, base - 18 * s),
            (x - 9 * s, base - 18 * s)], colour)
    c.line([(x - 5 * s, base - 18 * s), (x - 6 * s, base)], INK, 5 * s)
    c.line([(x + 5 * s, base - 18 * s), (x + 6 * s, base)], INK, 5 * s)


def lamp(c, x, base, s=1.0):
    c.line([(x, base), (x, base - 150 * s)], NAVY_DARK, 5 * s)
    c.poly([(x - 12 * s, base - 150 * s), (x + 12 * s, base - 150 * s), (x + 7 * s, base - 175 * s),
            (x - 7 * s, base - 175 * s)], NAVY_DARK)
    c.circle(x, base - 160 * s, 6 * s, (0xFF, 0xE0, 0x8A))


# ---- buildings ----

def house(c, r, x, base, w, h, roof="tile", colour=None, floors=None):
    colour = colour or r.choice(FACADE_COLOURS)
    shutter = r.choice(SHUTTER_COLOURS)
    c.rect(x, base - h, w, h, colour)
    c.line([(x, base - h), (x, base)], mix(colour, INK, 0.25), 2)
    roof_c = TILE if roof == "tile" else SLATE
    rh = w * (0.32 if roof == "tile" else 0.55)
    c.poly([(x - 8, base - h), (x + w + 8, base - h), (x + w / 2, base - h - rh)], roof_c)
    c.line([(x - 8, base - h), (x + w + 8, base - h)], mix(roof_c, INK, 0.3), 4)
    if r.random() < 0.5:
        c.rect(x + w * 0.7, base - h - rh * 0.8, 16, rh * 0.6, mix(colour, STONE, 0.5))
    floors = floors or max(1, int(h // 95))
    cols = max(1, int(w // 70))
    for f in range(floors):
        wy = base - h + 30 + f * (h - 40) / floors
        for k in range(cols):
            wx = x + (k + 0.5) * w / cols - 14
            if f == floors - 1 and k == cols // 2:
                c.rect(wx - 2, base - 70, 32, 70, mix(shutter, INK, 0.3))
                continue
            c.rect(wx, wy, 28, 40, (0x4A, 0x5A, 0x6A))
            c.rect(wx + 12.5, wy, 3, 40, colour)
            c.rect(wx - 10, wy, 9, 40, shutter)
            c.rect(wx + 29, wy, 9, 40, shutter)


def row_of_houses(c, r, x0, x1, base, hmin=180, hmax=300, roof="tile"):
    x = x0
    while x < x1:
        w = r.uniform(110, 170)
        house(c, r, x, base, w, r.uniform(hmin, hmax), roof=roof)
        x += w + r.uniform(-2, 6)


def crenels(c, x, top, w, colour, size=22):
    n = max(1, int(w // (size * 2)))
    step = w / n
    for i in range(n):
        c.rect(x + i * step + step * 0.25, top - size, step * 0.5, size, colour)


def wall(c, x, base, w, h, colour=LIMESTONE):
    c.rect(x, base - h, w, h, colour)
    crenels(c, x, base - h, w, colour)
    for i in range(int(h // 24)):
        y = base - h + 12 + i * 24
        for k in range(int(w // 60) + 1):
            sx = x + k * 60 + (30 if i % 2 else 0)
            if sx < x + w - 20:
                c.rect(sx, y, 52, 20, mix(colour, LIMESTONE_DARK, 0.45), 0.35)


def round_tower(c, x, base, w, h, colour=LIMESTONE, roof=SLATE, window=True):
    c.vertical(base - h, base, [(0, colour), (1, mix(colour, LIMESTONE_DARK, 0.4))])
    c.cr.rectangle(x, base - h, w, h)
    c.cr.fill()
    c.rect(x + w * 0.62, base - h, w * 0.38, h, LIMESTONE_DARK, 0.35)
    if roof:
        c.poly([(x - 10, base - h), (x + w + 10, base - h), (x + w / 2, base - h - w * 1.2)], roof)
        c.rect(x + w / 2 - 2, base - h - w * 1.2 - 30, 4, 30, INK)
        c.poly([(x + w / 2 + 2, base - h - w * 1.2 - 30), (x + w / 2 + 26, base - h - w * 1.2 - 22),
                (x + w / 2 + 2, base - h - w * 1.2 - 14)], ORANGE)
    else:
        crenels(c, x - 6, base - h, w + 12, colour)
    if window:
        for k in range(3):
            c.arch(x + w / 2 - 7, base - h + 80 + k * (h - 160) / 3 + 40, 14, 40, INK)


def gate_tower(c, x, base, w, h):
    c.rect(x, base - h, w, h, LIMESTONE)
    crenels(c, x - 10, base - h, w + 20, LIMESTONE)
    c.rect(x + w * 0.65, base - h, w * 0.35, h, LIMESTONE_DARK, 0.3)
    c.arch(x + w * 0.22, base, w * 0.56, h * 0.55, (0x3A, 0x33, 0x2C))
    # the portcullis, half raised
    for k in range(6):
        gx = x + w * 0.25 + k * w * 0.1
        c.line([(gx, base - h * 0.5), (gx, base - h * 0.32)], (0x2A, 0x22, 0x1C), 4)
    c.line([(x + w * 0.22, base - h * 0.34), (x + w * 0.78, base - h * 0.34)], (0x2A, 0x22, 0x1C), 4)
    c.rect(x + w * 0.42, base - h * 0.85, w * 0.16, h * 0.12, (0x3A, 0x33, 0x2C))


def church(c, r, x, base, s=1.0):
    nave_w, nave_h = 420 * s, 220 * s
    c.rect(x, base - nave_h, nave_w, nave_h, LIMESTONE)
    c.poly([(x - 10 * s, base - nave_h), (x + nave_w + 10 * s, base - nave_h),
            (x + nave_w - 40 * s, base - nave_h - 110 * s), (x + 40 * s, base - nave_h - 110 * s)],
           SLATE)
    for k in range(4):
        c.arch(x + 60 * s + k * 90 * s, base - 60 * s, 34 * s, 110 * s, (0x55, 0x6C, 0x8A))
    # bell tower with its spire
    tx, tw, th = x - 150 * s, 160 * s, 380 * s
    c.rect(tx, base - th, tw, th, LIMESTONE)
    c.rect(tx + tw * 0.7, base - th, tw * 0.3, th, LIMESTONE_DARK, 0.35)
    c.poly([(tx - 8 * s, base - th), (tx + tw + 8 * s, base - th), (tx + tw / 2, base - th - 260 * s)],
           SLATE)
    c.line([(tx + tw / 2, base - th - 260 * s), (tx + tw / 2, base - th - 310 * s)], INK, 5 * s)
    c.line([(tx + tw / 2 - 16 * s, base - th - 292 * s), (tx + tw / 2 + 16 * s, base - th - 292 * s)],
           INK, 5 * s)
    c.arch(tx + tw / 2 - 22 * s, base - th + 120 * s, 44 * s, 90 * s, (0x3A, 0x33, 0x2C))
    c.arch(tx + tw / 2 - 36 * s, base, 72 * s, 130 * s, WOOD)
    c.circle(tx + tw / 2, base - 200 * s, 26 * s, CREAM)
    c.ring(tx + tw / 2, base - 200 * s, 26 * s, INK, 3 * s)
    c.line([(tx + tw / 2, base - 200 * s), (tx + tw / 2, base - 218 * s)], INK, 3 * s)
    c.line([(tx + tw / 2, base - 200 * s), (tx + tw / 2 + 12 * s, base - 196 * s)], INK, 3 * s)


def awning_stall(c, r, x, base, w, colour):
    c.rect(x, base - 70, w, 70, WOOD_LIGHT)
    c.rect(x + 4, base - 80, w - 8, 12, mix(WOOD_LIGHT, INK, 0.2))
    for i in range(int(w // 24)):
        c.circle(x + 14 + i * 24, base - 84, 9, r.choice([ORANGE, (0xC8, 0x3A, 0x2C), LEAF,
                                                       (0xE8, 0xC2, 0x3A)]))
    c.line([(x + 6, base - 70), (x + 6, base - 170)], WOOD, 5)
    c.line([(x + w - 6, base - 70), (x + w - 6, base - 170)], WOOD, 5)
    stripes = 6
    for i in range(stripes):
        sx = x - 10 + i * (w + 20) / stripes
        c.poly([(sx, base - 170), (sx + (w + 20) / stripes, base - 170),
                (sx + (w + 20) / stripes + 8, base - 130), (sx + 8, base - 130)],
               colour if i % 2 == 0 else CREAM)


def boat(c, x, y, s=1.0, colour=ORANGE, sail=False):
    c.poly([(x - 90 * s, y - 26 * s), (x + 90 * s, y - 26 * s), (x + 64 * s, y + 8 * s),
            (x - 70 * s, y + 8 * s)], colour)
    c.rect(x - 88 * s, y - 30 * s, 176 * s, 7 * s, WHITE)
    if sail:
        c.line([(x, y - 26 * s), (x, y - 200 * s)], WOOD, 5 * s)
        c.poly([(x + 4 * s, y - 195 * s), (x + 4 * s, y - 40 * s), (x + 95 * s, y - 40 * s)],
               (0xC2, 0x52, 0x2E))
    else:
        c.rect(x - 20 * s, y - 62 * s, 50 * s, 34 * s, CREAM)
        c.rect(x - 12 * s, y - 54 * s, 14 * s, 12 * s, NAVY)


def lighthouse(c, x, base, s=1.0):
    pts = [(x - 40 * s, base), (x + 40 * s, base), (x + 24 * s, base - 300 * s),
           (x - 24 * s, base - 300 * s)]
    c.poly(pts, WHITE)
    for k in range(3):
        y0 = base - 60 * s - k * 90 * s
        c.poly([(x - 37 * s + k * 5 * s, y0), (x + 37 * s - k * 5 * s, y0),
                (x + 35 * s - k * 5 * s, y0 - 35 * s), (x - 35 * s + k * 5 * s, y0 - 35 * s)],
               (0x3C, 0x8C, 0x5A))
    c.rect(x - 30 * s, base - 330 * s, 60 * s, 30 * s, (0xFF, 0xE2, 0x8A))
    c.poly([(x - 36 * s, base - 330 * s), (x + 36 * s, base - 330 * s), (x, base - 370 * s)],
           (0x3C, 0x8C, 0x5A))


def arches_bridge(c, x0, x1, y, h, n, colour=LIMESTONE):
    c.rect(x0, y - 30, x1 - x0, 30, colour)
    c.rect(x0, y - 44, x1 - x0, 14, mix(colour, LIMESTONE_DARK, 0.4))
    span = (x1 - x0) / n
    for i in range(n):
        c.rect(x0 + i * span, y, span, h, colour)
        c.arch(x0 + i * span + span * 0.12, y + h, span * 0.76, h * 0.95, (0x37, 0x5E, 0x78))


def water_wheel(c, x, y, rr):
    c.ring(x, y, rr, WOOD, 10)
    c.ring(x, y, rr * 0.35, WOOD, 8)
    for k in range(12):
        a = k * math.pi / 6
        c.line([(x + math.cos(a) * rr * 0.35, y + math.sin(a) * rr * 0.35),
                (x + math.cos(a) * rr, y + math.sin(a) * rr)], WOOD, 6)
        c.rect(x + math.cos(a) * rr - 12, y + math.sin(a) * rr - 12, 24, 24, WOOD_LIGHT)


# ---- the scenes ----

def scene_gate(c, r, p):
    sky(c, p.get("sky", "morning"), r)
    hills(c, r, 470, (0xB6, 0xC9, 0x9A))
    ground(c, 600, (0xC2, 0xB0, 0x8E))
    wall(c, 0, 600, 420, 260)
    wall(c, 860, 600, 420, 260)
    round_tower(c, 330, 600, 120, 360, roof=None)
    round_tower(c, 830, 600, 120, 360, roof=None)
    gate_tower(c, 440, 600, 400, 460)
    paving(c, 600, (0xCF, 0xBF, 0x9E))
    person(c, 600, 700, 1.3, ORANGE)
    person(c, 660, 690, 1.2)
    tree(c, 120, 700, 1.2, r=r)


def scene_tower(c, r, p):
    sky(c, p.get("sky", "day"), r)
    hills(c, r, 520, (0xA8, 0xC4, 0x8C))
    ground(c, 640)
    wall(c, 0, 640, 1280, 200)
    round_tower(c, 520, 640, 220, 520)
    tree(c, 200, 720, 1.1, r=r)
    tree(c, 1060, 730, 1.3, r=r)
    person(c, 760, 740, 1.1, ORANGE)


def scene_bastion(c, r, p):
    sky(c, p.get("sky", "evening"), r, 500)
    water(c, r, 500, WATER)
    c.poly([(0, 560), (520, 520), (760, 380), (1280, 420), (1280, 800), (0, 800)], LIMESTONE)
    c.poly([(0, 560), (520, 520), (520, 800), (0, 800)], mix(LIMESTONE, LIMESTONE_DARK, 0.5))
    crenels(c, 540, 520, 220, LIMESTONE, 26)
    crenels(c, 760, 420, 500, LIMESTONE, 26)
    c.rect(840, 300, 90, 120, LIMESTONE)
    c.poly([(830, 300), (940, 300), (885, 230)], SLATE)
    c.circle(640, 460, 30, CREAM)
    c.circle(650, 455, 26, mix(SKIES["evening"][1][1], CREAM, 0.2))
    for k in range(3):
        c.rect(600 + k * 70, 480, 40, 10, INK)
    person(c, 1000, 420, 1.2, NAVY)
    person(c, 1040, 420, 1.1, ORANGE)


def scene_walkway(c, r, p):
    sky(c, p.get("sky", "day"), r)
    row_of_houses(c, r, -20, 1300, 470, 150, 230)
    c.rect(0, 470, W, 330, LIMESTONE)
    crenels(c, 0, 470, W, LIMESTONE, 18)
    c.poly([(0, 800), (420, 560), (860, 560), (1280, 800)], (0xCF, 0xBF, 0x9E))
    for k, x in enumerate((120, 330, 950, 1160)):
        tree(c, x, 640 + (k % 2) * 40, 1.5, r=r)
    lamp(c, 470, 650, 1.0)
    lamp(c, 810, 650, 1.0)
    person(c, 640, 700, 1.4, ORANGE)
    person(c, 590, 640, 1.0)


def scene_harbour(c, r, p):
    sky(c, p.get("sky", "day"), r, 470)
    row_of_houses(c, r, -20, 1300, 470, 170, 260, roof="slate")
    c.rect(0, 470, W, 60, GRANITE)
    c.line([(0, 470), (W, 470)], mix(GRANITE, INK, 0.4), 4)
    water(c, r, 530)
    boat(c, 300, 640, 1.2, ORANGE, sail=True)
    boat(c, 760, 600, 1.0, (0x3F, 0x5A, 0x7A))
    boat(c, 1080, 690, 1.3, (0xC8, 0x3A, 0x2C))
    for x in (120, 520, 920):
        c.rect(x, 440, 14, 32, INK)
    if p.get("lighthouse"):
        lighthouse(c, 1180, 470, 0.8)


def scene_lighthouse(c, r, p):
    sky(c, p.get("sky", "evening"), r, 520)
    water(c, r, 520)
    c.poly([(700, 620), (760, 560), (1280, 540), (1280, 660), (760, 680)], GRANITE)
    lighthouse(c, 980, 560, 1.2)
    boat(c, 320, 650, 1.0, ORANGE, sail=True)


def scene_market(c, r, p):
    sky(c, p.get("sky", "morning"), r)
    row_of_houses(c, r, -20, 1300, 560, 220, 330)
    paving(c, 560)
    for k, (x, col) in enumerate(((60, ORANGE), (340, (0x3F, 0x5A, 0x7A)), (640, (0xC8, 0x3A, 0x2C)),
                                  (940, LEAF))):
        awning_stall(c, r, x, 690 + (k % 2) * 20, 240, col)
    for x in (280, 600, 890, 1190):
        person(c, x, 770, 1.3, r.choice([NAVY, ORANGE, INK, (0x6E, 0x8B, 0x4F)]))


def scene_hall(c, r, p):
    sky(c, p.get("sky", "day"), r)
    row_of_houses(c, r, -20, 1300, 520, 180, 280)
    paving(c, 600)
    # the covered hall: a large tile roof on oak posts
    c.poly([(120, 330), (1160, 330), (1240, 470), (40, 470)], TILE)
    c.poly([(120, 330), (1160, 330), (1060, 230), (220, 230)], TILE_DARK)
    c.rect(40, 470, 1200, 20, WOOD)
    for k in range(9):
        x = 70 + k * 142
        c.rect(x, 490, 22, 190, WOOD)
        c.poly([(x - 14, 490), (x + 36, 490), (x + 11, 530)], WOOD_LIGHT)
        c.rect(x - 8, 680, 38, 16, GRANITE)
    for k in range(4):
        awning_stall(c, r, 150 + k * 280, 700, 180, [ORANGE, (0x3F, 0x5A, 0x7A), LEAF, ORANGE][k])
    person(c, 460, 760, 1.3, NAVY)
    person(c, 860, 770, 1.3, ORANGE)


def scene_church(c, r, p):
    sky(c, p.get("sky", "day"), r)
    row_of_houses(c, r, -20, 300, 640, 200, 280)
    church(c, r, 560, 640, 1.15)
    paving(c, 640)
    tree(c, 1180, 720, 1.2, r=r)
    person(c, 420, 740, 1.2, ORANGE)


def scene_nave(c, r, p):
    c.vertical(0, H, [(0, (0x6B, 0x60, 0x55)), (1, (0x3A, 0x33, 0x2C))])
    c.cr.rectangle(0, 0, W, H)
    c.cr.fill()
    for k in range(5):
        s = 1 - k * 0.17
        cx, w = 640, 900 * s
        c.arch(cx - w / 2, 760 - k * 40, w, 700 * s, mix(LIMESTONE, (0x3A, 0x33, 0x2C), k * 0.18))
        c.arch(cx - w / 2 + 50 * s, 760 - k * 40, w - 100 * s, 650 * s,
               mix((0x4A, 0x42, 0x3A), (0x2A, 0x24, 0x1E), k * 0.2))
    # the rose window at the far end, in its colours
    c.circle(640, 330, 70, (0x2E, 0x4E, 0x8A))
    for k in range(12):
        a = k * math.pi / 6
        c.circle(640 + math.cos(a) * 46, 330 + math.sin(a) * 46, 16,
                 [ORANGE, (0xC8, 0x3A, 0x2C), (0xE8, 0xC2, 0x3A)][k % 3])
    c.circle(640, 330, 18, (0xE8, 0xC2, 0x3A))
    for row in range(4):
        y = 640 + row * 40
        c.rect(200 - row * 40, y, 380 + row * 20, 18, WOOD)
        c.rect(700 + row * 20, y, 380 + row * 20, 18, WOOD)


def scene_street(c, r, p):
    sky(c, p.get("sky", "day"), r, 300)
    # a lane seen along its length: a house closing it, houses on both sides in perspective
    c.rect(0, 430, W, 370, (0xD9, 0xC9, 0xB0))
    house(c, r, 520, 470, 240, 300, floors=3)
    for k in range(6):
        s = 1 - k * 0.14
        xl = 40 + k * 80
        house(c, r, xl - 160 * s, 760 - k * 60, 160 * s, 460 * s, floors=3)
        house(c, r, W - xl, 760 - k * 60, 160 * s, 460 * s, floors=3)
    c.poly([(0, 800), (560, 440), (720, 440), (1280, 800)], (0xB8, 0xAA, 0x90))
    for k in range(12):
        y = 450 + k * k * 2.6
        c.line([(640 - (y - 440) * 1.5, y), (640 + (y - 440) * 1.5, y)], STONE, 2)
    if p.get("sign"):
        w = c.text_width(p["sign"], 26, bold=True) + 30
        c.rect(390 - w / 2, 300, w, 56, NAVY)
        c.text(p["sign"], 390, 338, 26, CREAM, bold=True, align="center")
    person(c, 640, 700, 1.4, ORANGE)


def scene_fountain(c, r, p):
    sky(c, p.get("sky", "day"), r)
    row_of_houses(c, r, -20, 1300, 560, 200, 300)
    paving(c, 560)
    c.poly([(380, 640), (900, 640), (860, 720), (420, 720)], LIMESTONE)
    c.rect(420, 600, 440, 40, WATER)
    c.rect(610, 470, 60, 170, LIMESTONE)
    c.circle(640, 460, 34, LIMESTONE_DARK)
    for k in range(-2, 3):
        c.curve([(640, 450), (640 + k * 60, 480), (640 + k * 90, 600)], WATER_LIGHT, 6, 0.9)
    tree(c, 150, 700, 1.3, r=r)
    tree(c, 1130, 700, 1.3, r=r)


def scene_bridge(c, r, p):
    sky(c, p.get("sky", "day"), r, 430)
    row_of_houses(c, r, -20, 1300, 430, 120, 190)
    water(c, r, 430)
    arches_bridge(c, -20, 1300, 470, 190, 4)
    person(c, 300, 430, 1.1, ORANGE)
    person(c, 860, 430, 1.1, NAVY)
    tree(c, 1180, 480, 0.9, kind="willow")


def scene_washhouse(c, r, p):
    sky(c, p.get("sky", "morning"), r)
    tree(c, 160, 560, 1.4, kind="willow")
    tree(c, 1130, 560, 1.3, kind="poplar")
    ground(c, 560)
    water(c, r, 640, WATER, 800)
    c.poly([(280, 380), (1000, 380), (1060, 460), (220, 460)], TILE)
    for k in range(6):
        c.rect(260 + k * 150, 460, 18, 160, WOOD)
    c.poly([(240, 620), (1040, 620), (1060, 660), (220, 660)], GRANITE)
    for k in range(5):
        c.poly([(300 + k * 150, 620), (400 + k * 150, 620), (420 + k * 150, 600), (320 + k * 150, 600)],
               STONE)
    person(c, 520, 615, 1.2, ORANGE)


def scene_mill(c, r, p):
    sky(c, p.get("sky", "day"), r)
    hills(c, r, 520, (0xA8, 0xC4, 0x8C))
    ground(c, 560)
    water(c, r, 620, WATER, 800)
    c.rect(420, 300, 460, 320, LIMESTONE)
    c.poly([(400, 300), (900, 300), (650, 160)], TILE)
    for k in range(3):
        c.rect(470 + k * 140, 360, 60, 80, (0x4A, 0x5A, 0x6A))
        c.rect(470 + k * 140, 480, 60, 80, (0x4A, 0x5A, 0x6A))
    water_wheel(c, 960, 600, 130)
    c.curve([(1100, 520), (1040, 600), (1000, 700)], WATER_LIGHT, 10, 0.8)
    tree(c, 220, 620, 1.3, r=r)


def scene_island(c, r, p):
    sky(c, p.get("sky", "evening"), r, 480)
    water(c, r, 480)
    c.cr.save()
    c.cr.translate(640, 600)
    c.cr.scale(1, 0.22)
    c.circle(0, 0, 460, GRASS)
    c.cr.restore()
    for k, x in enumerate((360, 520, 700, 880)):
        tree(c, x, 600, 1.0 + (k % 2) * 0.3, kind="willow")
    boat(c, 1080, 700, 0.8, (0x3F, 0x5A, 0x7A))


def scene_quay(c, r, p):
    sky(c, p.get("sky", "grey"), r, 520)
    water(c, r, 520)
    c.poly([(0, 560), (700, 560), (1280, 800), (0, 800)], GRANITE)
    for k in range(8):
        c.rect(60 + k * 90, 560, 40, 240, mix(GRANITE, INK, 0.12), 0.4)
    for x in (140, 420):
        c.rect(x, 520, 26, 44, INK)
        c.circle(x + 13, 520, 16, INK)
    c.curve([(153, 525), (300, 600), (520, 640)], WOOD_LIGHT, 5)
    boat(c, 780, 600, 1.3, ORANGE)
    # coiled ropes and crates
    for k in range(3):
        c.rect(200 + k * 70, 640, 60, 50, WOOD_LIGHT)
        c.line([(200 + k * 70, 665), (260 + k * 70, 665)], WOOD, 3)
    person(c, 560, 700, 1.5, NAVY)


SCENES = {
    "gate": scene_gate, "tower": scene_tower, "bastion": scene_bastion,
    "walkway": scene_walkway, "harbour": scene_harbour, "lighthouse": scene_lighthouse,
    "market": scene_market, "hall": scene_hall, "church": scene_church, "nave": scene_nave,
    "street": scene_street, "fountain": scene_fountain, "bridge": scene_bridge,
    "washhouse": scene_washhouse, "mill": scene_mill, "island": scene_island, "quay": scene_quay,
}


def draw_scene(name, width, height, options, seed):
    """A canvas of that size holding the scene, the design frame covered (cropped to fit; the
    option crop="bottom" keeps the frame's lower part where the scene's subject stands low)."""
    c = Canvas(width, height)
    scale = max(width / W, height / H)
    keep = 1 if options.get("crop") == "bottom" else 0.5
    c.cr.translate((width - W * scale) / 2, (height - H * scale) * keep)
    c.cr.scale(scale, scale)
    SCENES[name](c, rng(seed), options)
    if options.get("label"):
        label(c, options["label"])
    return c


def label(c, text):
    w = c.text_width(text, 34, bold=True) + 48
    c.rect(40, 40, w, 64, NAVY, 0.88)
    c.rect(40, 100, w, 6, ORANGE)
    c.text(text, 64, 84, 34, CREAM, bold=True)
