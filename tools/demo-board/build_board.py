#!/usr/bin/python3
"""Builds the demo tourism board from its sources (demo/board) into a folder that the board
server serves:

  config.xml                 the configuration (?xml=config)
  map.html                   the map page (?googlemap=1), with the town and the circuits' places
  ways/<id>_<lan>.zip        one circuit package per language
  images/                    list pictures, pictograms, the share picture, the advert's
                             banner in each language, films' stills
  images/marks/              the map page's marks (the configuration's imageServer)
  advert/ site/ scores/ ...  the board's other pages

  build_board.py --source demo/board --out build/default/demo-board [--board-url URL]

The sources write the board's own address as {board}. The built board keeps that mark, and
the board server (tools/board-server) puts the address it serves on in its place, in the
files and in the packages' text files, whatever port it took; --board-url writes a fixed
address instead, for a board served by another server.

Pictures are drawn with cairo, commentary spoken by espeak-ng and encoded by lame; the
same sources give the same files.
"""
import argparse
import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import configuration  # noqa: E402
import packages  # noqa: E402
import pictures  # noqa: E402
import scenes  # noqa: E402
from sources import SourceError, load, localized  # noqa: E402
from town import Town  # noqa: E402

# The mark of the board's address, in the sources and in a board built without --board-url.
BOARD_MARK = "{board}"
PICTO_KINDS = {"picto_remparts": "tower", "picto_vieilleville": "market"}


def board_images(out, board, circuits, store):
    images = os.path.join(out, "images")
    os.makedirs(os.path.join(images, "marks"), exist_ok=True)
    os.makedirs(os.path.join(images, "films"), exist_ok=True)
    pictures.map_marks(os.path.join(images, "marks"))
    pictures.share_picture(os.path.join(images, "share.jpg"))
    for lan in board.findall("language"):
        pictures.advert_picture(os.path.join(images, f"advert_{lan.get('code')}.jpg"),
                                lan.get("code"))
    for circuit in circuits:
        entry = circuit.find("entry")
        if entry.get("mode") != "scroll":
            continue
        sources = {p.get("name"): p for p in circuit.find("pictures")}
        first = circuit.find("step").find("page").find("picture").get("small")
        listed = dict(sources[first].attrib, name=entry.get("image"))
        c = scenes.draw_scene(listed["scene"], *pictures.SIZES["list"], listed, listed["name"])
        c.write_jpeg(os.path.join(images, entry.get("image") + ".jpg"), 75)
        pictures.pictogram(PICTO_KINDS[entry.get("picto")],
                           os.path.join(images, entry.get("picto") + ".png"))
        for p in sources.values():
            if p.get("play"):
                film = dict(p.attrib)
                film.pop("play")
                c = scenes.draw_scene(film["scene"], *pictures.SIZES["full"], film, film["name"])
                c.write_jpeg(os.path.join(images, "films", p.get("name").replace("_film", "") + ".jpg"))


def web_pages(source, out, board_url, town, circuits):
    web = os.path.join(source, "web")
    data = town.geometry()
    data["user"] = town.place("office_tourisme")
    data["circuits"] = {}
    for circuit in circuits:
        loc = circuit.find("localisation")
        if loc is None or loc.get("type", "map") != "map":
            continue
        first = circuit.get("languages").split()[0]
        steps = {st.get("id"): st for st in circuit.findall("step")}
        data["circuits"][circuit.get("id")] = {
            "title": localized(circuit.find("entry"), first)["title"],
            "steps": {m.get("step"): town.place(m.get("place")) for m in loc.findall("mark")},
            # The figure each mark carries: the step's number as its line shows it.
            "numbers": {m.get("step"): steps[m.get("step")].get(
                "numeroDisplay", steps[m.get("step")].get("numero", ""))
                for m in loc.findall("mark") if m.get("step") in steps},
        }
    for base, _, names in os.walk(web):
        for n in sorted(names):
            src = os.path.join(base, n)
            dst = os.path.join(out, os.path.relpath(src, web))
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            with open(src, encoding="utf-8") as f:
                text = f.read().replace(BOARD_MARK, board_url)
            if n == "map.html":
                text = text.replace("{{TOWN}}", json.dumps(data, ensure_ascii=False,
                                                           separators=(",", ":"), sort_keys=True))
            with open(dst, "w", encoding="utf-8") as f:
                f.write(text)


def build(source, out, board_url):
    board = load(os.path.join(source, "configuration.xml"))
    town = Town(os.path.join(source, "map", "town.xml"))
    circuits = [load(os.path.join(source, w.get("file"))) for w in board.findall("way")]
    shutil.rmtree(out, ignore_errors=True)
    work = out + ".work"
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(out, "ways"))
    store = packages.PictureStore(os.path.join(work, "pictures"))
    built = []
    for circuit in circuits:
        builder = packages.CircuitBuilder(circuit, town, store, work, board_url)
        sizes = {}
        for lang in builder.languages:
            zip_path = os.path.join(out, "ways", f"{builder.id}_{lang}.zip")
            sizes[lang] = builder.build(lang, zip_path)
        built.append((circuit, sizes))
    with open(os.path.join(out, "config.xml"), "w", encoding="utf-8") as f:
        f.write(configuration.document(board, built, board_url))
    board_images(out, board, circuits, store)
    web_pages(source, out, board_url, town, circuits)
    shutil.rmtree(work)
    return built


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--source", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--board-url", default=BOARD_MARK)
    parser.add_argument("--stamp", help="a file written last, when everything is built")
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    try:
        built = build(os.path.abspath(args.source), out, args.board_url.rstrip("/"))
    except SourceError as e:
        print(f"build_board: {e}", file=sys.stderr)
        return 1
    for circuit, sizes in built:
        print("build_board: " + circuit.get("id") + ": " +
              ", ".join(f"{lang} {size // 1024} KB" for lang, size in sizes.items()))
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("built\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
