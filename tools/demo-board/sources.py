"""Reading the board's sources: language variants of attributes and texts, places."""
import xml.etree.ElementTree as ET


class SourceError(Exception):
    pass


def load(path):
    try:
        return ET.parse(path).getroot()
    except ET.ParseError as e:
        raise SourceError(f"{path}: {e}") from e


def localized(elem, lang):
    """The element's attributes in one language: plain attributes, and those written
    name.<lang> under their plain name; the other languages' variants are left out. A text
    child <name lang="..."> of that language adds the attribute name."""
    out = {}
    for k, v in elem.attrib.items():
        if "." in k:
            name, variant = k.rsplit(".", 1)
            if variant == lang:
                out[name] = v
        else:
            out[k] = v
    for child in elem:
        if child.get("lang") == lang and len(child) == 0:
            out[child.tag] = " ".join((child.text or "").split())
    return out


def texts_of(elem, tag, lang):
    """The texts of the children <tag lang=lang>, in order."""
    return [c for c in elem.findall(tag) if c.get("lang") == lang]


def points(text):
    return [tuple(float(v) for v in p.split(",")) for p in text.split()]


def point(text):
    x, y = text.split(",")
    return float(x), float(y)
