#!/usr/bin/env python3
"""Writes the guide's shipped configuration (data/ORV/data/build/define/default.xml), with
the texts of the board's configuration (demo/board/configuration.xml). The board's own
document (newer by its date) is written by the board's builder.

Run from the repository root:  python3 tools/data/make_configuration.py
With --check it writes nothing and fails when the shipped file is not what it would write.
"""
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import quoteattr

BOARD = "http://127.0.0.1:8080"
DATE_SHIPPED = "1767225600000"   # 2026-01-01

VALUES = {
    "homeBannerPhone": "ORV/data/bitmap/interfaces/banner_phone.png",
    "homeBannerPad": "ORV/data/bitmap/interfaces/banner_pad.png",
    "bookmark": "ORV/data/bitmap/interfaces/bookmark.png",
    "colorMapPath": "#EB6A08",
    "weightMapPath": "6",
    "settingLanguage": "Langues",
    "contactMail": "office@vaudrac-tourisme.example",
    # Store pages: reserved example addresses with the stores' forms (no real application).
    "pathUploadiOS": "https://apps.example.com/app/id000000000",
    "pathUploadAndroid": "https://play.example.com/store/apps/details?id=example.orvalis.guide",
    "versionUpload": "",
    "facebookImage": BOARD + "/images/share.jpg -distant",
    "imageServer": BOARD + "/images/marks/",
    "date": DATE_SHIPPED,
    "hasSearchByCode": "1",
    "searchCodeRestrict": "A-Z/0-9",
}

LANG_VALUES = {
    "FR": {"advert": "", "url": BOARD + "/site/fr/", "scoreURL": "intern",
           "mail": "partage@vaudrac-tourisme.example"},
    "UK": {"advert": "", "url": BOARD + "/site/en/", "scoreURL": "intern",
           "mail": "share@vaudrac-tourisme.example"},
}

# The texts are the board's own, read from its configuration: the shipped copy says what
# the board's server says, in both languages.
BOARD_SOURCE = "demo/board/configuration.xml"
LANG_CODES = {"FR": "fr", "UK": "uk"}


def board_texts(path=BOARD_SOURCE):
    """key -> {language code in capitals: text}, in the board's order."""
    texts = ET.parse(path).getroot().find("texts")
    out = {}
    for t in texts.findall("text"):
        out[t.get("key")] = {code: t.get(lang) for code, lang in LANG_CODES.items()}
        missing = [code for code, text in out[t.get("key")].items() if not text]
        if missing:
            raise SystemExit(f"{path}: text {t.get('key')} has no {', '.join(missing)} version")
    return out


LANGUAGES = [("lan1", "fr", "1", "Français", "ORV/data/bitmap/interfaces/flag_fr.png"),
             ("lan2", "uk", "2", "English", "ORV/data/bitmap/interfaces/flag_uk.png")]

# Sizes are numbers of kilobytes, as the board gives them: each language's downloadWay text
# puts its own unit after "*size*".
WAYS = [
    {"name": "way1", "id": "remparts", "language": "fr , uk",
     "title": "Les remparts , The ramparts",
     "facebookDescription": "Le tour des remparts de Vaudrac , Around the ramparts of Vaudrac",
     "path": BOARD + "/ways/remparts_fr.zip , " + BOARD + "/ways/remparts_uk.zip",
     "size": "571", "mode": "scroll", "numero": "1",
     "image": BOARD + "/images/remparts.jpg -afterLoad",
     "picto": BOARD + "/images/remparts_picto.png -afterLoad",
     "auto": "1", "date": "1767225600000", "score": "0"},
    {"name": "way2", "id": "vieilleville", "language": "fr , uk",
     "title": "La vieille ville , The old town",
     "facebookDescription": "Les ruelles de la vieille ville , The lanes of the old town",
     "path": BOARD + "/ways/vieilleville_fr.zip , " + BOARD + "/ways/vieilleville_uk.zip",
     "size": "721", "mode": "scroll", "numero": "2",
     "image": BOARD + "/images/vieilleville.jpg -afterLoad",
     "picto": BOARD + "/images/vieilleville_picto.png -afterLoad",
     "auto": "0", "date": "1767225600000", "score": "1", "scoreNumber": "3", "scoreDay": "7",
     "scoreWeeklyDay": "2 , 9", "scoreDateEnd": "1798761600000", "scoreRefresh": "s1"},
    {"name": "way3", "id": "rives", "language": "fr",
     "title": "Au fil de la rivière",
     "facebookDescription": "Au fil de la rivière",
     "path": BOARD + "/ways/rives_fr.zip",
     "size": "688", "mode": "static", "numero": "1", "picto": "river",
     "auto": "0", "date": "1767225600000", "score": "0"},
]


def element(name, fields, indent="\t"):
    attrs = "".join(f"\n{indent}\t{k}={quoteattr(v)}" for k, v in fields.items())
    return f"{indent}<{name}{attrs}/>"


def document(date, comment):
    values = dict(VALUES, date=date)
    out = ['<?xml version="1.0" encoding="UTF-8"?>', comment, "<DEFAULT>",
           element("values", values)]
    for code, fields in LANG_VALUES.items():
        out.append(element("values" + code, fields))
    texts = board_texts()
    for code in LANG_CODES:
        out.append(element("text" + code, {k: v[code] for k, v in texts.items()}))
    for key, code, numero, title, image in LANGUAGES:
        out.append(element(key, {"language": code, "numero": numero, "title": title,
                                 "image": image}))
    for way in WAYS:
        fields = dict(way)
        out.append(element(fields.pop("name"), dict({"name": way["name"]}, **fields)))
    out.append("</DEFAULT>")
    return "\n".join(out) + "\n"


SHIPPED = "data/ORV/data/build/define/default.xml"


def main():
    shipped = document(DATE_SHIPPED, "<!-- Written by tools/data/make_configuration.py. The default "
                       "configuration shipped with the guide: used as it is until the board's "
                       "server answers. -->")
    if "--check" in sys.argv[1:]:
        with open(SHIPPED) as f:
            if f.read() != shipped:
                sys.exit(f"{SHIPPED} differs from what tools/data/make_configuration.py writes: "
                         "run it and commit the result")
        return
    with open(SHIPPED, "w") as f:
        f.write(shipped)


if __name__ == "__main__":
    main()
