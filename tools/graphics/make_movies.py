#!/usr/bin/env python3
"""Writes the guide's two graphics movies from one palette and type scale (docs/look.md):

  data/ORV/data/graphics/Shell.gmovie  the shell: ORVScene (its first splash) and SquareInvisibleA
  data/ORV/data/graphics/Scene.gmovie  the scene, its layers, the splash with its progress,
                                       the bars' frames, the sections and the windows

Run from the repository root:  python3 tools/graphics/make_movies.py
"""
import math
import os

# ---- palette and type scale (docs/look.md) ----
NAVY = "#1F3A5F"
NAVY_DARK = "#172C48"
ORANGE = "#EB6A08"
CREAM = "#F4EFE6"
SAND = "#E3DBCD"
STONE = "#C9BFAE"
INK = "#333333"
MUTED = "#8A8170"
WHITE = "#FFFFFF"
FONT = "DejaVu Sans"
TITLE, HEADING, BODY, CAPTION, SMALL = 40, 32, 26, 22, 18

WIDTH, HEIGHT = 640, 960      # the reference size (design units)
TALL = 1500                   # backgrounds cover the tallest screens
HEADER_H = 40                 # inner header, native units (scaled 1.2 on tablets, 2.45 on phones)
FOOTER_H = 60                 # footer bar, native units (scaled 0.87 and 1.5)
FOOTER_W = 736                # native width as authored (the core sets it to the screen)


def rect(color, x, y, w, h, alpha=1, name=None, radius=0, line=None):
    attrs = f' name="{name}"' if name else ""
    ln = f'<lineStyle thickness="{line[0]}" color="{line[1]}"/>' if line else ""
    shape = (f'<drawRoundRect x="{x}" y="{y}" width="{w}" height="{h}" ellipseWidth="{radius}"/>'
             if radius else f'<drawRect x="{x}" y="{y}" width="{w}" height="{h}"/>')
    return f'<shape{attrs}>{ln}<beginFill color="{color}" alpha="{alpha}"/>{shape}<endFill/></shape>'


def text(name, x, y, w, h, size, color, content, bold=False, align="left", extra=""):
    b = ' bold="true"' if bold else ""
    return (f'<text name="{name}" x="{x}" y="{y}" width="{w}" height="{h}" font="{FONT}" '
            f'size="{size}" color="{color}"{b} align="{align}" selectable="false"{extra}>'
            f'{content}</text>')


def line_height(size):
    return round(size * 1.17 + 4, 2)


# ---- vector icons: strokes on a 36 x 36 box centred on 0, 0 ----
def stroke(color, width=3.2):
    return f'<lineStyle thickness="{width}" color="{color}" caps="round" joints="round"/>'


def circle_path(cx, cy, r, n=24):
    pts = [(cx + r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n))
           for i in range(n)]
    return "M " + " L ".join(f"{x:.2f} {y:.2f}" for x, y in pts) + " Z"


def icon(kind, color):
    s = stroke(color)
    fill = f'<beginFill color="{color}"/>'
    if kind == "share":
        return (f'<shape>{s}<path d="M -10 0 L 10 -11 M -10 0 L 10 11"/>{fill}'
                f'<drawCircle x="-10" y="0" radius="5"/><drawCircle x="10" y="-11" radius="5"/>'
                f'<drawCircle x="10" y="11" radius="5"/><endFill/></shape>')
    if kind == "url":
        return (f'<shape>{s}<drawCircle x="0" y="0" radius="15"/>'
                f'<drawEllipse x="-6.5" y="-15" width="13" height="30"/>'
                f'<path d="M -15 0 L 15 0 M -12.5 -8 L 12.5 -8 M -12.5 8 L 12.5 8"/></shape>')
    if kind == "search":
        return (f'<shape>{stroke(color, 3.6)}<drawCircle x="-3" y="-3" radius="10.5"/>'
                f'<path d="M 5 5 L 14 14"/></shape>')
    if kind == "setting":
        teeth = " ".join(
            f"M {9.5 * math.cos(a):.2f} {9.5 * math.sin(a):.2f} L {15 * math.cos(a):.2f} {15 * math.sin(a):.2f}"
            for a in [i * math.pi / 4 for i in range(8)])
        return (f'<shape>{stroke(color, 4.4)}<path d="{teeth}"/></shape>'
                f'<shape>{stroke(color, 3.2)}<drawCircle x="0" y="0" radius="10"/>'
                f'<drawCircle x="0" y="0" radius="3.5"/></shape>')
    if kind == "credits":
        return (f'<shape>{s}<drawCircle x="0" y="0" radius="15"/><path d="M 0 -2 L 0 8"/>'
                f'{fill}<drawCircle x="0" y="-8" radius="2.2"/><endFill/></shape>')
    if kind == "map":
        return (f'<shape>{s}<path d="M 0 15 C -5 8 -11 2 -11 -4 C -11 -10 -6 -15 0 -15 '
                f'C 6 -15 11 -10 11 -4 C 11 2 5 8 0 15 Z"/><drawCircle x="0" y="-4" radius="4"/></shape>')
    if kind == "score":
        return (f'<shape>{s}<path d="M -9 -14 L 9 -14 L 9 -4 C 9 2 5 6 0 6 C -5 6 -9 2 -9 -4 Z '
                f'M -9 -10 L -14 -10 C -14 -4 -12 -2 -8.5 -1 M 9 -10 L 14 -10 C 14 -4 12 -2 8.5 -1 '
                f'M 0 6 L 0 11 M -7 14 L 7 14 L 7 11 L -7 11 Z"/></shape>')
    if kind == "map_user":
        return (f'<shape>{s}<drawCircle x="0" y="-6" radius="6.5"/>'
                f'<path d="M -12 14 C -12 5 -6 2 0 2 C 6 2 12 5 12 14"/></shape>')
    if kind == "map_positions":
        pin = lambda dx, r: (f"M {dx} {6 + r} C {dx - r * .45} {r * .7} {dx - r} 0 {dx - r} {-r * .5} "
                             f"C {dx - r} {-r * 1.1} {dx - r * .55} {-r * 1.45} {dx} {-r * 1.45} "
                             f"C {dx + r * .55} {-r * 1.45} {dx + r} {-r * 1.1} {dx + r} {-r * .5} "
                             f"C {dx + r} 0 {dx + r * .45} {r * .7} {dx} {6 + r} Z")
        return f'<shape>{stroke(color, 2.8)}<path d="{pin(-7, 7)} {pin(8, 6)}"/></shape>'
    if kind == "page":
        return (f'<shape>{s}<drawCircle x="0" y="0" radius="15"/>'
                f'<path d="M -6 0 L 6 0 M 1 -6 L 7 0 L 1 6"/></shape>')
    if kind == "bookmark":
        return f'<shape>{s}<path d="M -9 -14 L 9 -14 L 9 14 L 0 7 L -9 14 Z"/></shape>'
    if kind == "back":
        return f'<shape>{stroke(color, 3.6)}<path d="M 6 -12 L -6 0 L 6 12"/></shape>'
    if kind == "home":
        return (f'<shape>{s}<path d="M -13 -1 L 0 -13 L 13 -1 M -9 -4 L -9 12 L 9 12 L 9 -4 '
                f'M -3 12 L -3 4 L 3 4 L 3 12"/></shape>')
    if kind == "zoom":
        return (f'<shape>{s}<drawCircle x="-2" y="-2" radius="10"/><path d="M 5.5 5.5 L 13 13 '
                f'M -7 -2 L 3 -2 M -2 -7 L -2 3"/></shape>')
    if kind == "close":
        return f'<shape>{stroke(color, 3.6)}<path d="M -10 -10 L 10 10 M 10 -10 L -10 10"/></shape>'
    if kind == "emblem":
        return ""
    raise ValueError(kind)


def icon_button(name, kind, x, y, up=NAVY, down=ORANGE, select=True, visible=True, hit=22):
    """A button clip with _Up, _Down and _Select; a round hit area in each state."""
    v = "" if visible else ' visible="false"'
    hit_area = f'<shape><beginFill color="{WHITE}" alpha="0"/><drawCircle x="0" y="0" radius="{hit}"/><endFill/></shape>'
    parts = [f'<sprite name="_Up">{hit_area}{icon(kind, up)}</sprite>',
             f'<sprite name="_Down" visible="false"><shape><beginFill color="{ORANGE}" alpha="0.14"/>'
             f'<drawCircle x="0" y="0" radius="{hit}"/><endFill/></shape>{icon(kind, down)}</sprite>']
    if select:
        parts.append(f'<sprite name="_Select" alpha="0"><shape><beginFill color="{ORANGE}"/>'
                     f'<drawCircle x="0" y="0" radius="{hit}"/><endFill/></shape>{icon(kind, WHITE)}</sprite>')
    return f'<clip name="{name}" x="{x}" y="{y}"{v}><frame>{"".join(parts)}</frame></clip>'


def screen():
    return '<instance symbol="Screen" name="_Screen" alpha="0"/>'


# ---- the shell movie ----
def shell_movie():
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<!-- Written by tools/graphics/make_movies.py. The shell: the application's outer clip with
     the container of the graphics movie (_Scene), its first splash (_Splash, shown until the
     graphics movie is in: the same drawing as the graphics movie's splash, laid out by the
     root for the screen), the test layer (_Tests) and its reference size (_Screen). -->
<movie format="1" width="{WIDTH}" height="{HEIGHT}" frameRate="30" background="{NAVY}">
  <library>
{loader_clip()}
    <sprite class="SquareInvisibleA" behaviour="removeOnFirstFrame">
      {rect(WHITE, 0, 0, 10, 10)}
    </sprite>
    <clip class="ORVScene">
      <frame>
        <shape name="_Screen" alpha="0"><beginFill color="{WHITE}"/><drawRect x="0" y="0" width="{WIDTH}" height="{HEIGHT}"/><endFill/></shape>
        <sprite name="_Splash">
          {splash_back()}
          <sprite name="_Contain">{splash_content()}</sprite>
        </sprite>
        <sprite name="_Scene"/>
        <sprite name="_Tests"><instance symbol="SquareInvisibleA"/></sprite>
      </frame>
    </clip>
  </library>
