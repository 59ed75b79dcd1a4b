// Bounds and hit tests of vector drawings.
#include <cmath>

#include "platform/display/Graphics.h"

namespace platform {

namespace {

// Bernstein form of the quadratic curve: t = 0 gives p0 and t = 1 gives p1 exactly, so consecutive
// pieces meet without gaps.
Point quadAt(const Point& p0, const Point& c, const Point& p1, double t) {
  const double u = 1 - t;
  return {u * u * p0.x + 2 * u * t * c.x + t * t * p1.x,
          u * u * p0.y + 2 * u * t * c.y + t * t * p1.y};
}

Point cubicAt(const Point& p0, const Point& c1, const Point& c2, const Point& p1, double t) {
  const double u = 1 - t;
  const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {a * p0.x + b * c1.x + c * c2.x + d * p1.x, a * p0.y + b * c1.y + c * c2.y + d * p1.y};
}

// Parameters in (0, 1) where one coordinate of a quad curve turns.
void quadExtrema(double p0, double c, double p1, double* out, int& n) {
  // Setting the derivative to zero gives t = (p0 - c) / (p0 - 2c + p1). For 0, 10, 0 that is -10 /
  // -20 = 0.5, where the curve reaches 5, not the control point's 10. A zero denominator means the
  // coordinate changes at a constant rate and has no turn.
  const double den = p0 - 2 * c + p1;
  if (den == 0) return;
  const double t = (p0 - c) / den;
  if (t > 0 && t < 1) out[n++] = t;
}

void cubicExtrema(double p0, double c1, double c2, double p1, double* out, int& n) {
  // Derivative: 3[(c1-p0)(1-t)^2 + 2(c2-c1)(1-t)t + (p1-c2)t^2] = a t^2 + b t + c.
  const double a = -p0 + 3 * c1 - 3 * c2 + p1, b = 2 * (p0 - 2 * c1 + c2), c = c1 - p0;
  // With a near zero the derivative is linear and dividing by 2a would blow up. For 0, 10, 10, 0:
  // a = 0, b = -20, c = 10, so t = 0.5 and the curve peaks at 7.5.
  if (std::abs(a) < 1e-12) {
    if (b != 0) {
      const double t = -c / b;
      if (t > 0 && t < 1) out[n++] = t;
    }
    return;
  }
  const double disc = b * b - 4 * a * c;
  // No real root means the coordinate runs one way along the whole curve, so its end points
  // already bound it.
  if (disc < 0) return;
  const double sq = std::sqrt(disc);
  for (double t : {(-b + sq) / (2 * a), (-b - sq) / (2 * a)})
    if (t > 0 && t < 1) out[n++] = t;
}

// Adds both ends of each drawn segment plus the points where a curve turns, which gives the
// curve's tight box instead of the larger box of its control points.
void addPathBounds(const std::vector<PathSegment>& path, BoundsAccumulator& acc) {
  Point pen;
  for (const auto& s : path) {
    switch (s.kind) {
      case PathSegment::Kind::Move:
        pen = s.to;
        // Skips the add after the switch, so a move that draws nothing doesn't stretch the bounds.
        continue;
      case PathSegment::Kind::Line:
        acc.add(pen.x, pen.y);
        break;
      case PathSegment::Kind::Quad: {
        acc.add(pen.x, pen.y);
        // One possible turn per coordinate, two coordinates; the cubic case has up to two turns
        // each and so needs four slots.
        double ts[2];
        int n = 0;
        quadExtrema(pen.x, s.c1.x, s.to.x, ts, n);
        quadExtrema(pen.y, s.c1.y, s.to.y, ts, n);
        for (int i = 0; i < n; ++i) {
          const Point p = quadAt(pen, s.c1, s.to, ts[i]);
          acc.add(p.x, p.y);
        }
        break;
      }
      case PathSegment::Kind::Cubic: {
        acc.add(pen.x, pen.y);
        double ts[4];
        int n = 0;
        cubicExtrema(pen.x, s.c1.x, s.c2.x, s.to.x, ts, n);
        cubicExtrema(pen.y, s.c1.y, s.c2.y, s.to.y, ts, n);
        for (int i = 0; i < n; ++i) {
          const Point p = cubicAt(pen, s.c1, s.c2, s.to, ts[i]);
          acc.add(p.x, p.y);
        }
        break;
      }
    }
    acc.add(s.to.x, s.to.y);
    pen = s.to;
  }
}

// Walks the path as straight pieces (curves cut in 16).
template <class F>
void flatten(const std::vector<PathSegment>& path, F&& piece) {
  // Each curve point is computed from the segment's start, not from the previous piece, so errors
  // don't build up. Step 8 of 16 evaluates t = 0.5, and step 16 evaluates t = 1, landing on the
  // segment's end.
  constexpr int kSteps = 16;
  Point pen;
  for (const auto& s : path) {
    switch (s.kind) {
      case PathSegment::Kind::Move:
        piece(pen, s.to, true);
        break;
      case PathSegment::Kind::Line:
        piece(pen, s.to, false);
        break;
      case PathSegment::Kind::Quad: {
        Point prev = pen;
        for (int i = 1; i <= kSteps; ++i) {
          const Point p = quadAt(pen, s.c1, s.to, double(i) / kSteps);
          piece(prev, p, false);
          prev = p;
        }
        break;
      }
      case PathSegment::Kind::Cubic: {
        Point prev = pen;
        for (int i = 1; i <= kSteps; ++i) {
          const Point p = cubicAt(pen, s.c1, s.c2, s.to, double(i) / kSteps);
          piece(prev, p, false);
          prev = p;
        }
        break;
      }
    }
    pen = s.to;
  }
}

// Even-odd test: counts the edges crossed by a ray going from the point towards larger x, and an
// odd count means inside. In a square from 0 to 10, the point (5, 5) crosses only the right edge,
// as 5 < 10 but not 5 < 0.
bool insideFill(const std::vector<PathSegment>& path, double x, double y) {
  bool inside = false;
  Point start;
  Point last;
  bool open = false;
  auto edge = [&](const Point& a, const Point& b) {
    // The comparison is strict on one side only, so a vertex level with the ray isn't counted
    // twice when the outline passes through it. It also rejects horizontal edges, which keeps the
    // division below from dividing by zero.
    if ((a.y > y) != (b.y > y)) {
      const double cx = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (x < cx) inside = !inside;
    }
  };
  flatten(path, [&](const Point& a, const Point& b, bool move) {
    if (move) {
      if (open) edge(last, start);  // each subpath closes
      start = last = b;
      open = true;
      return;
    }
    edge(a, b);
    last = b;
  });
  // The last subpath has no following move to close it, so its closing edge is added here.
  if (open) edge(last, start);
  return inside;
}

double distanceToSegment(const Point& a, const Point& b, double x, double y) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0;
  // Keeps the nearest point on the segment instead of its endless line. From (0, 0) to (10, 0),
  // the point (13, 4) gives t = 1.3, clamped to 1, and a distance of 5. A zero-length segment uses
  // t = 0 and measures to its start.
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

bool onStroke(const GraphicsItem& item, double x, double y) {
  // Thin lines stay hittable: a thickness of 0 or 1 reaches 0.5 units, a thickness of 6 reaches 3.
  const double reach = std::max(item.line.thickness / 2, 0.5);
  bool hit = false;
  flatten(item.path, [&](const Point& a, const Point& b, bool move) {
    if (!move && !hit && distanceToSegment(a, b, x, y) <= reach) hit = true;
  });
  return hit;
}

}  // namespace

const Graphics::Measures& Graphics::measures() const {
  // The cache holds while its version equals version_, so whatever changes the items must also
  // change version_, or bounds and hit tests keep using old boxes.
  if (measures_.version == version_) return measures_;
  Measures m;
  BoundsAccumulator with, without;
  for (const auto& item : items()) {
    BoundsAccumulator own;
    addPathBounds(item.path, own);
    Rect r = own.rect();
    if (own.any()) without.add(r);
    if (item.kind == GraphicsItem::Kind::Stroke) {
      // Strokes reach half their thickness around the path (hits take half a unit at least).
      const double h = std::max(item.line.thickness / 2, 0.5);
      // Bounds grow by the real thickness while the hit box below grows by h. For a 10 by 10 path
      // at the origin, thickness 4 gives -2, -2, 14, 14 for both; thickness 0 leaves the bounds
      // alone but still pads the hit box by 0.5.
      if (item.line.thickness > 0 && own.any())
        with.add(Rect{r.x - item.line.thickness / 2, r.y - item.line.thickness / 2,
                      r.width + item.line.thickness, r.height + item.line.thickness});
      else if (own.any())
        with.add(r);
      r = Rect{r.x - h, r.y - h, r.width + 2 * h, r.height + 2 * h};
    } else if (own.any()) {
      with.add(r);
    }
    // An item without extents still gets an entry, marked by a negative size, because hitTest
    // pairs boxes with items by index.
    m.items.push_back(own.any() ? r : Rect{0, 0, -1, -1});
  }
  m.any = with.any();
  m.withStrokes = with.rect();
  m.withoutStrokes = without.rect();
  m.version = version_;
  measures_ = std::move(m);
  return measures_;
}

bool Graphics::bounds(Rect& out, bool withStrokes) const {
  const Measures& m = measures();
  // One flag serves both rectangles, since each accumulator is fed exactly when an item has
  // extents. On false, out is left untouched.
  if (!m.any) return false;
  out = withStrokes ? m.withStrokes : m.withoutStrokes;
  return true;
}

bool Graphics::hitTest(double x, double y) const {
  const auto& list = items();
  const Measures& m = measures();
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The cheap box test comes first, so curves are flattened only for items whose box holds the
    // point.
    if (!m.items[i].contains(x, y)) continue;
    const auto& item = list[i];
    if (item.kind == GraphicsItem::Kind::Fill ? insideFill(item.path, x, y) : onStroke(item, x, y))
      return true;
  }
  return false;
}

}  // namespace platform
