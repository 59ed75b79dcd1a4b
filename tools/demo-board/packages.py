"""One circuit package per language: build/way.xml, image/, audio/ and the quiz folders,
zipped with fixed dates and in name order so that the same sources give the same bytes."""
import os
import shutil
import zipfile
from xml.sax.saxutils import quoteattr

import pictures
import speech
from sources import SourceError, localized, texts_of

ZIP_DATE = (2026, 1, 8, 0, 0, 0)
PAGE_FIELDS = ["title", "subTitle", "description", "footer", "audio", "module", "path", "score",
               "facebookDescription", "facebookImage"]
STEP_FIELDS = ["id", "numero", "mode", "title", "type", "image", "numeroDisplay",
               "numeroDisplayColor", "color", "score", "auto", "multiRead", "target", "mapNumero",
               "isSearchable", "code"]


def element(tag, fields, order=None, children=None, indent=""):
    keys = [k for k in (order or []) if k in fields] + [k for k in fields if k not in (order or [])]
    attrs = "".join(f" {k}={quoteattr(str(fields[k]))}" for k in keys)
    if not children:
        return f"{indent}<{tag}{attrs}/>"
    inner = "\n".join(children)
    return f"{indent}<{tag}{attrs}>\n{inner}\n{indent}</{tag}>"


class PictureStore:
    """Draws each picture of the sources once per use and copies it where asked."""

    def __init__(self, cache_dir):
        self.cache_dir = cache_dir
        os.makedirs(cache_dir, exist_ok=True)
        self.drawn = {}

    def file(self, source, use, ext="jpg"):
        key = (source.get("name"), use)
        if key not in self.drawn:
            path = os.path.join(self.cache_dir, f"{source.get('name')}_{use}.{ext}")
            pictures.scene_picture(source, use, path)
            self.drawn[key] = path
        return self.drawn[key]


