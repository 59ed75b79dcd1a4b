#!/usr/bin/env python3
"""Draws the guide's interface pictures from vector symbols
(tools/graphics/pictures.gmovie, written here from the palette of docs/look.md) with
render-symbol, JPEGs through cjpeg.

Run from the repository root after a build:  python3 tools/graphics/make_pictures.py
"""
import os
import subprocess

from make_movies import (CREAM, INK, MUTED, NAVY, NAVY_DARK, ORANGE, SAND, STONE, WHITE,
                         emblem, rect, text, line_height)

RENDER = os.path.join("build", "default", "tools", "graphics", "render-symbol")
MOVIE = os.path.join("tools", "graphics", "pictures.gmovie")


def sky(w, h, top="#9DB8D6", bottom="#F4DDBD"):
    return (f'<shape><beginGradientFill type="linear" colors="{top} {bottom}" box="{w} {h} 90"/>'
            f'<drawRect x="0" y="0" width="{w}" height="{h}"/><endFill/></shape>')


def poly(color, points, alpha=1):
    d = "M " + " L ".join(f"{x} {y}" for x, y in points) + " Z"
    return f'<shape><beginFill color="{color}" alpha="{alpha}"/><path d="{d}"/><endFill/></shape>'


def crenellated(x0, x1, top, bottom, step=24, depth=14):
    pts = [(x0, bottom), (x0, top)]
    x, up = x0, True
    while x < x1:
        nx = min(x1, x + step)
        y = top if up else top + depth
        pts += [(x, y), (nx, y)]
        x, up = nx, not up
    pts += [(x1, top), (x1, bottom)]
    return pts


def ramparts(w, h):
    ground = h * 0.78
    wall = poly(STONE, crenellated(0, w, h * 0.48, ground))
    tower_x = w * 0.62
    tower = poly("#B5A992", crenellated(tower_x, tower_x + w * 0.16, h * 0.26, ground, step=18, depth=12))
    door = (f'<shape><beginFill color="{NAVY_DARK}" alpha="0.75"/><drawRoundRect x="{tower_x + w * 0.05}" '
            f'y="{ground - h * 0.16}" width="{w * 0.06}" height="{h * 0.16}" ellipseWidth="{w * 0.06}"/><endFill/></shape>')
    return (sky(w, h) + f'<shape><beginFill color="{ORANGE}" alpha="0.85"/><drawCircle x="{w * 0.22}" y="{h * 0.3}" radius="{h * 0.1}"/><endFill/></shape>'
            + wall + tower + door + rect("#6F8F5A", 0, ground, w, h - ground)
            + rect("#5E7D4B", 0, ground + (h - ground) * 0.45, w, h))


def houses(w, h):
    ground = h * 0.8
    out = sky(w, h, "#A9C4DE", "#F6E6CC")
    palette = ["#D9A46C", "#C9BFAE", "#E8C9A0", "#B98B63", "#D6CBB5"]
    x, i = -10, 0
    while x < w:
        hw = w * (0.14 + 0.04 * (i % 3))
        top = h * (0.42 + 0.06 * ((i * 7) % 4))
        out += rect(palette[i % len(palette)], x, top, hw, ground - top)
        out += poly("#A8452E", [(x - 6, top), (x + hw / 2, top - h * 0.12), (x + hw + 6, top)])
        for k in range(2):
            out += rect(NAVY_DARK, x + hw * (0.2 + 0.4 * k), top + h * 0.08, hw * 0.18, h * 0.1, alpha=0.7)
        x += hw
        i += 1
    return out + rect("#8A8170", 0, ground, w, h - ground)


def picto(glyph):
    return (f'<shape><beginFill color="{NAVY}"/><drawCircle x="60" y="60" radius="58"/><endFill/></shape>'
            f'<shape><lineStyle thickness="3" color="{ORANGE}"/><drawCircle x="60" y="60" radius="52"/></shape>' + glyph)


TOWER = poly(WHITE, crenellated(38, 82, 30, 92, step=11, depth=8))
HOUSE = poly(WHITE, [(30, 90), (30, 56), (60, 30), (90, 56), (90, 90)]) + rect(NAVY, 52, 66, 16, 24)


def banner(w, h, mark=None):
    """The home banner: a skyline under a navy sky; with mark=(x, y, scale), the guide's mark
    on its left, where the tablet's home title leaves room for it."""
    skyline = []
    x, i = 0, 0
    while x < w:
        bw = 40 + (i * 37) % 50
        bh = 40 + (i * 53) % 70
        skyline.append((x, h - 18 - bh))
        skyline.append((x + bw, h - 18 - bh))
        x += bw
        i += 1
    pts = [(0, h)] + [(0, skyline[0][1])] + skyline + [(w, skyline[-1][1]), (w, h)]
    return (f'<shape><beginGradientFill type="linear" colors="{NAVY} {NAVY_DARK}" box="{w} {h} 90"/>'
            f'<drawRect x="0" y="0" width="{w}" height="{h}"/><endFill/></shape>'
            f'<shape><beginFill color="{ORANGE}" alpha="0.9"/><drawCircle x="{w * 0.8}" y="{h * 0.42}" radius="{h * 0.16}"/><endFill/></shape>'
            + poly("#2B4A72", pts) + rect(ORANGE, 0, h - 8, w, 8)
            + (f'<sprite x="{mark[0]}" y="{mark[1]}" scaleX="{mark[2]}" scaleY="{mark[2]}">{emblem()}</sprite>'
               if mark else ""))