</movie>
'''


# ---- the scene movie ----
def loader_clip():
    frames = 100
    keys = "".join(f'<key frame="{k}" scaleX="{k / frames:.2f}"/>' for k in range(2, frames + 1))
    th = line_height(BODY)
    return f'''    <!-- The progress: frame n shows n %. _Text shows the figure. -->
    <clip class="DesignLoader" export="false">
      <frame stop="true"/>
      <frame duration="{frames - 1}"/>
      <span>
        {rect(WHITE, -200, 0, 400, 14, alpha=0.22, radius=14)}
        <shape name="_Bar" x="-200" scaleX="0.01">
          <beginFill color="{ORANGE}"/><drawRoundRect x="0" y="0" width="400" height="14" ellipseWidth="14"/><endFill/>
          {keys}
        </shape>
        {text("_Text", -200, -th - 14, 400, th, BODY, WHITE, "0%", bold=True, align="center")}
      </span>
    </clip>'''


def emblem():
    # A compass rose in a ring: the guide's mark (centred on 0, 0, 180 units wide).
    star = ("M 0 -62 L 14 -14 L 62 0 L 14 14 L 0 62 L -14 14 L -62 0 L -14 -14 Z")
    return f'''<shape><beginFill color="{WHITE}" alpha="0.08"/><drawCircle x="0" y="0" radius="90"/><endFill/></shape>
          <shape><lineStyle thickness="5" color="{WHITE}"/><drawCircle x="0" y="0" radius="80"/></shape>
          <shape><beginFill color="{WHITE}"/><path d="{star}"/><endFill/></shape>
          <shape><beginFill color="{ORANGE}"/><path d="M 0 -62 L 14 -14 L 0 0 L -14 -14 Z"/><endFill/></shape>
          <shape><beginFill color="{NAVY}"/><drawCircle x="0" y="0" radius="8"/><endFill/></shape>'''


def splash_symbols():
    return f'''{loader_clip()}

    <!-- The splash content, placed by the core for the screen: _Image (the mark, centred),
         _Logo (the name, centred), _Loader (the progress), _Text (the line at the bottom). -->
    <sprite class="DesignSplash">
      {splash_content()}
    </sprite>

    <!-- The splash of the scene: a full-screen back and the holder of its content. -->
    <sprite class="Splash">
      {splash_back()}
      <sprite name="_Contain"/>
    </sprite>'''


def splash_content():
    ch = line_height(SMALL)
    return f'''<sprite name="_Image">
          {emblem()}
      </sprite>
      <sprite name="_Logo">
        {text("_Name", -300, -100, 600, line_height(56), 56, WHITE, "Orvalis", bold=True, align="center")}
        {rect(ORANGE, -36, -24, 72, 5, radius=5)}
      </sprite>
      <instance symbol="DesignLoader" name="_Loader"/>
      <sprite name="_Text">
        {text("_Text", 0, 0, WIDTH, ch + 10, SMALL, STONE, "", align="center")}
      </sprite>'''


def splash_back():
    return (f'{rect(NAVY, 0, 0, WIDTH, TALL, name="_Back")}'
            f'<shape><beginGradientFill type="linear" colors="{NAVY} {NAVY_DARK}" box="{WIDTH} {TALL} 90"/>'
            f'<drawRect x="0" y="0" width="{WIDTH}" height="{TALL}"/><endFill/></shape>')


# ==== bars: the header's faces, the footer's buttons and its two pop-ups ====
# Native units; the core scales the bars for the screen (docs/look.md). Buttons have their
# origin at the top left: the core and the bars place them by their left edge and width.
# A button holds _Up, _Down (pressed: orange on an orange tint) and, when it can be shown
# selected, _Select (white on an orange disc); footer buttons add _Limit (the slot) and
# the page button a _Text.

BAR_ICON = 36                 # icon box
FOOTER_SLOT = 64              # footer slot width (_Limit); the icon's centre is 3/8 into it
FOOTER_ICON_X = FOOTER_SLOT * 3 / 8
HEADER_RULE = 3               # the orange rule under the inner header and its contest zone
MODE_H = 26                   # the contest zone's mode row
STRIP_H = MODE_H + HEADER_RULE  # its information strip (overlaps the row above by the rule)
NUMERO_H = 34                 # the numbered selector's strip
NUMERO_W = 34                 # one numbered button


def bar_icon(kind, color):
    """The bars' own icons (strokes on the 36 box centred on 0, 0), else the shared ones."""
    s = stroke(color)
    fill = f'<beginFill color="{color}"/>'
    if kind == "target":
        return (f'<shape>{s}<drawCircle x="0" y="0" radius="13"/><drawCircle x="0" y="0" radius="6"/>'
                f'<path d="M 0 -17 L 0 -9 M 0 9 L 0 17 M -17 0 L -9 0 M 9 0 L 17 0"/>{fill}'
                f'<drawCircle x="0" y="0" radius="2"/><endFill/></shape>')
    if kind == "next":
        return f'<shape>{stroke(color, 3.6)}<path d="M -4 -9 L 5 0 L -4 9"/></shape>'
    if kind == "mail":
        return (f'<shape>{s}<drawRoundRect x="-14" y="-10" width="28" height="20" ellipseWidth="5"/>'
                f'<path d="M -13 -8 L 0 3 L 13 -8"/></shape>')
    if kind == "facebook":
        return (f'<shape>{s}<drawRoundRect x="-14" y="-14" width="28" height="28" ellipseWidth="8"/>'
                f'<path d="M 4 14 L 4 -3 C 4 -7 6 -9 10 -9 M -1 0 L 9 0"/></shape>')
    if kind == "default":
        return f'<shape>{fill}<drawCircle x="0" y="0" radius="4.5"/><endFill/></shape>'
    return icon(kind, color)


def placed(content, x, y, scale=1):
    sc = f' scaleX="{scale}" scaleY="{scale}"' if scale != 1 else ""
    return f'<sprite x="{x}" y="{y}"{sc}>{content}</sprite>'


def hit_box(w, h):
    return f'<shape><beginFill color="{WHITE}" alpha="0"/><drawRect x="0" y="0" width="{w}" height="{h}"/><endFill/></shape>'


def disc(color, cx, cy, r, alpha=1):
    return f'<shape><beginFill color="{color}" alpha="{alpha}"/><drawCircle x="{cx}" y="{cy}" radius="{r}"/><endFill/></shape>'


def bar_button(name, kind, x, y, up, down=ORANGE, select=True, scale=1, visible=True):
    """A 36 x 36 button, origin at its top left, the icon in its middle."""
    c = BAR_ICON / 2
    v = "" if visible else ' visible="false"'
    parts = [f'<sprite name="_Up">{hit_box(BAR_ICON, BAR_ICON)}{placed(bar_icon(kind, up), c, c, scale)}</sprite>',
             f'<sprite name="_Down" visible="false">{disc(ORANGE, c, c, c, 0.22)}'
             f'{placed(bar_icon(kind, down), c, c, scale)}</sprite>']
    if select:
        parts.append(f'<sprite name="_Select" alpha="0">{disc(ORANGE, c, c, c)}'
                     f'{placed(bar_icon(kind, WHITE), c, c, scale)}</sprite>')
    return f'<clip name="{name}" x="{x}" y="{y}"{v}><frame>{"".join(parts)}</frame></clip>'


TITLE_FADE = 26               # the fades at the title's edges, where it runs past its mask


def title_fade(name, h, alphas, ratios, x=0):
    """A band at an edge of the title's mask, from the bar's navy to clear: a title that runs
    past the edge fades out instead of showing a cut glyph. The header shows it when needed."""
    return (f'<shape name="{name}" x="{x}" visible="false"><beginGradientFill type="linear" '
            f'colors="{NAVY} {NAVY} {NAVY}" alphas="{alphas}" ratios="{ratios}" '
            f'box="{TITLE_FADE} {h} 0 0 0"/>'
            f'<drawRect x="0" y="0" width="{TITLE_FADE}" height="{h}"/><endFill/></shape>')


def header_symbols():
    """The inner header, its contest zone and numbered selector, the web view's close bar
    and the home face's title."""
    title_h = line_height(13)
    small_h = line_height(12)
    strip_h = line_height(11)     # the strip's fields: a phone's third holds a name of nine letters
    info_back = (f'<shape name="_Back"><beginFill color="{NAVY}"/><drawRect x="0" y="0" width="300" height="{HEADER_H - HEADER_RULE}"/>'
                 f'<beginFill color="{ORANGE}"/><drawRect x="0" y="{HEADER_H - HEADER_RULE}" width="300" height="{HEADER_RULE}"/><endFill/></shape>')
    mode_face = lambda face, back, color, label, attrs="": (
        f'<sprite name="{face}"{attrs}>'
        f'<shape name="_Back"><beginFill color="{back}"/><drawRect x="0" y="0" width="150" height="{MODE_H}"/><endFill/></shape>'
        f'{text("_Text", 0, (MODE_H - small_h) / 2, 150, small_h, 12, color, label, bold=True, align="center")}</sprite>')
    mode_button = lambda name, x, label: (
        f'<clip name="{name}" x="{x}"><frame>'
        f'{mode_face("_Up", SAND, NAVY, label)}{mode_face("_Down", STONE, ORANGE, label, chr(32) + "visible=" + chr(34) + "false" + chr(34))}'
        f'{mode_face("_Select", ORANGE, WHITE, label, chr(32) + "alpha=" + chr(34) + "0" + chr(34))}'
        f'</frame></clip>')
    field = lambda name, x, label, extra="": (
        f'<sprite name="{name}" x="{x}">'
        f'<shape name="_Back"><beginFill color="{NAVY_DARK}"/><drawRect x="0" y="0" width="100" height="{STRIP_H}"/><endFill/></shape>'
        f'{text("_Text", 0, HEADER_RULE + (MODE_H - strip_h) / 2, 100, strip_h, 11, WHITE, label, bold=True, align="center", extra=extra)}</sprite>')
    # The cross keeps to the strip's edge: a phone's third is narrow for a name beside it.
    unlog = (f'<clip name="_ButtonUnlog" x="0" y="{HEADER_RULE + (MODE_H - 22) / 2}"><frame>'
             f'<sprite name="_Up">{hit_box(22, 22)}{placed(bar_icon("close", SAND), 9, 11, 0.42)}</sprite>'
             f'<sprite name="_Down" visible="false">{disc(ORANGE, 9, 11, 10, 0.3)}{placed(bar_icon("close", ORANGE), 9, 11, 0.42)}</sprite>'
             f'</frame></clip>')
    # The zoom mark tells that the picture has more detail for a pinch: two fingertips
    # spreading, faint over the picture, with nothing of a button about it.
    spread = (f'<shape>{stroke(WHITE, 2.6)}<path d="M 2 -2 L 11 -11 M 5 -11 L 11 -11 L 11 -5 '
              f'M -2 2 L -11 11 M -11 5 L -11 11 L -5 11"/></shape>'
              f'{disc(WHITE, -2.5, 2.5, 2.6)}{disc(WHITE, 2.5, -2.5, 2.6)}')
    zoom = (f'<sprite name="_Zoom" x="0" y="{HEADER_H}" visible="false" mouseEnabled="false" mouseChildren="false">'
            f'{disc(NAVY_DARK, BAR_ICON / 2, 17, 12, 0.45)}'
            f'<sprite x="{BAR_ICON / 2}" y="17" scaleX="0.7" scaleY="0.7" alpha="0.9">{spread}</sprite></sprite>')
    return f'''    <!-- The inner header (native units, scaled by the core): the information bar with the
         return and home buttons, the zoom mark under the bar and the title (a clip _Text
         scrolling in the mask _Mask, faded at the edges it runs past); the contest zone
         _Game (the mode row under the bar, the strip with the time, the score and the
         profile line, which overlaps the row above it by its orange rule); the numbered
         selector. -->
    <sprite class="DesignHeaderIntern">
      <sprite name="_Game" visible="false">
        <sprite name="_Mode" y="{HEADER_H}">{mode_button("_ButtonFree", 0, "Libre")}{mode_button("_ButtonSave", 150, "Concours")}</sprite>
        <sprite name="_Info" y="{HEADER_H - HEADER_RULE}">
          <shape name="_Back"><beginFill color="{NAVY_DARK}"/><drawRect x="0" y="0" width="300" height="{STRIP_H}"/>
            <beginFill color="{ORANGE}"/><drawRect x="0" y="0" width="300" height="{HEADER_RULE}"/><endFill/></shape>
          {field("_Score", 100, "0 pt")}{field("_Time", 200, "00:00")}
          <sprite name="_Profil">{field("_Info", 0, "", extra=' leftMargin="17"')}{unlog}</sprite>
        </sprite>
      </sprite>
      <sprite name="_Info">
        {info_back}
        {bar_button("_ButtonReturn", "back", 4, 0, up=WHITE, select=False, scale=0.74)}
        {bar_button("_ButtonHome", "home", 260, 0, up=WHITE, select=False, scale=0.74)}
        {zoom}
        <sprite name="_Text" x="70" y="{(HEADER_H - HEADER_RULE - title_h) / 2}">
          <shape name="_Mask"><beginFill color="{WHITE}"/><drawRect x="0" y="0" width="160" height="{title_h}"/><endFill/></shape>
          <sprite name="_Text" mask="_Mask">{text("_Text", 0, 0, 160, title_h, 13, WHITE, "", bold=True)}</sprite>
          {title_fade("_FadeLeft", title_h, "1 1 0", "0 85 255")}
          {title_fade("_FadeRight", title_h, "0 1 1", "0 170 255", 160 - TITLE_FADE)}
        </sprite>
      </sprite>
      <sprite name="_Numero" y="{HEADER_H}">
        <shape name="_Back"><beginFill color="{CREAM}"/><drawRect x="0" y="0" width="300" height="{NUMERO_H}"/>
          <beginFill color="{SAND}"/><drawRect x="0" y="{NUMERO_H - 1}" width="300" height="1"/><endFill/></shape>
        <sprite name="_Contain" y="{(NUMERO_H - 26) / 2}"/>
      </sprite>
    </sprite>

    <!-- One button of the numbered selector: _Back shows "on" (the plan shown) or "off". -->
    <clip class="DesignHeaderNumero">
      <frame>
        <clip name="_Back">
          <frame label="off" stop="true">
            {hit_box(NUMERO_W, 26)}<shape><lineStyle thickness="1.5" color="{NAVY}"/><beginFill color="{WHITE}"/><drawCircle x="{NUMERO_W / 2}" y="13" radius="12"/><endFill/></shape>
          </frame>
          <frame label="on" stop="true">
            {hit_box(NUMERO_W, 26)}<shape><lineStyle thickness="2.5" color="{ORANGE}"/><beginFill color="{ORANGE}" alpha="0.22"/><drawCircle x="{NUMERO_W / 2}" y="13" radius="11.8"/><endFill/></shape>
          </frame>
        </clip>
        {text("_Text", 0, (26 - line_height(12)) / 2, NUMERO_W, line_height(12), 12, NAVY, "1", bold=True, align="center")}
      </frame>
    </clip>

    <!-- The close bar of the web view, with the guide's mark. -->
    <sprite class="DesignHeaderWebview">
      {info_back}
      <sprite name="_Mark" x="22" y="{(HEADER_H - HEADER_RULE) / 2}" scaleX="0.15" scaleY="0.15">{emblem()}</sprite>
      {bar_button("_ButtonClose", "close", 260, 0, up=WHITE, select=False, scale=0.7)}
    </sprite>

    <!-- The home title, made and placed by the home screen in the home face. -->
    <sprite class="DesignHeaderHomeText">
      {text("_Title", 0, 0, 480, line_height(TITLE), TITLE, WHITE, "", bold=True)}
    </sprite>'''


FOOTER_BUTTONS = ["share", "url", "search", "setting", "credits", "map", "score", "map_user",
                  "map_positions", "bookmark", "target"]
PAGE_SLOT = 176               # the page button: its counter and the arrow


def footer_button(form, kind=None, slot=FOOTER_SLOT):
    kind = kind or form
    cy = FOOTER_H / 2
    limit = f'<shape name="_Limit"><beginFill color="{WHITE}" alpha="0"/><drawRect x="0" y="0" width="{slot}" height="{FOOTER_H}"/><endFill/></shape>'
    up = f'<sprite name="_Up">{placed(bar_icon(kind, NAVY), FOOTER_ICON_X, cy)}</sprite>'
    down = (f'<sprite name="_Down" visible="false">{disc(ORANGE, FOOTER_ICON_X, cy, 23, 0.16)}'
            f'{placed(bar_icon(kind, ORANGE), FOOTER_ICON_X, cy)}</sprite>')
    select = (f'<sprite name="_Select" alpha="0">{disc(ORANGE, FOOTER_ICON_X, cy, 23)}'
              f'{placed(bar_icon(kind, WHITE), FOOTER_ICON_X, cy)}</sprite>')
    extra = ""
    if form == "bookmark":
        extra = (f'<sprite name="_Active" alpha="0"><shape><beginFill color="{ORANGE}"/>'
                 f'<path d="M {FOOTER_ICON_X - 9} {cy - 14} L {FOOTER_ICON_X + 9} {cy - 14} L {FOOTER_ICON_X + 9} {cy + 14} '
                 f'L {FOOTER_ICON_X} {cy + 7} L {FOOTER_ICON_X - 9} {cy + 14} Z"/><endFill/></shape></sprite>')
    return f'<clip name="_{form}" visible="false"><frame>{limit}{up}{down}{select}{extra}</frame></clip>'


def page_button():
    """The page button: the counter ("Page 2 / 5", written by the step screen) in a pill
    with an arrow; its slot is wider than the others."""
    cy = FOOTER_H / 2
    pill = lambda line, back, arrow: (
        f'<shape><lineStyle thickness="2" color="{line}"/><beginFill color="{back}"/>'
        f'<drawRoundRect x="8" y="{cy - 20}" width="{PAGE_SLOT - 24}" height="40" ellipseWidth="40"/><endFill/></shape>'
        f'{placed(bar_icon("next", arrow), PAGE_SLOT - 38, cy)}')
    th = line_height(16)
    return (f'<clip name="_page" visible="false"><frame>'
            f'<shape name="_Limit"><beginFill color="{WHITE}" alpha="0"/><drawRect x="0" y="0" width="{PAGE_SLOT}" height="{FOOTER_H}"/><endFill/></shape>'
            f'<sprite name="_Up">{pill(NAVY, WHITE, NAVY)}</sprite>'
            f'<sprite name="_Down" visible="false">{pill(ORANGE, "#FCE9DA", ORANGE)}</sprite>'
            f'<sprite name="_Select" alpha="0">{pill(ORANGE, ORANGE, WHITE)}</sprite>'
            f'{text("_Text", 22, cy - th / 2, PAGE_SLOT - 74, th, 16, NAVY, "Page 1 / 1", bold=True, align="center")}'
            f'</frame></clip>')


def footer_symbols():
    buttons = "\n        ".join([footer_button(k) for k in FOOTER_BUTTONS] + [page_button()])
    line_h = 30
    combo_line = f'''    <!-- A line of the menu: its pictogram (_Picto, one frame per name), text, the pressed
         look _Down, the divider _Cut and the hit area _Bump. The bar places _Arrow right
         after the widest text, not at the line's end: it stays empty, so that no arrow
         stands in the middle of a line. -->
    <clip class="DesignFooterComboLine">
      <frame>
        <shape name="_Bump"><beginFill color="{WHITE}" alpha="0"/><drawRect x="0" y="0" width="200" height="{line_h}"/><endFill/></shape>
        <shape name="_Down" visible="false"><beginFill color="{ORANGE}" alpha="0.14"/><drawRect x="0" y="0" width="200" height="{line_h}"/><endFill/></shape>
        <shape name="_Cut"><beginFill color="{SAND}"/><drawRect x="0" y="{line_h - 0.6}" width="200" height="0.6"/><endFill/></shape>
        <clip name="_Picto" x="17" y="{line_h / 2}">
          <frame label="default" stop="true">{placed(bar_icon("default", ORANGE), 0, 0, 0.5)}</frame>
          <frame label="mail" stop="true">{placed(bar_icon("mail", NAVY), 0, 0, 0.5)}</frame>
          <frame label="facebook" stop="true">{placed(bar_icon("facebook", NAVY), 0, 0, 0.5)}</frame>
        </clip>
        {text("_Text", 32, (line_h - line_height(10)) / 2, 120, line_height(10), 10, INK, "", )}
        <sprite name="_Arrow" x="170" y="{line_h / 2}"/>
      </frame>
    </clip>'''
    return f'''    <!-- The footer bar's back (native units; the core sets its width and scale). -->
    <sprite class="DesignFooterBack">
      <shape name="_Back"><beginFill color="{WHITE}"/><drawRect x="0" y="0" width="{FOOTER_W}" height="{FOOTER_H}"/><endFill/>
        <beginFill color="{SAND}"/><drawRect x="0" y="0" width="{FOOTER_W}" height="1"/><endFill/></shape>
    </sprite>

    <!-- The footer's buttons, one clip per form ("_" + form); the bar takes them out and
         shows those of the footer definition. _Limit is the slot. -->
    <sprite class="DesignFooterButtons">
        {buttons}
    </sprite>

    <!-- The menu over the footer (scaled 1.5 on tablets, 3 on phones): a title and the
         list of its lines; the bar sizes _Back to them. -->
    <sprite class="DesignFooterCombo">
      <shape name="_Back"><beginFill color="{SAND}"/><drawRect x="0" y="0" width="200" height="80"/>
        <beginFill color="{WHITE}"/><drawRect x="0.8" y="1.5" width="198.4" height="78.5"/>
        <beginFill color="{ORANGE}"/><drawRect x="0" y="0" width="200" height="1.5"/><endFill/></shape>
      {text("_Title", 12, 6, 176, line_height(9), 9, MUTED, "", bold=True)}
      <sprite name="_List" y="22"/>
    </sprite>

