"""The town's geometry (map/town.xml) in metres around an origin, turned into latitudes
and longitudes for the circuits' map positions and the map page."""
import math

from sources import SourceError, load, point, points

METRES_PER_DEGREE = 111320.0


class Town:
    def __init__(self, path):
        self.root = load(path)
        self.lat0 = float(self.root.get("lat"))
        self.lng0 = float(self.root.get("lng"))
        self.places = {p.get("id"): p for p in self.root.findall("place")}

    def latlng(self, x, y):
        lat = self.lat0 + y / METRES_PER_DEGREE
        lng = self.lng0 + x / (METRES_PER_DEGREE * math.cos(math.radians(self.lat0)))
        return round(lat, 6), round(lng, 6)

    def place(self, place_id):
        if place_id not in self.places:
            raise SourceError(f"town.xml has no place {place_id!r}")
        return self.latlng(*point(self.places[place_id].get("at")))

    def position(self, place_id):
        """A map position as the circuits write it: latitude "-" longitude."""
        lat, lng = self.place(place_id)
        if lat < 0 or lng < 0:
            raise SourceError(f"{place_id}: a map position cannot be negative")
        return f"{lat:.6f}-{lng:.6f}"

    def geometry(self):
        """The shapes for the map page, in latitude and longitude."""
        shapes = []
        for e in self.root:
            if e.tag in ("place", "route"):
                continue
            shape = {"kind": e.tag}
            if e.get("points"):
                shape["points"] = [self.latlng(*p) for p in points(e.get("points"))]
            if e.get("at"):
                shape["at"] = self.latlng(*point(e.get("at")))
            for attr in ("name", "width"):
                if e.get(attr):
                    shape[attr] = float(e.get(attr)) if attr == "width" else e.get(attr)
            shapes.append(shape)
        labels = [{"at": self.place(p.get("id")), "text": p.get("label")}
                  for p in self.root.findall("place") if p.get("label")]
        routes = {r.get("circuit"): [self.latlng(*p) for p in points(r.get("points"))]
                  for r in self.root.findall("route")}
        return {"name": self.root.get("name"), "centre": [self.lat0, self.lng0],
                "shapes": shapes, "labels": labels, "routes": routes}
