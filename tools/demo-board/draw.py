"""Drawing helpers on cairo: the board's palette, shapes, and writing PNG and JPEG files.

JPEG goes through Debian's cjpeg from a PPM of the surface, so the bytes depend only on
the drawing and the encoder's settings.
"""
import math
import random
import subprocess

import cairo

# The guide's palette, and the town's own colours.
NAVY = (0x1F, 0x3A, 0x5F)
NAVY_DARK = (0x17, 0x2C, 0x48)
ORANGE = (0xEB, 0x6A, 0x08)
CREAM = (0xF4, 0xEF, 0xE6)
SAND = (0xE3, 0xDB, 0xCD)
STONE = (0xC9, 0xBF, 0xAE)
INK = (0x33, 0x33, 0x33)
WHITE = (0xFF, 0xFF, 0xFF)
SLATE = (0x5B, 0x66, 0x75)
TILE = (0xB5, 0x5A, 0x3C)
TILE_DARK = (0x8E, 0x40, 0x2A)
LIMESTONE = (0xDD, 0xD0, 0xB4)
LIMESTONE_DARK = (0xB8, 0xA8, 0x88)
GRANITE = (0x9A, 0x96, 0x8E)
LEAF = (0x5E, 0x8C, 0x4A)
LEAF_DARK = (0x3F, 0x6B, 0x3A)
GRASS = (0x8D, 0xB0, 0x5E)
WATER = (0x4F, 0x86, 0xA8)
WATER_LIGHT = (0x7F, 0xB0, 0xCC)
WOOD = (0x7A, 0x55, 0x38)
WOOD_LIGHT = (0xA0, 0x76, 0x4E)
SHUTTER_COLOURS = [(0x4E, 0x7D, 0x8C), (0x6E, 0x8B, 0x4F), (0x9C, 0x4A, 0x3C), (0x3F, 0x5A, 0x7A),
                   (0xC2, 0x9A, 0x3A)]
FACADE_COLOURS = [(0xEF, 0xE2, 0xC8), (0xE8, 0xD3, 0xB0), (0xF2, 0xE8, 0xD8), (0xDE, 0xC6, 0xA2),
                  (0xE9, 0xDC, 0xD0), (0xD9, 0xC9, 0xB0)]

FONT = "DejaVu Sans"


def rgb(c, a=1.0):
    return (c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, a)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


class Canvas:
    """A cairo image surface with the drawing operations the scenes use."""

    def __init__(self, width, height, alpha=False):
        self.w, self.h = width, height
        fmt = cairo.FORMAT_ARGB32 if alpha else cairo.FORMAT_RGB24
        self.surface = cairo.ImageSurface(fmt, width, height)
        self.cr = cairo.Context(self.surface)
        self.cr.set_line_join(cairo.LINE_JOIN_ROUND)
        self.cr.set_line_cap(cairo.LINE_CAP_ROUND)

    # ---- colour sources ----
    def colour(self, c, a=1.0):
        self.cr.set_source_rgba(*rgb(c, a))

    def vertical(self, y0, y1, stops):
        g = cairo.LinearGradient(0, y0, 0, y1)
        for t, c in stops:
            g.add_color_stop_rgba(t, *rgb(c))
        self.cr.set_source(g)

    # ---- shapes ----
    def rect(self, x, y, w, h, c, a=1.0):
        self.colour(c, a)
        self.cr.rectangle(x, y, w, h)
        self.cr.fill()

    def poly(self, points, c, a=1.0, stroke=None, width=2):
        cr = self.cr
        cr.move_to(*points[0])
        for p in points[1:]:
            cr.line_to(*p)
        cr.close_path()
        self.colour(c, a)
        if stroke:
            cr.fill_preserve()
            self.colour(stroke)
            cr.set_line_width(width)
            cr.stroke()
        else:
            cr.fill()

    def circle(self, x, y, r, c, a=1.0):
        self.colour(c, a)
        self.cr.arc(x, y, r, 0, 2 * math.pi)
        self.cr.fill()

    def ring(self, x, y, r, c, width):
        self.colour(c)
        self.cr.set_line_width(width)
        self.cr.arc(x, y, r, 0, 2 * math.pi)
        self.cr.stroke()

    def line(self, points, c, width, a=1.0):
        cr = self.cr
        cr.move_to(*points[0])
        for p in points[1:]:
            cr.line_to(*p)
        self.colour(c, a)
        cr.set_line_width(width)
        cr.stroke()

    def curve(self, points, c, width, a=1.0):
        """A smooth line through the points (Catmull-Rom turned into Bezier segments)."""
        cr = self.cr
        cr.move_to(*points[0])
        for i in range(len(points) - 1):
            p0 = points[max(i - 1, 0)]
            p1, p2 = points[i], points[i + 1]
            p3 = points[min(i + 2, len(points) - 1)]
            c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
            c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
            cr.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
        self.colour(c, a)
        cr.set_line_width(width)
        cr.stroke()

    def arch(self, x, y, w, h, c, a=1.0):
        """A round-headed opening: x, y is the bottom left corner, h the whole height."""
        r = w / 2
        cr = self.cr
        cr.move_to(x, y)
        cr.line_to(x, y - h + r)
        cr.arc(x + r, y - h + r, r, math.pi, 2 * math.pi)
        cr.line_to(x + w, y)
        cr.close_path()
        self.colour(c, a)
        cr.fill()

    def text(self, s, x, y, size, c, bold=False, align="left", a=1.0):
        cr = self.cr
        cr.select_font_face(FONT, cairo.FONT_SLANT_NORMAL,
                            cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
        cr.set_font_size(size)
        ext = cr.text_extents(s)
        if align == "center":
            x -= ext.x_advance / 2
        elif align == "right":
            x -= ext.x_advance
        cr.move_to(x, y)
        self.colour(c, a)
        cr.show_text(s)
        return ext.x_advance

    def text_width(self, s, size, bold=False):
        cr = self.cr
        cr.select_font_face(FONT, cairo.FONT_SLANT_NORMAL,
                            cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
        cr.set_font_size(size)
        return cr.text_extents(s).x_advance

    # ---- files ----
    def write_png(self, path):
        self.surface.flush()
        self.surface.write_to_png(path)

    def write_jpeg(self, path, quality=78):
        self.surface.flush()
        w, h = self.w, self.h
        data = self.surface.get_data()
        stride = self.surface.get_stride()
        out = bytearray(b"P6\n%d %d\n255\n" % (w, h))
        row = bytearray(w * 3)
        for y in range(h):
            line = data[y * stride:y * stride + w * 4]
            # cairo keeps pixels as native-endian 32-bit words: B, G, R, A in memory here.
            row[0::3] = line[2::4]
            row[1::3] = line[1::4]
            row[2::3] = line[0::4]
            out += row
        jpeg = subprocess.run(["cjpeg", "-quality", str(quality), "-optimize", "-progressive"],
                              input=bytes(out), stdout=subprocess.PIPE, check=True).stdout
        with open(path, "wb") as f:
            f.write(jpeg)


def rng(*seed):
    """A generator seeded by the given words and numbers, the same on every run."""
    return random.Random("/".join(str(s) for s in seed))