{combo_line}

    <!-- The step preview over the footer (scaled 1 on tablets, 2 on phones): the step's
         picture in _Image framed by _ImageBump, its text, the close button and the arrow
         that opens it. -->
    <sprite class="DesignFooterStep">
      <shape name="_Back"><beginFill color="{WHITE}"/><drawRect x="0" y="0" width="320" height="110"/><endFill/>
        <beginFill color="{ORANGE}"/><drawRect x="0" y="0" width="320" height="2"/><endFill/></shape>
      <shape name="_ImageBump"><beginFill color="{SAND}"/><drawRect x="12" y="14" width="84" height="84"/><endFill/></shape>
      <sprite name="_Image" x="12" y="14"/>
      <text name="_Text" x="108" y="12" width="160" height="90" font="{FONT}" size="13" color="{INK}" wordWrap="true" multiline="true" selectable="false" html="true"><![CDATA[]]></text>
      {bar_button("_ButtonClose", "close", 274, 8, up=MUTED, select=False, scale=0.7)}
      <sprite name="_Arrow" x="274" y="62">{disc(ORANGE, 18, 18, 16)}{placed(bar_icon("next", WHITE), 18, 18, 0.8)}</sprite>
    </sprite>'''


def home_header():
    """The home face: a navy band with the guide's mark and name, under _Header, the holder
    of the banner picture and of the home title that the home screen puts on top."""
    h = 112
    return f'''<sprite name="_Home">
                {rect(NAVY, 0, 0, WIDTH + 40, h)}
                {rect(ORANGE, 0, h - 6, WIDTH + 40, 6)}
                <sprite name="_Mark" x="56" y="{(h - 6) / 2}" scaleX="0.3" scaleY="0.3">{emblem()}</sprite>
                {text("_Text", 96, (h - 6 - line_height(HEADING)) / 2, 480, line_height(HEADING), HEADING, WHITE, "Orvalis", bold=True)}
                <clip name="_Header"/>
              </sprite>'''
# ==== end of the bars ====


SECTIONS = ["SectionHome", "SectionWay", "SectionStep", "SectionSearch", "SectionBookmark",
            "SectionSetting", "SectionCredits"]
WINDOWS = ["WindowDefault", "WindowPicture", "WindowLogProfil", "WindowLogSub", "WindowScore"]


# Home's ground: a faint plan of the town (streets and the river's bend), so that the room a
# short list leaves above the static lines reads as the town rather than as a gap.
HOME_PLAN = (
    f'<shape><lineStyle thickness="46" color="#DEE3DF" caps="round" joints="round"/>'
    f'<path d="M -40 700 C 160 720 240 820 330 900 C 420 980 520 1010 700 1000"/></shape>'
    f'<shape><lineStyle thickness="7" color="#E8DECD" caps="round" joints="round"/>'
    f'<path d="M -20 560 C 180 600 330 560 660 620 M 120 480 C 150 640 110 780 160 1060 '
    f'M 470 430 C 440 600 520 760 480 1120 M -20 1180 C 220 1130 420 1200 660 1160 '
    f'M 260 960 L 420 1240"/></shape>')


def section_symbol(name):
    ground = HOME_PLAN if name == "SectionHome" else ""
    return f'''    <clip class="{name}">
      <frame>
        {screen()}
        {rect(CREAM, 0, 0, WIDTH, TALL, name="_Back")}{ground}
        <shape name="_Mask" alpha="0"><beginFill color="{WHITE}"/><drawRect x="0" y="0" width="{WIDTH}" height="{HEIGHT}"/><endFill/></shape>
        <clip name="_Scene"><frame>{SECTION_CONTENT.get(name, "")}</frame></clip>
      </frame>
    </clip>'''


def window_symbol(name):
    back = NAVY_DARK if name == "WindowPicture" else CREAM
    alpha = 1
    return f'''    <clip class="{name}">
      <frame>
        {screen()}
        {rect(back, 0, 0, WIDTH, TALL, alpha=alpha, name="_Back")}
        <sprite name="_Contain"/>
        <sprite name="_Image"/>
        <sprite name="_Audio"/>
      </frame>
    </clip>'''


def scene_movie():
    library = "\n\n".join([
        f'''    <!-- The reference size of the scene, of every section and window (placed fully
         transparent, it leaves at its first frame). -->
    <sprite class="Screen" behaviour="removeOnFirstFrameIfTransparent">
      {rect(WHITE, 0, 0, WIDTH, HEIGHT)}
    </sprite>''',
        splash_symbols(),
        header_symbols(),
        footer_symbols(),
        "\n".join(section_symbol(s) for s in SECTIONS),
        "\n".join(window_symbol(w) for w in WINDOWS),
        extras_symbols(),
        home_way_symbols(),
        step_symbols(),
        viewer_symbols(),
    ])
    sections = "\n        ".join(f'<instance symbol="{s}" name="{s}"/>' for s in SECTIONS + WINDOWS)
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<!-- Written by tools/graphics/make_movies.py (palette and type scale: docs/look.md).
     The guide's graphics movie: the scene with its layers, the splash with its progress,
     the bars' frames, the sections of the seven scenes and the window clips. Design
     units: the reference clip _Screen is {WIDTH} wide. -->
<movie format="1" width="{WIDTH}" height="{HEIGHT}" frameRate="30" background="{CREAM}">
  <library>
{library}
  </library>

  <timeline>
    <frame>
      <clip name="_Scene">
        <frame>
          {screen()}
          {rect(CREAM, 0, 0, WIDTH, TALL)}
          <sprite name="_Back"/>
          <sprite name="_Layers">
            <sprite name="_Backgrounds"/>
            <sprite name="_Sections"/>
            <sprite name="_Contains"/>
            <sprite name="_Windows">
              <sprite name="_Hide">{rect(NAVY_DARK, 0, 0, WIDTH, TALL, alpha=0.35)}</sprite>
            </sprite>
          </sprite>
          <sprite name="_Interfaces">
            <sprite name="_Header">
              {home_header()}
              <sprite name="_Intern" visible="false"><sprite name="_Header"/></sprite>
            </sprite>
            <sprite name="_Webview"><sprite name="_Header"/></sprite>
            <sprite name="_Footer">
              <sprite name="_Footer">
                <sprite name="_Back"/>
                <shape name="_Mask"><beginFill color="{WHITE}"/><drawRect x="0" y="0" width="{FOOTER_W}" height="{FOOTER_H}"/><endFill/></shape>
                <sprite name="_Buttons" mask="_Mask"/>
              </sprite>
            </sprite>
          </sprite>
          <instance symbol="Splash" name="_Splash"/>
        </frame>
      </clip>
        {sections}
    </frame>
  </timeline>
</movie>
'''