class CircuitBuilder:
    def __init__(self, circuit, town, store, work_dir, board_url):
        self.circuit = circuit
        self.town = town
        self.store = store
        self.work_dir = work_dir
        self.board_url = board_url
        self.id = circuit.get("id")
        self.languages = circuit.get("languages").split()
        self.sources = {p.get("name"): p for p in circuit.find("pictures")}
        self.drawings = {d.get("name"): d for d in circuit.findall("drawing")}
        self.quizzes = {q.get("id"): q for q in circuit.findall("quiz")}
        self.speech_cache = {}

    # ---- files of the package ----
    def picture(self, name, use):
        if name not in self.sources:
            raise SourceError(f"{self.id}: no picture {name!r} in its <pictures>")
        return self.store.file(self.sources[name], use)

    def put(self, root, relative, source_file):
        target = os.path.join(root, relative)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(source_file, target)

    def with_board(self, text):
        return text.replace("{board}", self.board_url)

    # ---- way.xml ----
    def build(self, lang, zip_path):
        root = os.path.join(self.work_dir, f"{self.id}_{lang}")
        shutil.rmtree(root, ignore_errors=True)
        os.makedirs(root)
        parts = [element("data", {"id": self.id, "language": lang,
                                  "date": self.circuit.get("date")}, indent="  ")]
        texts = self.circuit.find("texts")
        if texts is not None:
            parts.append(element("texts", {k: self.with_board(v)
                                           for k, v in localized(texts, lang).items()}, indent="  "))
        loc = self.circuit.find("localisation")
        if loc is not None:
            parts.append(self.localisation(loc, root))
        for step in self.circuit.findall("step"):
            parts.append(self.step(step, lang, root))
        way = ('<?xml version="1.0" encoding="UTF-8"?>\n<way>\n' + "\n".join(parts) + "\n</way>\n")
        os.makedirs(os.path.join(root, "build"))
        with open(os.path.join(root, "build", "way.xml"), "w", encoding="utf-8") as f:
            f.write(way)
        zip_folder(root, zip_path)
        return os.path.getsize(zip_path)

    def localisation(self, loc, root):
        kind = loc.get("type", "map")
        if kind == "plan":
            fields = {"type": "plan"}
            for attr in ("image", "imageSeen", "imageActive"):
                name = loc.get(attr)
                path = os.path.join(self.work_dir, "marks", name + ".png")
                os.makedirs(os.path.dirname(path), exist_ok=True)
                pictures.plan_mark(name, path)
                self.put(root, f"image/{name}.png", path)
                fields[attr] = f"image/{name}.png"
            children = []
            for n, plan in enumerate(loc.findall("plan"), 1):
                name = plan.get("name")
                png = os.path.join(self.work_dir, "plans", name + ".png")
                os.makedirs(os.path.dirname(png), exist_ok=True)
                places = pictures.plan_picture(self.drawings[name], png)
                self.put(root, f"image/{name}.png", png)
                markers = []
                for m in plan.findall("marker"):
                    x, y = places[m.get("place")]
                    markers.append(element("marker", {"step": m.get("step"), "position": f"{x},{y}"},
                                           indent="      "))
                children.append(element("plan", {"name": f"image{n}", "path": f"image/{name}.png"},
                                        children=markers, indent="    "))
            return element("localisation", fields, children=children, indent="  ")
        fields = {"type": "map", "initial": self.town.position(loc.get("place")),
                  "zoom": loc.get("zoom")}
        for attr in ("path", "user"):
            if loc.get(attr):
                fields[attr] = loc.get(attr)
        marks = [element("mark", {"step": m.get("step"), "position": self.town.position(m.get("place")),
                                  "image": m.get("image"), "imageSeen": m.get("imageSeen"),
                                  "imageActive": m.get("imageActive")}, indent="      ")
                 for m in loc.findall("mark")]
        children = [element("step", {}, children=marks, indent="    ")]
        positions = [element("position", {"position": self.town.position(p.get("place")),
                                          "image": p.get("image")}, indent="      ")
                     for p in loc.findall("position")]
        if positions:
            children.append(element("personnalPosition", {}, children=positions, indent="    "))
        return element("localisation", fields, children=children, indent="  ")

    def step(self, step, lang, root):
        fields = localized(step, lang)
        if fields.get("image"):
            self.put(root, f"image/{fields['image']}.jpg", self.picture(fields["image"], "line"))
            fields["image"] = fields["image"] + ".jpg"
        pages = [self.page(page, lang, root, step.get("id"), n)
                 for n, page in enumerate(step.findall("page"), 1)]
        return element("step", fields, STEP_FIELDS, pages, indent="  ")

    def page(self, page, lang, root, step_id, number):
        fields = {"name": f"page{number}"}
        fields.update({k: v for k, v in localized(page, lang).items() if k != "name"})
        if "description" in fields:
            fields["description"] = self.with_board(fields["description"])
        children = []
        if page.get("module") == "quiz":
            self.quiz(page.get("path"), lang, root)
        pics = page.findall("picture")
        if pics:
            images = []
            for n, pic in enumerate(pics, 1):
                rec = {"name": f"image{n}", "id": pic.get("id"), "mode": pic.get("mode", "")}
                small = pic.get("small")
                self.put(root, f"image/{small}_small.jpg", self.picture(small, "small"))
                rec["small"] = f"{small}_small.jpg"
                if pic.get("full"):
                    self.put(root, f"image/{pic.get('full')}.jpg", self.picture(pic.get("full"), "full"))
                    rec["full"] = pic.get("full") + ".jpg"
                desc = texts_of(pic, "description", lang)
                if desc:
                    rec["description"] = " ".join(desc[0].text.split())
                images.append(element("image", rec, ["name", "small", "full", "id", "mode",
                                                     "description"], indent="        "))
            children.append(element("images", {}, children=images, indent="      "))
        talk = texts_of(page, "commentary", lang)
        if talk:
            audio = f"{self.id}_{step_id}_p{number}_{lang}.mp3"
            passages = [(s.get("image"), " ".join(s.text.split())) for s in talk[0].findall("say")]
            ids = {p.get("id") for p in pics}
            for image, _ in passages:
                if image not in ids:
                    raise SourceError(f"{self.id} {step_id}: commentary names no picture {image!r}")
            mp3 = os.path.join(self.work_dir, "audio", audio)
            os.makedirs(os.path.dirname(mp3), exist_ok=True)
            codes, _ = speech.commentary(passages, lang, mp3)
            self.put(root, f"audio/{audio}", mp3)
            fields["audio"] = audio
            children.append(element("timeCode", {}, children=[
                element("code", {"value": speech.time_code(t), "image": image}, indent="        ")
                for t, image in codes], indent="      "))
        return element("page", fields, ["name"] + PAGE_FIELDS, children, indent="    ")

    # ---- quiz folders ----
    def quiz(self, path, lang, root):
        quiz_id = path.strip("/").split("/")[-1]
        if quiz_id not in self.quizzes:
            raise SourceError(f"{self.id}: no <quiz id={quiz_id!r}>")
        q = self.quizzes[quiz_id]
        folder = path.strip("/")
        labels = localized(q.find("labels"), lang)
        out = ['<?xml version="1.0" encoding="utf-8"?>', "<quiz>", "  <datas>",
               element("valider", {"text": labels["validate"]}, indent="    "),
               element("result", {"textSUITE": labels["next"], "textOK": labels["right"],
                                  "textBAD": labels["wrong"], "textBAD2": labels["correction"]},
                       ["textSUITE", "textOK", "textBAD", "textBAD2"], indent="    "),
               element("etape", {"text": labels["step"], "nombreQuestions": q.get("questions"),
                                 "questionRepechage": q.get("secondChance")},
                       ["text", "nombreQuestions", "questionRepechage"], indent="    "),
               element("indices", {}, children=[
                   element("indice", {"id": h.get("id"), "text": localized(h, lang)["text"]},
                           ["id", "text"], indent="      ") for h in q.findall("hint")],
                       indent="    "),
               element("popUps", {"jouerText": labels["play"]}, children=[
                   element("popUpPret", {"text1": labels["ready1"], "text2": labels["ready2"]},
                           ["text1", "text2"], indent="      "),
                   element("popUpRepechage", {"text": labels["secondChanceText"]}, indent="      ")],
                       indent="    "),
               element("reponseDefault", {"text": labels["answer"]}, indent="    "),
               "  </datas>", "  <list>"]

        def picture(name):
            if not name:
                return ""
            self.put(root, f"{folder}/Images/{name}.jpg", self.picture(name, "quiz"))
            return name + ".jpg"

        for question in q.findall("question"):
            f = localized(question, lang)
            answers = [element("answer", {"text": localized(a, lang).get("text", ""),
                                          "image": picture(a.get("image"))}, ["text", "image"],
                               indent="      ") for a in question.findall("answer")]
            ex = question.find("explanation")
            if ex is not None:
                answers.append(element("explication", {"text": localized(ex, lang)["text"],
                                                        "image": picture(ex.get("image"))},
                                       ["text", "image"], indent="      "))
            out.append(element("question", {"id": f["id"], "text": f["text"],
                                            "image": picture(f.get("image")), "indiceID": f["hint"]},
                               ["id", "text", "image", "indiceID"], answers, indent="    "))
        out += ["  </list>", "</quiz>", ""]
        target = os.path.join(root, folder, "test_quiz.xml")
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="utf-8") as fh:
            fh.write("\n".join(out))


def zip_folder(root, zip_path):
    files = []
    for base, _, names in os.walk(root):
        for n in names:
            full = os.path.join(base, n)
            files.append((os.path.relpath(full, root).replace(os.sep, "/"), full))
    files.sort()
    with zipfile.ZipFile(zip_path, "w") as z:
        for name, full in files:
            info = zipfile.ZipInfo(name, ZIP_DATE)
            info.external_attr = 0o644 << 16
            info.compress_type = (zipfile.ZIP_DEFLATED if name.endswith(".xml")
                                  else zipfile.ZIP_STORED)
            with open(full, "rb") as fh:
                z.writestr(info, fh.read())
