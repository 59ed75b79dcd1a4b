"""The board's pictures other than scenes: pictograms, map and plan marks, the share
picture, and plan pictures drawn from the shapes of a circuit's sources."""
import math

from draw import (CREAM, GRANITE, GRASS, INK, LEAF, LEAF_DARK, LIMESTONE, LIMESTONE_DARK, NAVY,
                  NAVY_DARK, ORANGE, SAND, SLATE, STONE, TILE, WATER, WATER_LIGHT, WHITE, WOOD,
                  Canvas, mix)
from sources import SourceError, point, points
import scenes

# Sizes: page pictures (small: vignette and page picture; full: the viewer), lines of the
# circuit screen, list pictures of the home screen, quiz pictures.
SIZES = {"small": (640, 400), "full": (1280, 800), "line": (480, 200), "list": (960, 400),
         "quiz": (480, 300)}


def hex_colour(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def scene_picture(source, use, path):
    """One picture of the sources (a <picture> element) at the size of its use, as JPEG."""
    w, h = SIZES[use]
    options = dict(source.attrib)
    c = scenes.draw_scene(options["scene"], w, h, options, options["name"])
    if options.get("play"):
        play_sign(c)
    c.write_jpeg(path, 66 if use in ("small", "line", "quiz") else 72)


def play_sign(c):
    cx, cy, r = c.w / 2, c.h / 2, min(c.w, c.h) * 0.16
    c.cr.identity_matrix()
    c.circle(cx, cy, r, NAVY, 0.85)
    c.poly([(cx - r * 0.35, cy - r * 0.5), (cx - r * 0.35, cy + r * 0.5), (cx + r * 0.55, cy)], CREAM)


# ---- pictograms of the home list ----

def pictogram(kind, path, size=160):
    # The ring keeps a margin inside the picture: the home list puts the picture against
    # the screen's right edge.
    c = Canvas(size, size, alpha=True)
    s = size / 160
    c.cr.scale(s, s)
    c.circle(80, 80, 68, NAVY)
    c.ring(80, 80, 68, ORANGE, 6)
    if kind == "tower":
        c.rect(56, 58, 48, 62, CREAM)
        for k in range(3):
            c.rect(52 + k * 20, 48, 12, 12, CREAM)
        c.arch(70, 120, 20, 30, NAVY)
        c.rect(77, 70, 6, 14, NAVY)
    elif kind == "market":
        c.poly([(30, 78), (130, 78), (116, 50), (44, 50)], ORANGE)
        for k in range(4):
            c.rect(40 + k * 26, 78, 6, 42, CREAM)
        c.rect(34, 118, 92, 6, CREAM)
    elif kind == "river":
        for k in range(3):
            c.curve([(32, 62 + k * 22), (56, 52 + k * 22), (80, 62 + k * 22), (104, 52 + k * 22),
                     (128, 62 + k * 22)], CREAM, 8)
    c.write_png(path)


# ---- marks: pins of the map page and of the plans ----

def pin(path, body, symbol="", ring=None, size=1.0):
    w, h = int(48 * size), int(64 * size)
    c = Canvas(w, h, alpha=True)
    c.cr.scale(size, size)
    cr = c.cr
    cr.move_to(24, 62)
    cr.curve_to(18, 46, 4, 36, 4, 22)
    cr.arc(24, 22, 20, math.pi, 2 * math.pi)
    cr.curve_to(44, 36, 30, 46, 24, 62)
    cr.close_path()
    c.colour(body)
    cr.fill_preserve()
    c.colour(ring or NAVY_DARK)
    cr.set_line_width(3)
    cr.stroke()
    c.circle(24, 22, 11, WHITE)
    if symbol:
        c.text(symbol, 24, 28, 16, body, bold=True, align="center")
    c.write_png(path)


def user_dot(path):
    c = Canvas(40, 40, alpha=True)
    c.circle(20, 20, 18, (0x2F, 0x7F, 0xD8), 0.3)
    c.circle(20, 20, 10, WHITE)
    c.circle(20, 20, 7, (0x2F, 0x7F, 0xD8))
    c.write_png(path)


MAP_MARKS = {
    "mark_remparts.png": (NAVY, ""),
    "mark_vieilleville.png": (ORANGE, ""),
    # The map page writes the step's number in the pin's disc: a step's pin says its state
    # by its colour only.
    "mark_quiz.png": (ORANGE, ""),
    "mark_seen.png": (GRANITE, ""),
    "mark_active.png": ((0xC8, 0x3A, 0x2C), ""),
    "mark_info.png": ((0x2F, 0x7F, 0xD8), "i"),
    "mark_parking.png": ((0x2F, 0x7F, 0xD8), "P"),
}

PLAN_MARKS = {
    "mark_plan": (NAVY, ""),
    "mark_plan_seen": (GRANITE, "✓"),
    "mark_plan_active": ((0xC8, 0x3A, 0x2C), "●"),
}


def map_marks(folder):
    for name, (body, symbol) in MAP_MARKS.items():
        pin(f"{folder}/{name}", body, symbol)
    user_dot(f"{folder}/mark_user.png")


def plan_mark(name, path):
    body, symbol = PLAN_MARKS[name]
    pin(path, body, symbol, size=1.25)


# ---- the share picture ----

# The line under the town's name on the advert's banner, by language of the board.
ADVERT_TAGLINES = {"fr": "Les circuits de l'office de tourisme",
                   "uk": "The tourist office's tours"}


def _banner(path, tagline):
    c = scenes.draw_scene("harbour", 1200, 630, {"lighthouse": "1"}, "share")
    c.cr.identity_matrix()
    c.rect(0, 470, 1200, 160, NAVY, 0.9)
    c.rect(0, 470, 1200, 8, ORANGE)
    c.text("Vaudrac", 60, 560, 72, CREAM, bold=True)
    c.text(tagline, 420, 548, 30, CREAM)
    c.write_jpeg(path, 78)


def share_picture(path):
    _banner(path, ADVERT_TAGLINES["fr"])


def advert_picture(path, lang):
    """The advert page's banner in one of the board's languages."""
    if lang not in ADVERT_TAGLINES:
        raise SourceError(f"the advert's banner has no line in {lang}")
    _banner(path, ADVERT_TAGLINES[lang])


# ---- plan pictures ----

def _poly(c, elem, colour, stroke=None):
    c.poly(points(elem.get("points")), colour, stroke=stroke, width=3)


def _overlap(a, b, gap=6):
    return (a[0] < b[0] + b[2] + gap and b[0] < a[0] + a[2] + gap and
            a[1] < b[1] + b[3] + gap and b[1] < a[1] + a[3] + gap)


def plan_picture(drawing, path):
    """Draws a plan from its shapes (sizes in pixels of the picture); answers the places'
    positions by id."""
    w, h = int(drawing.get("width")), int(drawing.get("height"))
    c = Canvas(w, h)
    places = {}
    labels = []
    for e in drawing:
        t = e.tag
        if t == "land":
            c.rect(0, 0, w, h, hex_colour(e.get("colour")))
        elif t == "green":
            _poly(c, e, mix(GRASS, CREAM, 0.35))
        elif t == "water":
            _poly(c, e, mix(WATER, WATER_LIGHT, 0.5))
        elif t == "island":
            _poly(c, e, mix(GRASS, LEAF, 0.4))
        elif t == "town":
            _poly(c, e, mix(SAND, STONE, 0.4))
            if e.get("label"):
                labels.append((e.get("label"), 500, 240, 44, NAVY))
        elif t == "street":
            pts = points(e.get("points"))
            width = float(e.get("width"))
            c.line(pts, mix(STONE, INK, 0.2), width + 6)
            c.line(pts, WHITE, width)
        elif t == "building":
            _poly(c, e, hex_colour(e.get("colour", "#B55A3C")), stroke=INK)
        elif t == "room":
            _poly(c, e, mix(LIMESTONE, CREAM, 0.5), stroke=INK)
            if e.get("label"):
                pts = points(e.get("points"))
                labels.append((e.get("label"), (pts[0][0] + pts[1][0]) / 2, pts[0][1] + 50, 32,
                               NAVY))
        elif t == "box":
            _poly(c, e, mix(WOOD, CREAM, 0.55), stroke=INK)
            if e.get("label"):
                pts = points(e.get("points"))
                labels.append((e.get("label"), (pts[0][0] + pts[1][0]) / 2,
                               (pts[0][1] + pts[2][1]) / 2 + 10, 26, INK))
        elif t == "millstone":
            x, y = point(e.get("at"))
            r = float(e.get("radius"))
            c.circle(x, y, r, GRANITE)
            c.ring(x, y, r, INK, 3)
            c.circle(x, y, r * 0.18, INK)
            for k in range(8):
                a = k * math.pi / 4
                c.line([(x + math.cos(a) * r * 0.25, y + math.sin(a) * r * 0.25),
                        (x + math.cos(a) * r * 0.9, y + math.sin(a) * r * 0.9)], LIMESTONE_DARK, 3)
            labels.append((e.get("label"), x, y + r + 36, 26, INK))
        elif t == "wheel":
            x, y = point(e.get("at"))
            r = float(e.get("radius"))
            scenes.water_wheel(c, x, y, r)
            labels.append((e.get("label"), x + r + 20, y - r - 10, 28, INK))
        elif t == "place":
            x, y = point(e.get("at"))
            places[e.get("id")] = (int(x), int(y))
            if e.get("label"):
                labels.append((e.get("label"), x, y + 48, 26, NAVY_DARK))
    # Each label whole and apart from the others: below its place, else lower still, right
    # or left of it (never above: the viewer's marker stands there), whichever first stays
    # clear of the labels written before it.
    taken = []
    for text, x, y, size, colour in labels:
        if not text:
            continue
        tw = c.text_width(text, size, bold=True)
        box_w, box_h = tw + 16, size * 1.3
        tries = [(x, y), (x, y + box_h + 10), (x + box_w / 2 + 40, y - 48 + size / 2),
                 (x - box_w / 2 - 40, y - 48 + size / 2)]
        for tx, ty in tries:
            box = (tx - box_w / 2, ty - size, box_w, box_h)
            inside = box[0] >= 0 and box[1] >= 96 and box[0] + box_w <= w and box[1] + box_h <= h
            if inside and not any(_overlap(box, b) for b in taken):
                break
        else:
            tx, ty = tries[0]
            box = (tx - box_w / 2, ty - size, box_w, box_h)
        taken.append(box)
        c.rect(box[0], box[1], box_w, box_h, WHITE, 0.75)
        c.text(text, tx, ty, size, colour, bold=True, align="center")
    # title, scale and north arrow
    title = drawing.get("title", "")
    c.rect(0, 0, w, 90, NAVY)
    c.rect(0, 90, w, 6, ORANGE)
    c.text(title, 40, 60, 40, CREAM, bold=True)
    c.poly([(w - 70, h - 150), (w - 50, h - 90), (w - 70, h - 102), (w - 90, h - 90)], NAVY)
    c.text("N", w - 70, h - 160, 28, NAVY, bold=True, align="center")
    c.write_png(path)
    return places