# ---- step screen and contest windows (pages, quiz holder, profile, form, score) ----
# Native units of each clip; the step screen sizes and scales them for the stage (the page
# parts by their tablet and phone factors, the window contents by theirs). Window contents
# are authored for the phone's width (640 design units divided by their phone scale) and
# stretched by the screen. Children the screen reaches are named with a leading "_".
ST_IMAGE_H = 360       # picture area (x 1 tablets, x 1.1 phones)
ST_STRIP_H = 110       # vignette strip (x 1 and x 1.5)
ST_AUDIO_H = 64        # commentary bar (scaled 0.75 and 1.25)
AUDIO_TIME_MARGIN = ' rightMargin="20"'  # the time keeps off the screen's right edge
ST_BANNER_H = 44       # bottom banner (scaled 1 and 2)
ST_TEXT_X = 32         # the page text's margin
ST_PROFIL_W = 256      # profile window content (scaled 0.75 and 2.5): 640 / 2.5
ST_FORM_W = 320        # new-profile form (scaled 0.75 and 2): 640 / 2
ST_SCORE_W = 366       # score window (scaled 0.75 and 1.75): 640 / 1.75
ST_PALE_ORANGE = "#FCE9DA"
ST_PALE_RED = "#F6DEDB"
ST_RED = "#C8372D"
ST_HIDDEN = ' visible="false"'


def st_glyph(kind, color, width=2.4):
    """Small marks of the step screen and its windows, on a 24 x 24 box centred on 0, 0."""
    s = stroke(color, width)
    fill = f'<beginFill color="{color}"/>'
    if kind == "play":
        return f'<shape>{fill}<path d="M -5 -8 L 9 0 L -5 8 Z"/><endFill/></shape>'
    if kind == "pause":
        return (f'<shape>{fill}<drawRect x="-7" y="-8" width="5" height="16"/>'
                f'<drawRect x="2" y="-8" width="5" height="16"/><endFill/></shape>')
    if kind == "picture":
        return (f'<shape>{s}<drawRoundRect x="-11" y="-8" width="22" height="16" ellipseWidth="3"/>'
                f'<path d="M -9 6 L -3 -1 L 2 4 L 5 1 L 9 6"/><drawCircle x="4" y="-3" radius="2"/></shape>')
    if kind == "back":
        return f'<shape>{stroke(color, 2.8)}<path d="M 3 -7 L -4 0 L 3 7"/></shape>'
    if kind == "user_add":
        return (f'<shape>{s}<drawCircle x="-3" y="-4" radius="4.5"/>'
                f'<path d="M -11 9 C -11 3 -7 1 -3 1 C 1 1 5 3 5 9 M 8 -5 L 8 3 M 4 -1 L 12 -1"/></shape>')
    if kind == "facebook":
        return (f'<shape>{s}<drawRoundRect x="-10" y="-10" width="20" height="20" ellipseWidth="6"/>'
                f'<path d="M 3 10 L 3 -2 C 3 -5 4.5 -6.5 7.5 -6.5 M -1 0 L 7 0"/></shape>')
    if kind == "trash":
        return (f'<shape>{s}<path d="M -7 -5 L 7 -5 M -2.5 -5 L -2.5 -7.5 L 2.5 -7.5 L 2.5 -5 '
                f'M -5.5 -5 L -4.5 8 L 4.5 8 L 5.5 -5 M -1.5 -1.5 L -1.5 4.5 M 1.5 -1.5 L 1.5 4.5"/></shape>')
    if kind == "trophy":
        return (f'<shape>{s}<path d="M -6 -9 L 6 -9 L 6 -3 C 6 1 3 3.5 0 3.5 C -3 3.5 -6 1 -6 -3 Z '
                f'M -6 -6 L -9.5 -6 C -9.5 -2 -8 -0.5 -5.5 0 M 6 -6 L 9.5 -6 C 9.5 -2 8 -0.5 5.5 0 '
                f'M 0 3.5 L 0 6.5 M -4.5 9 L 4.5 9"/></shape>')
    if kind == "share":
        return (f'<shape>{stroke(color, 2)}<path d="M -6 0 L 6 -7 M -6 0 L 6 7"/>{fill}'
                f'<drawCircle x="-6" y="0" radius="3.2"/><drawCircle x="6" y="-7" radius="3.2"/>'
                f'<drawCircle x="6" y="7" radius="3.2"/><endFill/></shape>')
    if kind == "tick":
        return f'<shape>{stroke(color, 2.8)}<path d="M -5 0.5 L -1.5 4 L 5.5 -4"/></shape>'
    raise ValueError(kind)


def st_at(content, x, y, scale=1):
    sc = f' scaleX="{scale}" scaleY="{scale}"' if scale != 1 else ""
    return f'<sprite x="{x}" y="{y}"{sc}>{content}</sprite>'


def st_field(name, x, y, w, size, color, content="", bold=False, italic=False, align="left",
             extra=""):
    it = ' italic="true"' if italic else ""
    return text(name, x, y, w, line_height(size), size, color, content, bold=bold, align=align,
                extra=it + extra)


def st_play_button():
    faces = ""
    for name, kind, hidden in [("_Play", "play", ""), ("_Pause", "pause", ST_HIDDEN)]:
        gx = 24 if kind == "play" else 22
        disc_of = lambda color: (f'<shape><beginFill color="{color}"/>'
                                 f'<drawCircle x="22" y="22" radius="22"/><endFill/></shape>')
        faces += (f'<clip name="{name}"{hidden}><frame>'
                  f'<sprite name="_Up">{disc_of(NAVY)}{st_at(st_glyph(kind, WHITE), gx, 22)}</sprite>'
                  f'<sprite name="_Down"{ST_HIDDEN}>{disc_of(ORANGE)}{st_at(st_glyph(kind, WHITE), gx, 22)}</sprite>'
                  f'</frame></clip>')
    return f'<sprite name="_ButtonPlay" x="24" y="{(ST_AUDIO_H - 44) / 2}">{faces}</sprite>'


def st_page_parts():
    """The page holders and the parts of a content page."""
    samples = "".join([
        st_field("_Standard", 0, 0, 200, 12, INK),
        st_field("_Title", 0, 0, 200, 18, NAVY, bold=True),
        st_field("_Subtitle", 0, 0, 200, 13, MUTED, italic=True),
        st_field("_Bold", 0, 0, 200, 12, NAVY, bold=True),
        st_field("_Italic", 0, 0, 200, 12, INK, italic=True),
        st_field("_Link", 0, 0, 200, 12, ORANGE),
    ])
    audio_w = round(WIDTH / 0.75)
    line_x, line_end = 84, audio_w - 120
    head = (f'<clip name="_ButtonHead" x="{line_x}" y="{ST_AUDIO_H / 2}"><frame>'
            f'<sprite name="_Up"><shape><beginFill color="{WHITE}" alpha="0"/><drawCircle x="0" y="0" radius="20"/><endFill/></shape>'
            f'<shape><lineStyle thickness="3" color="{ORANGE}"/><beginFill color="{WHITE}"/><drawCircle x="0" y="0" radius="9"/><endFill/></shape></sprite>'
            f'<sprite name="_Down"{ST_HIDDEN}><shape><beginFill color="{ORANGE}"/><drawCircle x="0" y="0" radius="12"/><endFill/></shape></sprite>'
            f'</frame></clip>')
    th = line_height(12)
    return f'''    <!-- A content page's holder: its mask, its cream back and the holder of its parts. -->
    <sprite class="StructurePage">
      {rect(WHITE, 0, 0, WIDTH, HEIGHT, alpha=0, name="_Mask")}
      {rect(CREAM, 0, 0, WIDTH, HEIGHT, name="_Back")}
      <sprite name="_Contain"/>
    </sprite>

    <!-- A module page's holder: the quiz is made inside _Contain. -->
    <sprite class="StructureModule">
      <sprite name="_Contain"/>
    </sprite>

    <!-- The picture area: the selected vignette's picture is copied into _Contain over a
         dark ground (a frame for pictures narrower than the screen); _Limit is its size. -->
    <sprite class="DesignPageImage">
      {rect(NAVY_DARK, 0, 0, WIDTH, ST_IMAGE_H, name="_Back")}
      {st_at(st_glyph("picture", MUTED, 2), WIDTH / 2, ST_IMAGE_H / 2, 2.2)}
      {rect(WHITE, 0, 0, WIDTH, ST_IMAGE_H, alpha=0, name="_Limit")}
      <sprite name="_Contain"/>
    </sprite>

    <!-- The vignette strip: the vignettes (as high as _Limit) are made in _Contain, which
         scrolls sideways inside _Limit when they are wider than the screen. -->
    <sprite class="DesignPageVignettes">
      {rect(NAVY_DARK, 0, 0, WIDTH, ST_STRIP_H, name="_Back")}
      {rect(WHITE, 0, 0, WIDTH, ST_STRIP_H, name="_Limit")}
      <sprite name="_Contain" mask="_Limit"/>
    </sprite>

    <!-- The commentary bar: play and pause, the seek line with its head, the time. -->
    <sprite class="DesignPageAudio">
      {rect(WHITE, 0, 0, audio_w, ST_AUDIO_H, name="_Back")}
      {rect(SAND, 0, ST_AUDIO_H - 1, audio_w, 1)}
      {st_play_button()}
      <shape name="_Line"><beginFill color="{SAND}"/><drawRoundRect x="0" y="-3" width="{line_end - line_x}" height="6" ellipseWidth="6"/><endFill/></shape>
      {head}
      <sprite name="_Text" y="{(ST_AUDIO_H - line_height(16)) / 2}">{st_field("_Text", 0, 0, 90, 16, MUTED, "00:00", bold=True, align="right", extra=AUDIO_TIME_MARGIN)}</sprite>
      {rect(WHITE, 0, 0, 10, ST_AUDIO_H, alpha=0, name="_Limit")}
    </sprite>

    <!-- The page text: an HTML field in _Text, scrolled inside _Mask; _Pattern holds one
         sample field per class of the text markup (body, title, subtitle, bold, italic,
         link), read into the style sheet and removed. -->
    <sprite class="DesignPageText">
      {rect(WHITE, 0, 0, WIDTH, 400, name="_Mask")}
      <sprite name="_Text" x="{ST_TEXT_X}" mask="_Mask">
        <text name="_Text" x="0" y="0" width="{WIDTH - 2 * ST_TEXT_X}" height="{th}" font="{FONT}" size="12" color="{INK}" leading="3" wordWrap="true" multiline="true" selectable="false" html="true"><![CDATA[]]></text>
      </sprite>
      <sprite name="_Pattern" visible="false">{samples}</sprite>
    </sprite>

    <!-- The banner at the bottom of a page (its text on one or two lines, centred by the
         screen); a tap on it goes back to the circuit. -->
    <sprite class="DesignPageFooter">
      {rect(ORANGE, 0, 0, WIDTH, ST_BANNER_H, name="_Back")}
      {st_at(st_glyph("back", WHITE), 22, ST_BANNER_H / 2)}
      <sprite name="_Text" x="40" y="{(ST_BANNER_H - line_height(12)) / 2}">
        <text name="_Text" x="0" y="0" width="{WIDTH - 56}" height="{2 * line_height(12)}" font="{FONT}" size="12" color="{WHITE}" bold="true" wordWrap="true" multiline="true" selectable="false"></text>
      </sprite>
    </sprite>'''


