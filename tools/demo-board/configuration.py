"""config.xml: the board's configuration document, from configuration.xml and the way
entries of the circuits."""
from xml.sax.saxutils import quoteattr

from sources import SourceError, localized

# Texts shown as alerts: "title , message , button [, button]" (rateBox and
# facebookDescription are lists of their own). Every other text must not hold " , ",
# which the guide would cut into a list.
ALERT_TEXTS = {
    "alertDownload", "alertUpload", "changeLanguage", "choiceScoreMode", "choiceScoreModeFree",
    "choiceScoreModeSave", "deleteWay", "deleteWayFailed", "downloadWay", "downloadWayError", "downloadWayFailed",
    "downloadWayWait",
    "errorConnection", "errorFacebook", "errorLoading", "errorWayDamaged", "errorWayNotLoad", "facebookDeconnection",
    "gamePlayAll", "gamePlayNumber", "gamePreparation", "gameReturn", "homeAuto", "openURL",
    "openURLDefault", "removeUser", "resetCookies", "resetCookiesConfirm", "scoreSaveNoUser",
    "scoreSaveTime", "submitError"}
LIST_SIZES = {"rateBox": (5, 5), "facebookDescription": (2, 2)}
SEPARATOR = " , "


def check_text(key, lang, text):
    pieces = text.split(SEPARATOR)
    low, high = LIST_SIZES.get(key, (3, 4) if key in ALERT_TEXTS else (1, 1))
    if not low <= len(pieces) <= high:
        raise SourceError(f"text {key} ({lang}) has {len(pieces)} parts, not {low}-{high}: {text!r}")


def entry(tag, fields):
    attrs = "".join(f"\n\t\t{k}={quoteattr(str(v))}" for k, v in fields.items())
    return f"\t<{tag}{attrs}/>"


def way_entry(circuit, number, board_url, package_sizes):
    """The way entry of a circuit: its <entry> in every language it is offered in."""
    cid = circuit.get("id")
    langs = circuit.get("languages").split()
    e = circuit.find("entry")
    per_lang = [localized(e, lang) for lang in langs]
    for field in ("title", "facebookDescription"):
        for lang, f in zip(langs, per_lang):
            if SEPARATOR in f.get(field, ""):
                raise SourceError(f"{cid}: the {field} of a way entry ({lang}) cannot hold ' , '")
    fields = {"name": f"way{number}", "id": cid, "language": SEPARATOR.join(langs),
              "title": SEPARATOR.join(f["title"] for f in per_lang),
              "facebookDescription": SEPARATOR.join(f["facebookDescription"] for f in per_lang),
              "path": SEPARATOR.join(f"{board_url}/ways/{cid}_{lang}.zip" for lang in langs),
              "size": package_size(max(package_sizes.values())),
              "mode": e.get("mode"), "numero": e.get("numero")}
    if e.get("mode") == "scroll":
        fields["image"] = f"{board_url}/images/{e.get('image')}.jpg -afterLoad"
        fields["picto"] = f"{board_url}/images/{e.get('picto')}.png -afterLoad"
    else:
        fields["picto"] = e.get("picto")
    fields["auto"] = e.get("auto", "0")
    fields["date"] = circuit.get("date")
    fields["facebookImage"] = f"{board_url}/images/share.jpg -distant"
    for k in ("score", "scoreNumber", "scoreDay", "scoreWeeklyDay", "scoreDateEnd", "scoreRefresh"):
        if e.get(k) is not None:
            fields[k] = e.get(k)
    return fields


def package_size(size):
    """The size of a way entry: one text for every language, so a number of kilobytes alone;
    each language's downloadWay text gives its unit after "*size*"."""
    return str((size + 1023) // 1024)


def document(board, circuits, board_url):
    """circuits: [(circuit element, {language: package size})]."""
    def fill(v):
        return v.replace("{board}", board_url)

    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           "<!-- Written by tools/demo-board/build_board.py from demo/board: the demo board's "
           "configuration, served for ?xml=config. -->", "<DEFAULT>"]
    languages = [lan.get("code") for lan in board.findall("language")]
    for values in board.findall("values"):
        fields = {k: fill(v) for k, v in values.attrib.items() if k != "lan"}
        if values.get("lan"):
            out.append(entry("values" + values.get("lan").upper(), fields))
        else:
            fields["date"] = board.get("date")
            out.append(entry("values", fields))
    texts = board.find("texts").findall("text")
    for lang in languages:
        fields = {}
        for t in texts:
            if t.get(lang) is None:
                raise SourceError(f"text {t.get('key')} has no {lang} version")
            check_text(t.get("key"), lang, t.get(lang))
            fields[t.get("key")] = fill(t.get(lang))
        out.append(entry("text" + lang.upper(), fields))
    for n, lan in enumerate(board.findall("language"), 1):
        out.append(entry(f"lan{n}", {"language": lan.get("code"), "numero": lan.get("numero"),
                                     "title": lan.get("title"), "image": lan.get("image")}))
    for n, (circuit, sizes) in enumerate(circuits, 1):
        out.append(entry(f"way{n}", way_entry(circuit, n, board_url, sizes)))
    out.append("</DEFAULT>")
    return "\n".join(out) + "\n"