def bookmarks_band(w, h):
    """Pages of a guide laid side by side, two of them marked by an orange ribbon. The
    line's title strip covers the top: the pages start below it (a phone shows the picture
    from 72 to 220, a tablet from 43 down)."""
    top = 84
    out = (f'<shape><beginGradientFill type="linear" colors="{CREAM} {SAND}" box="{w} {h} 90"/>'
           f'<drawRect x="0" y="0" width="{w}" height="{h}"/><endFill/></shape>')
    for i in range(6):
        x = 40 + i * 100
        out += (f'<shape><beginFill color="{STONE}" alpha="0.45"/><drawRoundRect x="{x + 4}" '
                f'y="{top + 4}" width="84" height="{h}" ellipseWidth="10"/><endFill/></shape>'
                f'<shape><beginFill color="{WHITE}"/><drawRoundRect x="{x}" y="{top}" width="84" '
                f'height="{h}" ellipseWidth="10"/><endFill/></shape>')
        out += "".join(rect(SAND, x + 12, top + 22 + k * 14, 60 - (k % 2) * 18, 6, radius=6)
                       for k in range(5))
        if i in (1, 4):
            out += poly(ORANGE, [(x + 56, top), (x + 74, top), (x + 74, top + 52),
                                 (x + 65, top + 44), (x + 56, top + 52)])
    return out


SYMBOLS = {
    "Default": (400, 300, rect(CREAM, 0, 0, 400, 300) + rect(SAND, 0, 210, 400, 90)
                + f'<sprite x="200" y="130" scaleX="0.6" scaleY="0.6" tint="{STONE}">{emblem()}</sprite>'),
    "Test": (64, 64, rect(NAVY, 0, 0, 64, 64) + rect(ORANGE, 16, 16, 32, 32)),
    "BannerPhone": (640, 220, banner(640, 220)),
    # The home title sits at (350, 125) on it, at the scale 768 / 960.
    "BannerPad": (960, 200, banner(960, 200, (230, 104, 0.75))),
    # The picture band of the home list's bookmarks line (stretched to the line's width; a
    # phone shows its top 110 units, a tablet nearly all of it).
    "Bookmark": (640, 240, bookmarks_band(640, 240)),
    "FlagFR": (120, 80, rect("#1F4E9E", 0, 0, 40, 80) + rect(WHITE, 40, 0, 40, 80) + rect("#D8333A", 80, 0, 40, 80)),
    "FlagUK": (120, 80, rect("#1F3A7A", 0, 0, 120, 80)
               + f'<shape><lineStyle thickness="16" color="{WHITE}"/><path d="M 0 0 L 120 80 M 120 0 L 0 80"/></shape>'
               + f'<shape><lineStyle thickness="6" color="#C8272E"/><path d="M 0 0 L 120 80 M 120 0 L 0 80"/></shape>'
               + rect(WHITE, 0, 28, 120, 24) + rect(WHITE, 48, 0, 24, 80)
               + rect("#C8272E", 0, 33, 120, 14) + rect("#C8272E", 53, 0, 14, 80)),
    "WayRemparts": (600, 400, ramparts(600, 400)),
    "WayVieilleVille": (600, 400, houses(600, 400)),
    "PictoRemparts": (120, 120, rect(CREAM, 0, 0, 120, 120) + picto(TOWER)),
    "PictoVieilleVille": (120, 120, rect(CREAM, 0, 0, 120, 120) + picto(HOUSE)),
    "Share": (1200, 630, f'<shape><beginGradientFill type="linear" colors="{NAVY} {NAVY_DARK}" box="1200 630 90"/>'
              f'<drawRect x="0" y="0" width="1200" height="630"/><endFill/></shape>'
              f'<sprite x="600" y="250" scaleX="1.3" scaleY="1.3">{emblem()}</sprite>'
              + text("_Name", 0, 430, 1200, line_height(72), 72, WHITE, "Orvalis", bold=True, align="center")),
}

OUTPUTS = [
    ("Default", "data/ORV/data/bitmap/interfaces/default.jpg"),
    ("Test", "data/ORV/data/bitmap/scene/test.png"),
    ("BannerPhone", "data/ORV/data/bitmap/interfaces/banner_phone.png"),
    ("BannerPad", "data/ORV/data/bitmap/interfaces/banner_pad.png"),
    ("Bookmark", "data/ORV/data/bitmap/interfaces/bookmark.png"),
    ("FlagFR", "data/ORV/data/bitmap/interfaces/flag_fr.png"),
    ("FlagUK", "data/ORV/data/bitmap/interfaces/flag_uk.png"),
]


def main():
    body = "\n".join(f'    <sprite class="{name}">{content}</sprite>'
                     for name, (_, _, content) in SYMBOLS.items())
    with open(MOVIE, "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<!-- Written by tools/graphics/make_pictures.py: the source of the pictures. -->\n'
                f'<movie format="1">\n  <library>\n{body}\n  </library>\n</movie>\n')
    for name, out in OUTPUTS:
        w, h, _ = SYMBOLS[name]
        os.makedirs(os.path.dirname(out), exist_ok=True)
        if out.endswith(".jpg"):
            ppm = out[:-4] + ".ppm"
            subprocess.check_call([RENDER, MOVIE, name, str(w), str(h), ppm])
            with open(out, "wb") as jpg:
                subprocess.check_call(["cjpeg", "-quality", "88", "-optimize", ppm], stdout=jpg)
            os.remove(ppm)
        else:
            subprocess.check_call([RENDER, MOVIE, name, str(w), str(h), out])


if __name__ == "__main__":
    main()