def st_band_button(name, kind, label, w, h, text_size=13):
    """A full-width button of the contest windows: a white band with its icon and label,
    orange when pressed. Each face has _Back and _Text."""
    ty = (h - line_height(text_size)) / 2

    def face(face_name, back, color, attrs=""):
        return (f'<sprite name="{face_name}"{attrs}>'
                f'<shape name="_Back"><beginFill color="{back}"/><drawRect x="0" y="0" width="{w}" height="{h}"/>'
                f'<beginFill color="{SAND}"/><drawRect x="0" y="{h - 1}" width="{w}" height="1"/><endFill/></shape>'
                f'{st_at(st_glyph(kind, color), 24, h / 2)}'
                f'{st_field("_Text", 48, ty, w - 60, text_size, color, label, bold=True)}</sprite>')
    return (f'<clip name="{name}"><frame>{face("_Up", WHITE, NAVY)}'
            f'{face("_Down", ST_PALE_ORANGE, ORANGE, ST_HIDDEN)}</frame></clip>')


def st_profile_window():
    w = ST_PROFIL_W
    title_h, button_h, text_h, line_h = 30, 44, 30, 40

    def line_back(label, color):
        return (f'<frame label="{label}" stop="true"><shape><beginFill color="{color}"/>'
                f'<drawRect x="0" y="0" width="{w}" height="{line_h}"/><beginFill color="{SAND}"/>'
                f'<drawRect x="0" y="{line_h - 0.6}" width="{w}" height="0.6"/><endFill/></shape></frame>')
    hit = '<shape><beginFill color="#FFFFFF" alpha="0"/><drawRect x="0" y="0" width="28" height="28"/><endFill/></shape>'
    delete = (f'<clip name="_ButtonDelete" x="{w - 38}" y="{(line_h - 28) / 2}"><frame>'
              f'<sprite name="_Up">{hit}{st_at(st_glyph("trash", MUTED, 2), 14, 14, 0.9)}</sprite>'
              f'<sprite name="_Down"{ST_HIDDEN}><shape><beginFill color="{ST_RED}" alpha="0.15"/>'
              f'<drawCircle x="14" y="14" radius="14"/><endFill/></shape>{st_at(st_glyph("trash", ST_RED, 2), 14, 14, 0.9)}</sprite>'
              f'</frame></clip>')
    return f'''    <!-- The profile window's content (scaled 0.75 on tablets, 2.5 on phones): its title
         over the header's strip, the new-profile and social log-in buttons, the
         instruction and the list of profiles scrolled in _Mask. -->
    <sprite class="DesignLogProfil">
      <sprite name="_Title">
        {rect(NAVY_DARK, 0, 0, w, title_h, name="_Back")}
        {st_field("_Text", 14, (title_h - line_height(14)) / 2, w - 28, 14, WHITE, "", bold=True)}
      </sprite>
      {st_band_button("_ButtonSub", "user_add", "", w, button_h, text_size=14)}
      {st_band_button("_ButtonFacebook", "facebook", "Facebook", w, button_h, text_size=14)}
      <sprite name="_Text">
        {rect(CREAM, 0, 0, w, text_h, name="_Back")}
        {st_field("_Text", 14, (text_h - line_height(13)) / 2, w - 28, 13, MUTED, "")}
      </sprite>
      {rect(WHITE, 0, 0, WIDTH, 400, name="_Mask")}
      <sprite name="_ListProfil" mask="_Mask"/>
    </sprite>

    <!-- A line of the profile list (scaled as the window's content): _Back shows "A" or
         "B" by its place, "down" when chosen; the name; the delete button. -->
    <clip class="DesignLogProfilLine">
      <frame>
        <clip name="_Back">{line_back("A", WHITE)}{line_back("B", "#FAF7F1")}{line_back("down", ST_PALE_ORANGE)}</clip>
        <sprite name="_Text" x="14" y="{(line_h - line_height(14)) / 2}">{st_field("_Text", 0, 0, w - 64, 14, INK, "", bold=True)}</sprite>
        {delete}
        {rect(WHITE, 0, 0, 10, line_h, alpha=0, name="_Limit")}
      </frame>
    </clip>'''


def st_form_window():
    w = ST_FORM_W
    header_h, input_h, gap = 32, 36, 6

    def back():
        band = lambda label, ground, rule, rule_h: (
            f'<frame label="{label}" stop="true"><shape><beginFill color="{ground}"/>'
            f'<drawRect x="0" y="0" width="{w}" height="{input_h}"/><beginFill color="{rule}"/>'
            f'<drawRect x="0" y="{input_h - rule_h}" width="{w}" height="{rule_h}"/><endFill/></shape></frame>')
        return f'<clip name="_Back">{band("normal", WHITE, SAND, 1)}{band("wrong", ST_PALE_RED, ST_RED, 2)}</clip>'
    inputs = "".join(
        f'<sprite name="{name}" y="{gap + i * (input_h + gap)}">{back()}'
        f'<text name="_Input" x="14" y="{(input_h - line_height(15)) / 2}" width="{w - 14}" '
        f'height="{line_height(15)}" font="{FONT}" size="15" color="{INK}" type="input" align="left"></text>'
        f'</sprite>'
        for i, name in enumerate(["_Name", "_Mail", "_MailConfirm", "_Town", "_Country"]))
    rules_y = gap + 5 * (input_h + gap) + 4

    box_h, box_text = 30, 11.5

    def box(name, y):
        faces = ""
        for face, hidden, ground, tick in [
                ("_On", "", ORANGE, st_at(st_glyph("tick", WHITE, 2.2), 22, 14, 0.8)),
                ("_Off", ST_HIDDEN, WHITE, "")]:
            square = lambda line, fill: (f'<shape><lineStyle thickness="1.5" color="{line}"/><beginFill color="{fill}"/>'
                                         f'<drawRoundRect x="14" y="6" width="16" height="16" ellipseWidth="4"/><endFill/></shape>')
            faces += (f'<sprite name="{face}"{hidden}>'
                      f'<sprite name="_Up">{square(NAVY, ground)}{tick}</sprite>'
                      f'<sprite name="_Down"{ST_HIDDEN}>{square(ORANGE, ST_PALE_ORANGE)}{tick}</sprite></sprite>')
        # The label runs to the edge (on a tablet the screen widens it), at a size that holds
        # the board's longer labels whole on a phone.
        return (f'<sprite name="{name}" y="{y}">{rect(WHITE, 0, 0, w, box_h, alpha=0, name="_Limit")}{faces}'
                f'{st_field("_Text", 38, 14 - line_height(box_text) / 2, w - 46, box_text, INK, "")}</sprite>')

    def save(face, color, attrs=""):
        return (f'<sprite name="{face}"{attrs}><shape><beginFill color="{color}"/>'
                f'<drawRoundRect x="0" y="0" width="220" height="40" ellipseWidth="40"/><endFill/></shape>'
                f'{st_field("_Text", 0, (40 - line_height(14)) / 2, 220, 14, WHITE, "", bold=True, align="center")}</sprite>')
    return f'''    <!-- The new-profile form (scaled 0.75 on tablets, 2 on phones): its header, the five
         inputs (each _Back on "normal" or "wrong") and the rules, scrolled in _Mask; the
         note, the two check boxes (_On ticked, _Off not) and the save button at the bottom. -->
    <sprite class="DesignLogSub">
      <sprite name="_Header">
        {rect(NAVY_DARK, 0, 0, w, header_h, name="_Back")}
        {st_field("_Text", 14, (header_h - line_height(14)) / 2, w - 28, 14, WHITE, "", bold=True)}
      </sprite>
      {rect(WHITE, 0, 0, WIDTH, 400, name="_Mask")}
      <sprite name="_Inputs" mask="_Mask">
        {inputs}
        <sprite name="_Rules" y="{rules_y}">
          {rect(WHITE, 0, 0, w, 60, name="_Back")}
          <text name="_Text" x="14" y="8" width="{w - 28}" height="44" font="{FONT}" size="10" color="{INK}" wordWrap="true" multiline="true" selectable="false" html="true"><![CDATA[]]></text>
        </sprite>
      </sprite>
      <sprite name="_Buttons">
        <sprite name="_Text">{st_field("_Text", 0, 0, 200, 11, MUTED, "", align="right")}</sprite>
        {box("_ButtonAccept", 0)}
        {box("_ButtonNewsletter", box_h)}
        <clip name="_ButtonSave"><frame>{save("_Up", ORANGE)}{save("_Down", "#C65A06", ST_HIDDEN)}{save("_Lock", STONE, ST_HIDDEN)}</frame></clip>
      </sprite>
    </sprite>'''


def st_score_window():
    w = ST_SCORE_W
    header_h, card_h, button_h = 50, 164, 52
    return f'''    <!-- The score window's content (scaled 0.75 on tablets, 1.75 on phones): the title
         and the body text on a card, then the share, high-score and back buttons. -->
    <sprite class="DesignScore">
      <sprite name="_Texts">
        <shape name="_Back"><beginFill color="{WHITE}"/><drawRect x="0" y="0" width="{w}" height="{card_h}"/>
          <beginFill color="{SAND}"/><drawRect x="0" y="{card_h - 1}" width="{w}" height="1"/><endFill/></shape>
        <sprite name="_Header">
          {rect(ORANGE, 0, 0, w, header_h, name="_Back")}
          {st_at(st_glyph("trophy", WHITE), 26, header_h / 2)}
          {st_field("_Text", 48, (header_h - line_height(20)) / 2, w - 60, 20, WHITE, "", bold=True)}
        </sprite>
        <text name="_Text" x="20" y="{header_h + 16}" width="{w - 40}" height="{card_h - header_h - 28}" font="{FONT}" size="17" color="{INK}" wordWrap="true" multiline="true" selectable="false"></text>
      </sprite>
      {st_band_button("_ButtonFacebook", "share", "", w, button_h, text_size=16)}
      {st_band_button("_ButtonScore", "trophy", "", w, button_h, text_size=16)}
      {st_band_button("_ButtonBack", "back", "", w, button_h, text_size=16)}
    </sprite>'''


