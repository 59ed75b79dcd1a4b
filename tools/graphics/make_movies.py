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
     graphics movie is in), the test layer (_Tests) and its reference size (_Screen). -->
<movie format="1" width="{WIDTH}" height="{HEIGHT}" frameRate="30" background="{NAVY}">
  <library>
    <sprite class="SquareInvisibleA" behaviour="removeOnFirstFrame">
      {rect(WHITE, 0, 0, 10, 10)}
    </sprite>
    <clip class="ORVScene">
      <frame>
        <shape name="_Screen" alpha="0"><beginFill color="{WHITE}"/><drawRect x="0" y="0" width="{WIDTH}" height="{HEIGHT}"/><endFill/></shape>
        <sprite name="_Splash">
          {rect(NAVY, 0, 0, 2400, 2400)}
          {text("_Name", 0, 120, WIDTH, line_height(56), 56, WHITE, "Orvalis", bold=True, align="center")}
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
    ch = line_height(SMALL)
    return f'''{loader_clip()}

    <!-- The splash content, placed by the core for the screen: _Image (the mark, centred),
         _Logo (the name, centred), _Loader (the progress), _Text (the line at the bottom). -->
    <sprite class="DesignSplash">
      <sprite name="_Image">
          {emblem()}
      </sprite>
      <sprite name="_Logo">
        {text("_Name", -300, -100, 600, line_height(56), 56, WHITE, "Orvalis", bold=True, align="center")}
        {rect(ORANGE, -36, -24, 72, 5, radius=5)}
        {text("_Tagline", -300, -8, 600, line_height(CAPTION), CAPTION, SAND, "Guide de circuits", align="center")}
      </sprite>
      <instance symbol="DesignLoader" name="_Loader"/>
      <sprite name="_Text">
        {text("_Text", 0, 0, WIDTH, ch + 10, SMALL, STONE, "", align="center")}
      </sprite>
    </sprite>

    <!-- The splash of the scene: a full-screen back and the holder of its content. -->
    <sprite class="Splash">
      {rect(NAVY, 0, 0, WIDTH, TALL, name="_Back")}
      <shape><beginGradientFill type="linear" colors="{NAVY} {NAVY_DARK}" box="{WIDTH} {TALL} 90"/><drawRect x="0" y="0" width="{WIDTH}" height="{TALL}"/><endFill/></shape>
      <sprite name="_Contain"/>
    </sprite>'''


def header_symbols():
    th = line_height(14)
    game_field = lambda name, x, label: (
        f'<sprite name="{name}" x="{x}">{rect(NAVY_DARK, 0, 0, 100, 20, name="_Back")}'
        f'{text("_Text", 0, 1, 100, th, 12, WHITE, label, bold=True, align="center")}</sprite>')
    mode_button = lambda name, x, label: (
        f'<clip name="{name}" x="{x}"><frame>'
        f'<sprite name="_Up">{rect(WHITE, 0, 0, 150, 22, name="_Back")}'
        f'{text("_Text", 0, 2, 150, th, 12, NAVY, label, bold=True, align="center")}</sprite>'
        f'<sprite name="_Select" visible="false">{rect(ORANGE, 0, 0, 150, 22, name="_Back")}'
        f'{text("_Text", 0, 2, 150, th, 12, WHITE, label, bold=True, align="center")}</sprite>'
        f'</frame></clip>')
    return f'''    <!-- The inner header (native units; the core scales it for the screen): the bar with
         its return and home buttons, the zoom button and the title; the contest zone and
         the numbered selector under it. -->
    <sprite class="DesignHeaderIntern">
      <sprite name="_Info">
        {rect(NAVY, 0, 0, 300, HEADER_H, name="_Back")}
        {icon_button("_ButtonReturn", "back", 22, HEADER_H / 2, up=WHITE, down=ORANGE, select=False, hit=18).replace('<shape>' + stroke(WHITE, 3.6), '<shape scaleX="0.6" scaleY="0.6">' + stroke(WHITE, 3.6))}
        {icon_button("_ButtonHome", "home", 270, HEADER_H / 2, up=WHITE, down=ORANGE, select=False, hit=18)}
        {icon_button("_Zoom", "zoom", 270, HEADER_H / 2, up=WHITE, down=ORANGE, select=False, hit=18, visible=False)}
        <sprite name="_Text" x="70" y="{(HEADER_H - line_height(17)) / 2}">
          <shape name="_Mask"><beginFill color="{WHITE}"/><drawRect x="0" y="0" width="160" height="{line_height(17)}"/><endFill/></shape>
          {text("_Text", 0, 0, 600, line_height(17), 17, WHITE, "", bold=True, extra=' mask="_Mask"')}
        </sprite>
      </sprite>
      <sprite name="_Game" y="{HEADER_H}" visible="false">
        <sprite name="_Mode">{mode_button("_ButtonFree", 0, "Libre")}{mode_button("_ButtonSave", 150, "Concours")}</sprite>
        <sprite name="_Info" y="22">
          {rect(NAVY_DARK, 0, 0, 300, 20, name="_Back")}
          {game_field("_Time", 200, "00:00")}{game_field("_Score", 100, "0 pt")}
          <sprite name="_Profil">{rect(ORANGE, 0, 0, 20, 20, alpha=0)}{game_field("_Info", 0, "")}</sprite>
        </sprite>
      </sprite>
      <sprite name="_Numero" y="{HEADER_H}" visible="false">
        {rect(SAND, 0, 0, 300, 24, name="_Back")}
      </sprite>
    </sprite>

    <!-- The close bar of the web view. -->
    <sprite class="DesignHeaderWebview">
      {rect(NAVY, 0, 0, 300, HEADER_H, name="_Back")}
      {icon_button("_ButtonClose", "close", 278, HEADER_H / 2, up=WHITE, select=False, hit=18).replace(stroke(WHITE, 3.6), stroke(WHITE, 3.0))}
    </sprite>'''