def step_symbols():
    return "\n\n".join([st_page_parts(), st_profile_window(), st_form_window(), st_score_window()])


# ---- search, bookmarks, settings and credits ----
# Native units: the screens scale these clips for the screen (lines and blocks 2 on phones,
# 1 to 2.1 on tablets, as each screen says) and stretch their backs to the stage, so they are
# authored 320 wide, a phone's stage in these units. Children the screens reach are named
# with a leading "_"; the rest is decoration.
EX_W = 320
EX_TINT = "#FBE6D6"           # orange at 14 % on white: pressed and chosen rows
EX_RED = "#C8372D"


def ex_icon(kind, color):
    """Icons of these screens (strokes on the 36 box centred on 0, 0), else the shared ones."""
    s = stroke(color)
    if kind == "trash":
        return (f'<shape>{s}<path d="M -11 -9 L 11 -9 M -4 -9 L -4 -13 L 4 -13 L 4 -9 '
                f'M -8 -9 L -7 13 L 7 13 L 8 -9 M -2.5 -4 L -2.5 8 M 2.5 -4 L 2.5 8"/></shape>')
    if kind == "mail":
        return (f'<shape>{s}<drawRoundRect x="-14" y="-10" width="28" height="20" ellipseWidth="5"/>'
                f'<path d="M -13 -8 L 0 3 L 13 -8"/></shape>')
    if kind == "logout":
        return (f'<shape>{s}<path d="M 3 -13 L -12 -13 L -12 13 L 3 13 '
                f'M -3 0 L 14 0 M 9 -5 L 14 0 L 9 5"/></shape>')
    if kind == "history":
        return (f'<shape>{s}<path d="M -12 -1 C -12 -8 -6 -13 1 -13 C 8 -13 13 -7 13 0 '
                f'C 13 7 7 13 0 13 C -5 13 -9 10 -11 6 M -13 -8 L -12 -1 L -5 -2 '
                f'M 0 -7 L 0 0 L 5 3"/></shape>')
    return icon(kind, color)


def ex_glyph(kind, color, cx, cy, scale=1.0):
    return (f'<sprite x="{cx}" y="{cy}" scaleX="{scale}" scaleY="{scale}">'
            f'{ex_icon(kind, color)}</sprite>')


def ex_square_button(name, kind, x, y, color, size=36, scale=0.62, visible=True):
    """A button whose origin is its top left: _Up and _Down (pressed: orange on a tint)."""
    c = size / 2
    v = "" if visible else ' visible="false"'
    hit = (f'<shape><beginFill color="{WHITE}" alpha="0"/>'
           f'<drawRect x="0" y="0" width="{size}" height="{size}"/><endFill/></shape>')
    return (f'<clip name="{name}" x="{x}" y="{y}"{v}><frame>'
            f'<sprite name="_Up">{hit}{ex_glyph(kind, color, c, c, scale)}</sprite>'
            f'<sprite name="_Down" visible="false"><shape><beginFill color="{ORANGE}" alpha="0.14"/>'
            f'<drawCircle x="{c}" y="{c}" radius="{c}"/><endFill/></shape>'
            f'{ex_glyph(kind, ORANGE, c, c, scale)}</sprite>'
            f'</frame></clip>')


def ex_band(name, w, h, color, rule=SAND):
    """A band that the screens stretch: its fill and its bottom rule in one shape."""
    return (f'<shape name="{name}"><beginFill color="{color}"/><drawRect x="0" y="0" width="{w}" height="{h}"/>'
            f'<beginFill color="{rule}"/><drawRect x="0" y="{h - 1}" width="{w}" height="1"/><endFill/></shape>')


def ex_hit(name, w, h):
    return (f'<shape name="{name}" alpha="0"><beginFill color="{WHITE}"/>'
            f'<drawRect x="0" y="0" width="{w}" height="{h}"/><endFill/></shape>')


def ex_watermark():
    """The guide's compass rose, faint, behind a screen's content (centred on 0, 0)."""
    star = "M 0 -62 L 14 -14 L 62 0 L 14 14 L 0 62 L -14 14 L -62 0 L -14 -14 Z"
    return (f'<shape><lineStyle thickness="5" color="{SAND}"/><drawCircle x="0" y="0" radius="80"/></shape>'
            f'<shape><beginFill color="{SAND}"/><path d="{star}"/><endFill/></shape>'
            f'<shape><beginFill color="{ORANGE}" alpha="0.25"/><path d="M 0 -62 L 14 -14 L 0 0 L -14 -14 Z"/><endFill/></shape>'
            f'<shape><beginFill color="{CREAM}"/><drawCircle x="0" y="0" radius="8"/><endFill/></shape>')


def ex_heading(name, h=34):
    """A section heading: a sand band (_Back) with its title (_Text)."""
    return (f'<sprite name="{name}">{rect(SAND, 0, 0, EX_W, h, name="_Back")}'
            f'{text("_Text", 16, (h - line_height(13)) / 2, 288, line_height(13), 13, NAVY, "", bold=True)}'
            f'</sprite>')


def ex_wide_button(name, kind, h=52):
    """A full-width button: _Up and _Down each with a stretched _Back and a _Text."""
    th = line_height(14)

    def face(face_name, back, color, hidden=False):
        v = ' visible="false"' if hidden else ""
        return (f'<sprite name="{face_name}"{v}>{ex_band("_Back", EX_W, h, back)}'
                f'{ex_glyph(kind, color, 28, h / 2, 0.62)}'
                f'{text("_Text", 54, (h - th) / 2, 250, th, 14, color, "")}</sprite>')
    return (f'<clip name="{name}"><frame>{face("_Up", WHITE, NAVY)}'
            f'{face("_Down", EX_TINT, ORANGE, hidden=True)}</frame></clip>')


def search_symbols():
    band = 56
    field_h = line_height(15)
    nothing_h = line_height(14) * 2 + 4
    field = text("_Input", 16, (band - field_h) / 2 - 2, 186, field_h, 15, INK, "",
                 extra=' type="input"').replace(' selectable="false"', '')

    def dot(n, x):
        return f'<instance symbol="DesignSearchInputDot" name="dot{n}" x="{x}"/>'
    return f'''    <!-- The search screen's content: the result list under its mask, the panel for the
         prompt and the no-result text, the input block (band, field, dotted underline,
         search and clear buttons) and the highlight sample. -->
    <sprite class="DesignSearch">
      {rect(CREAM, 0, 0, WIDTH, TALL, name="_Back")}
      <shape name="_Mask"><beginFill color="{WHITE}"/><drawRect x="0" y="0" width="{WIDTH}" height="{HEIGHT}"/><endFill/></shape>
      <sprite name="_List" mask="_Mask"/>
      <sprite name="_Nothing" visible="false">
        {ex_hit("_Area", EX_W, 124 + nothing_h)}
        <shape><beginFill color="{SAND}"/><drawCircle x="{EX_W / 2}" y="66" radius="34"/><endFill/></shape>
        {ex_glyph("search", WHITE, EX_W / 2, 66, 1.25)}
        {text("_Text", 24, 116, EX_W - 48, nothing_h, 14, MUTED, "", align="center", extra=' wordWrap="true" multiline="true"')}
      </sprite>
      <sprite name="_Input">
        <clip name="_Back"><frame label="normal" stop="true">{ex_band("_Band", EX_W, band, WHITE)}</frame></clip>
        {field}
        <sprite name="_Line" x="16" y="{band - 13}">{dot(1, 0)}{dot(2, 6)}</sprite>
        {ex_square_button("_ButtonSearch", "search", 238, (band - 36) / 2, NAVY)}
        {ex_square_button("_ButtonClose", "close", 279, (band - 36) / 2, MUTED, scale=0.5)}
      </sprite>
      <sprite name="_Style">{text("_Text", 0, 0, 100, line_height(12), 12, ORANGE, "", bold=True)}</sprite>
    </sprite>

    <!-- One dot of the search field's underline. -->
    <sprite class="DesignSearchInputDot">
      <shape><beginFill color="{STONE}"/><drawCircle x="1.2" y="1.2" radius="1.2"/><endFill/></shape>
    </sprite>

    <!-- A result line: its height (_Limit), ground (_Background), rule (_Back), page title,
         excerpt (HTML) and the step code of a code search. -->
    <sprite class="DesignSearchLine">
      {ex_hit("_Limit", EX_W, 92)}
      {rect(WHITE, 0, 0, EX_W, 92, name="_Background")}
      {rect(SAND, 0, 91, EX_W, 1, name="_Back")}
      {rect(ORANGE, 0, 16, 4, 60, radius=4)}
      {text("_Title", 16, 12, 288, line_height(14), 14, NAVY, "", bold=True)}
      {text("_Code", 200, 12, 110, line_height(14), 14, ORANGE, "", bold=True, align="right", extra=' visible="false"')}
      {text("_Text", 16, 35, 288, line_height(12) * 3, 12, INK, "", extra=' wordWrap="true" multiline="true" html="true"')}
    </sprite>'''


def bookmark_symbols():
    h, band = 150, 46
    return f'''    <!-- The bookmark screen's ground, behind its list. -->
    <sprite class="DesignBookmark">
      {rect(CREAM, 0, 0, WIDTH, TALL, name="_Back")}
    </sprite>

    <!-- A bookmark tile: the step's picture under its mask, the page title's label (_Type),
         the circuit's title on a band (_Visual, frames A and B in a checkerboard), the
         tap area (_Background) and the delete button. -->
    <sprite class="DesignBookmakLine">
      {ex_hit("_Limit", EX_W, h)}
      <clip name="_Back">
        <frame label="A" stop="true">{rect(SAND, 0, 0, EX_W, h)}{ex_glyph("bookmark", STONE, EX_W / 2, 56, 1.4)}</frame>
        <frame label="B" stop="true">{rect(STONE, 0, 0, EX_W, h)}{ex_glyph("bookmark", SAND, EX_W / 2, 56, 1.4)}</frame>
      </clip>
      <sprite name="_Image" mask="_Mask"/>
      <shape name="_Mask"><beginFill color="{WHITE}"/><drawRect x="0" y="0" width="{EX_W}" height="{h}"/><endFill/></shape>
      <clip name="_Visual">
        <frame label="A" stop="true">{rect(NAVY, 0, h - band, EX_W, band, alpha=0.9)}</frame>
        <frame label="B" stop="true">{rect(NAVY_DARK, 0, h - band, EX_W, band, alpha=0.9)}</frame>
      </clip>
      {text("_WayText", 14, h - band + (band - line_height(13)) / 2, 262, line_height(13), 13, WHITE, "", bold=True)}
      <sprite name="_Type" x="10" y="10">
        {rect(ORANGE, 0, 0, 100, 22, name="_Back")}
        {text("_Text", 0, (22 - line_height(11)) / 2, 100, line_height(11), 11, WHITE, "", bold=True, align="center")}
      </sprite>
      <shape name="_Background"><beginFill color="{WHITE}" alpha="0"/><drawRect x="0" y="0" width="{EX_W}" height="{h}"/>
        <beginFill color="{CREAM}"/><drawRect x="0" y="{h - 2}" width="{EX_W}" height="2"/><drawRect x="{EX_W - 2}" y="0" width="2" height="{h - 2}"/><endFill/></shape>
      <clip name="_ButtonDelete" x="{EX_W - 46}" y="2" visible="false"><frame>
        <sprite name="_Up">{ex_hit("_Area", 44, 44)}<shape><beginFill color="{EX_RED}"/><drawCircle x="22" y="22" radius="15"/><endFill/></shape>{ex_glyph("close", WHITE, 22, 22, 0.5)}</sprite>
        <sprite name="_Down" visible="false"><shape><beginFill color="{NAVY_DARK}"/><drawCircle x="22" y="22" radius="15"/><endFill/></shape>{ex_glyph("close", ORANGE, 22, 22, 0.5)}</sprite>
      </frame></clip>
    </sprite>'''