FOOTER_BUTTONS = ["share", "url", "search", "setting", "credits", "map", "score", "map_user",
                  "map_positions", "page", "bookmark"]


def footer_symbols():
    buttons = "\n        ".join(
        icon_button(f"_{k}", k, 48 + 64 * i, FOOTER_H / 2, visible=False)
        for i, k in enumerate(FOOTER_BUTTONS))
    return f'''    <!-- The footer bar's back (native units; the core sets its width and scale). -->
    <sprite class="DesignFooterBack">
      <shape name="_Back"><beginFill color="{WHITE}"/><drawRect x="0" y="0" width="{FOOTER_W}" height="{FOOTER_H}"/><endFill/>
        <lineStyle thickness="1" color="{SAND}"/><moveTo x="0" y="0.5"/><lineTo x="{FOOTER_W}" y="0.5"/></shape>
    </sprite>

    <!-- The footer's buttons, by form; the bar shows those of the mode. -->
    <sprite class="DesignFooterButtons">
        {buttons}
    </sprite>'''


SECTIONS = ["SectionHome", "SectionWay", "SectionStep", "SectionSearch", "SectionBookmark",
            "SectionSetting", "SectionCredits"]
WINDOWS = ["WindowDefault", "WindowPicture", "WindowLogProfil", "WindowLogSub", "WindowScore"]


def section_symbol(name):
    return f'''    <clip class="{name}">
      <frame>
        {screen()}
        {rect(CREAM, 0, 0, WIDTH, TALL, name="_Back")}
        <shape name="_Mask" alpha="0"><beginFill color="{WHITE}"/><drawRect x="0" y="0" width="{WIDTH}" height="{HEIGHT}"/><endFill/></shape>
        <sprite name="_Scene"/>
      </frame>
    </clip>'''


def window_symbol(name):
    back = NAVY_DARK if name == "WindowPicture" else CREAM
    alpha = 1 if name == "WindowPicture" else 0.98
    return f'''    <clip class="{name}">
      <frame>
        {screen()}
        {rect(back, 0, 0, WIDTH, TALL, alpha=alpha, name="_Back")}
        <sprite name="_Contain"/>
        <sprite name="_Image"/>
        <sprite name="_Audio"/>
      </frame>
    </clip>'''


def home_header():
    h = 112
    return f'''<sprite name="_Home">
                {rect(NAVY, 0, 0, WIDTH, h)}
                {rect(ORANGE, 0, h - 6, WIDTH, 6)}
                <sprite name="_Mark" x="56" y="{(h - 6) / 2}" scaleX="0.3" scaleY="0.3">{emblem()}</sprite>
                {text("_Text", 96, (h - 6 - line_height(HEADING)) / 2, 480, line_height(HEADING), HEADING, WHITE, "Orvalis", bold=True)}
              </sprite>'''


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
            <sprite name="_Webview" visible="false"><sprite name="_Header"/></sprite>
            <sprite name="_Footer">
              <sprite name="_Footer">
                <sprite name="_Back"/>
                <sprite name="_Buttons"/>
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


def main():
    here = os.path.join("data", "ORV", "data", "graphics")
    with open(os.path.join(here, "Shell.gmovie"), "w") as f:
        f.write(shell_movie())
    with open(os.path.join(here, "Scene.gmovie"), "w") as f:
        f.write(scene_movie())


if __name__ == "__main__":
    main()