def setting_symbols():
    line_h = 36
    th = line_height(14)
    return f'''    <!-- The settings screen's content: the language block (title, list under its mask),
         the reset block's title and its two buttons. -->
    <clip class="DesignSetting"><frame>
      <sprite name="_Mark" x="{WIDTH / 2}" y="430">{ex_watermark()}</sprite>
      <clip name="_Languages"><frame>
        {ex_heading("_Title")}
        <shape name="_Mask"><beginFill color="{WHITE}"/><drawRect x="0" y="0" width="{WIDTH}" height="{HEIGHT}"/><endFill/></shape>
        <clip name="_List" mask="_Mask"/>
      </frame></clip>
      {ex_heading("_ButtonResetTitle")}
      {ex_wide_button("_ButtonReset", "history")}
      {ex_wide_button("_ButtonFacebookUnlog", "logout")}
    </frame></clip>

    <!-- A language line: its height, its back (frames on and off), the flag and the name. -->
    <clip class="DesignSettingLanguagesLine"><frame>
      {ex_hit("_Limit", EX_W, line_h)}
      <clip name="_Back">
        <frame label="off" stop="true">{ex_band("_Band", EX_W, line_h, WHITE)}</frame>
        <frame label="on" stop="true">{ex_band("_Band", EX_W, line_h, EX_TINT)}{rect(ORANGE, 0, 0, 3, line_h - 1)}</frame>
      </clip>
      <shape><beginFill color="{SAND}"/><drawRect x="13" y="8" width="29" height="20"/><endFill/></shape>
      <clip name="_Image" x="14" y="9" scaleX="0.225" scaleY="0.225"/>
      <sprite name="_Text" x="54">{text("_Text", 0, (line_h - line_height(13)) / 2, 240, line_height(13), 13, NAVY, "", bold=True)}</sprite>
    </frame></clip>'''


def credits_symbols():
    pill_w, pill_h = 260, 44
    th = line_height(14)
    samples = [("_Standard", 12.5, INK, False, False), ("_Title", 14.5, NAVY, True, False),
               ("_Sub_Title", 12.5, ORANGE, True, False), ("_Bold", 12.5, INK, True, False),
               ("_Italic", 12.5, INK, False, True), ("_Link", 12.5, ORANGE, False, False)]
    pattern = "".join(text(n, 0, 0, 200, line_height(size), size, color, "", bold=b,
                           extra=' italic="true"' if it else "")
                      for n, size, color, b, it in samples)

    def pill(color):
        return (f'<shape><beginFill color="{color}"/><drawRoundRect x="0" y="0" width="{pill_w}" '
                f'height="{pill_h}" ellipseWidth="{pill_h}"/><endFill/></shape>')
    return f'''    <!-- The credits screen's content: the ground, the mask and the scrolling block with the
         text, the mail button, the link line and the style samples (read, then removed). -->
    <sprite class="DesignCredits">
      {rect(CREAM, 0, 0, WIDTH, TALL, name="_Background")}
      <shape name="_Mask"><beginFill color="{WHITE}"/><drawRect x="0" y="0" width="{WIDTH}" height="{HEIGHT}"/><endFill/></shape>
      <sprite name="_Contain" mask="_Mask">
        <sprite name="_Text">{text("_Text", 40, 0, WIDTH - 80, 100, 13, INK, "", extra=' wordWrap="true" multiline="true" html="true"')}</sprite>
        <clip name="_ButtonMail"><frame>
          <sprite name="_Up">{pill(NAVY)}{ex_glyph("mail", WHITE, 34, pill_h / 2, 0.6)}</sprite>
          <sprite name="_Down" visible="false">{pill(ORANGE)}{ex_glyph("mail", WHITE, 34, pill_h / 2, 0.6)}</sprite>
          {text("_Text", 52, (pill_h - th) / 2, pill_w - 70, th, 14, WHITE, "", bold=True, align="center")}
        </frame></clip>
        <sprite name="_Copyright">{text("_Text", 20, 0, EX_W - 40, line_height(14), 14, ORANGE, "", align="center", extra=' underline="true"')}</sprite>
        <sprite name="_Pattern">{pattern}</sprite>
      </sprite>
    </sprite>'''


def extras_symbols():
    return "\n\n".join([search_symbols(), bookmark_symbols(), setting_symbols(), credits_symbols()])
# ---- home and circuit screens (lines, marks, locks, progress) ----
# Line units: a home line is scaled 2 on phones and 1.2 on tablets, a circuit line 2 and
# 0.975; both are authored for the phone's width (320 line units) and stretched by the
# screens to the stage's width. Children the screens reach are named with a leading "_".
RED = "#C8372D"
LINE_W = 320           # authored width of the lines (the phone's stage width in line units)
HOME_LIMIT = 100       # a home scroll line's height unit (its picture band: x 1.1 or 2)
HOME_STATIC_LIMIT = 56  # a home static line's height
HOME_STRIP = 36        # the title strip over a home line's picture
WAY_LIMIT = 60         # a circuit line's height unit (its picture band: x 1.5 or 3)
WAY_STRIP = 34         # the title strip over a circuit line's picture
WAY_CUT = 40           # a circuit's section heading


def state_clip(name, frames, x=0, y=0, visible=True):
    """A clip that shows one of its labelled frames (each stops there)."""
    v = "" if visible else ' visible="false"'
    body = "".join(f'<frame label="{label}" stop="true">{content}</frame>'
                   for label, content in frames)
    return f'<clip name="{name}" x="{x}" y="{y}"{v}>{body}</clip>'


def glyph(kind, color, width=2.6):
    """Small marks on a 26 x 26 box centred on 0, 0."""
    s = stroke(color, width)
    if kind == "download":
        return f'<shape>{s}<path d="M 0 -7 L 0 5 M -5 0 L 0 5 L 5 0 M -7 8 L 7 8"/></shape>'
    if kind == "wait":
        return (f'<shape>{s}<drawCircle x="0" y="0" radius="7.5"/>'
                f'<path d="M 0 -4.5 L 0 0 L 3.5 2.5"/></shape>')
    if kind == "obsolete":
        return (f'<shape>{s}<path d="M 6.5 -3 C 5 -6.5 2 -8 -1 -7.6 C -5 -7 -7.5 -3.5 -7.2 0.5 '
                f'M 6.8 -7.5 L 6.5 -3 L 2.2 -3.6 M -6.5 3 C -5 6.5 -2 8 1 7.6 C 5 7 7.5 3.5 7.2 -0.5 '
                f'M -6.8 7.5 L -6.5 3 L -2.2 3.6"/></shape>')
    if kind == "error":
        return (f'<shape>{stroke(color, 3)}<path d="M 0 -7 L 0 2"/></shape>'
                f'{disc(color, 0, 6.5, 1.8)}')
    if kind == "trash":
        return (f'<shape>{s}<path d="M -7 -5 L 7 -5 M -2.5 -5 L -2.5 -7.5 L 2.5 -7.5 L 2.5 -5 '
                f'M -5.5 -5 L -4.5 8 L 4.5 8 L 5.5 -5 M -1.5 -1.5 L -1.5 4.5 M 1.5 -1.5 L 1.5 4.5"/></shape>')
    if kind == "go":
        return f'<shape>{stroke(color, 3)}<path d="M -2.5 -6 L 3.5 0 L -2.5 6"/></shape>'
    if kind == "seen":
        return f'<shape>{stroke(color, 3)}<path d="M -6 0.5 L -1.8 4.8 L 6 -4"/></shape>'
    if kind == "lock":
        return (f'<shape>{s}<path d="M -4.2 -2 L -4.2 -5 C -4.2 -9.5 4.2 -9.5 4.2 -5 L 4.2 -2"/></shape>'
                f'<shape><beginFill color="{color}"/><drawRoundRect x="-6.5" y="-2.5" width="13" '
                f'height="10.5" ellipseWidth="3"/><endFill/></shape>')
    if kind == "quiz":
        return (f'<shape>{s}<path d="M -5 -8 L 5 -8 L 5 -3 C 5 1 2.5 3 0 3 C -2.5 3 -5 1 -5 -3 Z '
                f'M 0 3 L 0 6 M -4 8 L 4 8"/></shape>')
    if kind == "river":
        return (f'<shape>{stroke(color, 2.4)}<path d="M -10 -4 C -7 -7 -4 -7 -1.5 -4 C 1 -1 4 -1 7 -4 '
                f'L 10 -6 M -10 3 C -7 0 -4 0 -1.5 3 C 1 6 4 6 7 3 L 10 1"/></shape>')
    if kind == "walk":
        return (f'<shape><beginFill color="{color}"/><drawEllipse x="-7" y="-9" width="5.5" height="8"/>'
                f'<drawEllipse x="1.5" y="-3" width="5.5" height="8"/><drawCircle x="-4.3" y="1.8" radius="2"/>'
                f'<drawCircle x="4.2" y="7.6" radius="2"/><endFill/></shape>')
    if kind == "pin":
        return (f'<shape>{s}<path d="M 0 9 C -3 5 -6.5 1.5 -6.5 -2 C -6.5 -6 -3.5 -8.5 0 -8.5 '
                f'C 3.5 -8.5 6.5 -6 6.5 -2 C 6.5 1.5 3 5 0 9 Z"/><drawCircle x="0" y="-2.2" radius="2.2"/></shape>')
    raise ValueError(kind)


def mark(kind, ground, fg=WHITE, r=13):
    """A round mark centred at (r + 3, r + 3): a disc and its glyph."""
    c = r + 3
    return f'<sprite x="{c}" y="{c}">{disc(ground, 0, 0, r)}{glyph(kind, fg)}</sprite>'


def load_marks(x, y):
    """_PictoLoad: the package's state on a home line. While a download runs, the waiting
    mark grows to its left a pill with the figure (_Progress._Text, written by the home
    screen)."""
    th = line_height(10)
    progress = (f'<sprite name="_Progress" visible="false">'
                f'<shape><beginFill color="{NAVY_DARK}"/><drawRoundRect x="-32" y="3" width="61" height="26" ellipseWidth="26"/><endFill/></shape>'
                f'{text("_Text", -30, 16 - th / 2, 32, th, 10, WHITE, "", bold=True, align="right")}</sprite>')
    return state_clip("_PictoLoad", [
        ("download", mark("download", ORANGE)),
        ("wait", progress + mark("wait", NAVY_DARK) + f'<shape>{stroke(ORANGE, 2.6)}'
                 f'<path d="M 16 3.5 C 22.5 3.5 28.5 9 28.5 16"/></shape>'),
        ("obsolete", mark("obsolete", ORANGE)),
        ("error", mark("error", RED)),
    ], x, y)


def delete_button(x, y):
    """_ButtonDelete: shown on downloaded lines in delete mode."""
    hit = f'<shape><beginFill color="{WHITE}" alpha="0"/><drawRect x="-4" y="-4" width="40" height="40"/><endFill/></shape>'
    return (f'<clip name="_ButtonDelete" x="{x}" y="{y}" visible="false"><frame>'
            f'<sprite name="_Up">{hit}{mark("trash", RED)}</sprite>'
            f'<sprite name="_Down" visible="false">{hit}<shape><beginFill color="{WHITE}" alpha="0.35"/>'
            f'<drawCircle x="16" y="16" radius="17"/><endFill/></shape>{mark("trash", "#9E2B23")}</sprite>'
            f'</frame></clip>')


def home_title_field(name, x, y, w, size, italic=False):
    it = ' italic="true"' if italic else ""
    return (f'<sprite name="_Text" x="{x}" y="{y}">'
            f'<text name="{name}" x="0" y="0" width="{w}" height="{line_height(size)}" font="{FONT}" '
            f'size="{size}" color="{WHITE}" bold="true"{it} align="left" selectable="false"></text>'
            f'</sprite>')


def home_scroll_part():
    band = HOME_LIMIT * 1.1
    right = LINE_W - 44
    spinner = (f'<sprite name="_Loading">{disc(WHITE, 30, 30, 22, alpha=0)}'
               f'<shape>{stroke(WHITE, 4)}<drawCircle x="30" y="30" radius="20"/></shape>'
               f'<shape>{stroke(ORANGE, 4)}<path d="M 30 10 C 41 10 50 19 50 30"/></shape></sprite>')
    return f'''<clip name="_Scroll"><frame>
          {rect(NAVY_DARK, 0, 0, LINE_W, band, name="_BackImage")}
          {spinner}
          <clip name="_Image" mask="_MaskImage"/>
          {rect(WHITE, 0, 0, LINE_W, band, name="_MaskImage")}
          {state_clip("_Visual", [
              ("on", rect(NAVY_DARK, 0, 0, LINE_W, band, alpha=0)),
              ("off", rect(CREAM, 0, 0, LINE_W, band, alpha=0.55)),
          ])}
          {state_clip("_Back", [
              ("on", rect(NAVY, 0, 0, LINE_W, HOME_STRIP, alpha=0.92) + rect(ORANGE, 0, 0, 5, HOME_STRIP)),
              ("off", rect(NAVY, 0, 0, LINE_W, HOME_STRIP, alpha=0.68)),
          ])}
          <sprite name="_BackLoad">{rect(ORANGE, 0, 0, LINE_W, HOME_STRIP, alpha=0.3)}{rect(ORANGE, 0, HOME_STRIP - 5, LINE_W, 5)}</sprite>
          {home_title_field("_Text", 14, (HOME_STRIP - line_height(17)) / 2, 240, 17)}
          {load_marks(right, 2)}
          {delete_button(right, 2)}
          <clip name="_Picto"/>
          {rect(WHITE, 0, 0, 10, HOME_LIMIT, alpha=0, name="_Limit")}
        </frame></clip>'''


def home_static_part():
    h = HOME_STATIC_LIMIT
    w = LINE_W - 50
    top = 6
    r = 18
    # A tab from the right edge standing on the footer, its top left corner rounded.
    tab = lambda color, alpha: (
        f'<shape><beginFill color="{color}" alpha="{alpha}"/>'
        f'<path d="M {r} {top} L {w} {top} L {w} {h} L 0 {h} L 0 {top + r} '
        f'C 0 {top + r * 0.45} {r * 0.45} {top} {r} {top} Z"/><endFill/></shape>')
    mid = (h + top) / 2
    # One frame per pictogram name a way entry may give; the first stands for any other.
    pictos = [(label, f'<sprite x="24" y="{mid}" scaleX="1.1" scaleY="1.1">{glyph(kind, WHITE)}</sprite>')
              for label, kind in (("default", "pin"), ("river", "river"), ("walk", "walk"))]
    return f'''<clip name="_Static"><frame>
          {state_clip("_Back", [("on", tab(NAVY, 0.95)), ("off", tab(NAVY, 0.72))])}
          {rect(ORANGE, 0, h - 5, w, 5, name="_BackLoad")}
          {state_clip("_Picto", pictos)}
          {home_title_field("_Text", 42, mid - line_height(13) / 2, 180, 13, italic=True)}
          {load_marks(w - 36, mid - 16)}
          {delete_button(w - 36, mid - 16)}
          {rect(WHITE, 0, 0, 10, h, alpha=0, name="_Limit")}
        </frame></clip>'''


def way_strip_form(name, game=False):
    band = WAY_LIMIT * 1.5
    right = LINE_W - 34
    title_x = 44
    # The type's pill: the screen fits _Back and _Text to the label.
    kind_pill = (f'<sprite name="_Type" x="12" y="{WAY_STRIP + 8}">'
                 f'<shape name="_Back"><beginFill color="{ORANGE if game else SAND}"/><drawRoundRect x="0" y="0" width="60" '
                 f'height="20" ellipseWidth="20"/><endFill/></shape>'
                 f'{text("_Text", 8, (20 - line_height(11)) / 2, 44, line_height(11), 11, WHITE if game else NAVY, "", bold=True, align="center")}'
                 f'</sprite>')
    ring = f'<shape>{stroke(WHITE, 1.6)}<drawCircle x="13" y="13" radius="13"/></shape>'
    badge = (f'<sprite name="_Numero" x="8" y="{(WAY_STRIP - 26) / 2}">{disc(ORANGE, 13, 13, 13)}{ring}'
             f'{text("_Text", 0, (26 - line_height(13)) / 2, 26, line_height(13), 13, WHITE, "", bold=True, align="center")}'
             f'</sprite>')
    # A quiz's mark rides in _Picto, which the screen keeps at the right edge.
    quiz = (f'<sprite x="-24" y="{WAY_STRIP + 22}">{disc(ORANGE, 0, 0, 14)}{glyph("quiz", WHITE)}</sprite>'
            if game else "")
    strip = lambda a: rect(WHITE, 0, 0, LINE_W, WAY_STRIP, alpha=a)
    return f'''<clip name="{name}"><frame>
          {rect(NAVY_DARK, 0, 0, LINE_W, band, name="_BackImage")}
          <clip name="_Image" mask="_MaskImage"/>
          {rect(WHITE, 0, 0, LINE_W, band, name="_MaskImage")}
          <sprite name="_Back">{rect(NAVY, 0, 0, LINE_W, WAY_STRIP, alpha=0.92)}</sprite>
          <sprite name="_Visual" y="{WAY_STRIP}">{rect(NAVY, 0, 0, 6, band - WAY_STRIP)}</sprite>
          {badge}
          <sprite name="_Title" x="{title_x}" y="{(WAY_STRIP - line_height(15)) / 2}">
            <text name="_Text" x="0" y="0" width="{right - 8 - title_x}" height="{line_height(15)}" font="{FONT}" size="15" color="{WHITE}" bold="true" align="left" selectable="false"></text>
          </sprite>
          {kind_pill}
          {state_clip("_Picto", [
              ("on", f'<sprite x="13" y="17">{glyph("go", WHITE)}</sprite>{quiz}'),
              ("off", f'<sprite x="13" y="17">{disc(WHITE, 0, 0, 10, alpha=0.25)}{glyph("seen", WHITE)}</sprite>{quiz}'),
          ], right, 0)}
          <sprite name="_Lock" visible="false">
            {rect(CREAM, 0, WAY_STRIP, LINE_W, band - WAY_STRIP, alpha=0.5, name="_Veil")}
            <sprite name="_Icon" x="{LINE_W / 2}" y="{(band + WAY_STRIP) / 2}">{disc(NAVY_DARK, 0, 0, 15, alpha=0.8)}{glyph("lock", WHITE)}</sprite>
          </sprite>
          {rect(WHITE, 0, 0, 10, WAY_LIMIT, alpha=0, name="_Limit")}
          {strip(0)}
        </frame></clip>'''


def way_cut_form():
    return f'''<clip name="_ScrollCut"><frame>
          <sprite name="_Back">{rect(SAND, 0, 0, LINE_W, WAY_CUT)}{rect(STONE, 0, WAY_CUT - 1.5, LINE_W, 1.5)}</sprite>
          <sprite name="_Title" x="16" y="{(WAY_CUT - line_height(14)) / 2}">
            <text name="_Text" x="0" y="0" width="{LINE_W - 32}" height="{line_height(14)}" font="{FONT}" size="14" color="{NAVY}" bold="true" align="left" selectable="false"></text>
          </sprite>
          {rect(WHITE, 0, 0, 10, WAY_CUT, alpha=0, name="_Limit")}
        </frame></clip>'''


# What the home and circuit sections hold in their _Scene (the screens place and size it).
def scroll_list(statics=False):
    mask = f'<shape name="_MaskScroll"><beginFill color="{WHITE}"/><drawRect x="0" y="0" width="{WIDTH}" height="{HEIGHT}"/><endFill/></shape>'
    # Timeline clips: the design engine walks only those to the pictures they hold.
    lists = '<clip name="_ListScroll" mask="_MaskScroll"/>' + (
        '<clip name="_ListStatic"/>' if statics else "")
    return mask + lists


SECTION_CONTENT = {"SectionHome": scroll_list(statics=True), "SectionWay": scroll_list()}


def home_way_symbols():
    return f'''    <!-- A line of the home list: the part of its mode (_Scroll: the picture band with its
         title strip, state mark, delete button and pictogram; _Static: a tab above the
         footer); the screen keeps one and removes the other. -->
    <clip class="DesignHomeLine"><frame>
        {home_scroll_part()}
        {home_static_part()}
    </frame></clip>

    <!-- A step of the circuit list, in three forms (_ScrollStandard for "display", _ScrollGame
         for "game", _ScrollCut for a heading); the screen keeps the step's one. -->
    <clip class="DesignWayLine"><frame>
        {way_strip_form("_ScrollStandard")}
        {way_strip_form("_ScrollGame", game=True)}
        {way_cut_form()}
    </frame></clip>'''
# ---- end of the home and circuit screens ----


# ---- picture viewer, audio panel, plans ----
# The viewer's two panels at the bottom of the picture window, over the dark ground of the
# picture: the commentary's audio panel (the same parts as the page's audio bar, scaled 0.75
# on tablets and 1.25 on phones, stretched by the screen) and the picture's description
# (scaled 1 and 2). Children the screen reaches are named with a leading "_".
PV_AUDIO_H = 64
PV_DESCRIPTION_H = 44


def pv_audio_panel():
    w = round(WIDTH / 0.75)
    line_x, line_end = 84, w - 120
    head = (f'<clip name="_ButtonHead" x="{line_x}" y="{PV_AUDIO_H / 2}"><frame>'
            f'<sprite name="_Up"><shape><beginFill color="{WHITE}" alpha="0"/><drawCircle x="0" y="0" radius="20"/><endFill/></shape>'
            f'<shape><lineStyle thickness="3" color="{ORANGE}"/><beginFill color="{WHITE}"/><drawCircle x="0" y="0" radius="9"/><endFill/></shape></sprite>'
            f'<sprite name="_Down"{ST_HIDDEN}><shape><beginFill color="{ORANGE}"/><drawCircle x="0" y="0" radius="12"/><endFill/></shape></sprite>'
            f'</frame></clip>')
    return f'''    <!-- The viewer's audio panel: play and pause, the seek line with its head, the time,
         on a dark band; _Limit is its height. -->
    <sprite class="DesignPictureAudio">
      {rect(NAVY_DARK, 0, 0, w, PV_AUDIO_H, alpha=0.88, name="_Back")}
      {st_play_button()}
      <shape name="_Line"><beginFill color="{STONE}" alpha="0.6"/><drawRoundRect x="0" y="-3" width="{line_end - line_x}" height="6" ellipseWidth="6"/><endFill/></shape>
      {head}
      <sprite name="_Text" y="{(PV_AUDIO_H - line_height(16)) / 2}">{st_field("_Text", 0, 0, 90, 16, WHITE, "00:00", bold=True, align="right", extra=AUDIO_TIME_MARGIN)}</sprite>
      {rect(WHITE, 0, 0, 10, PV_AUDIO_H, alpha=0, name="_Limit")}
    </sprite>'''


def pv_description_panel():
    th = line_height(12)
    return f'''    <!-- The picture's description under the picture, on one line or two. -->
    <sprite class="DesignPictureDescription">
      {rect(NAVY_DARK, 0, 0, WIDTH, PV_DESCRIPTION_H, alpha=0.88, name="_Back")}
      {rect(ORANGE, 0, 0, 4, PV_DESCRIPTION_H)}
      <sprite name="_Text" x="16" y="{(PV_DESCRIPTION_H - 2 * th) / 2}">
        <text name="_Text" x="0" y="0" width="{WIDTH - 32}" height="{2 * th}" font="{FONT}" size="12" color="{CREAM}" italic="true" wordWrap="true" multiline="true" selectable="false">...</text>
      </sprite>
    </sprite>'''


def viewer_symbols():
    return "\n\n".join([pv_audio_panel(), pv_description_panel()])


def main():
    here = os.path.join("data", "ORV", "data", "graphics")
    with open(os.path.join(here, "Shell.gmovie"), "w") as f:
        f.write(shell_movie())
    with open(os.path.join(here, "Scene.gmovie"), "w") as f:
        f.write(scene_movie())


if __name__ == "__main__":
    main()
