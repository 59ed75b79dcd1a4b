#pragma once
// An axis-aligned rectangle: top-left corner and size.

#include <algorithm>

#include "platform/display/Point.h"

namespace platform {

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double left() const noexcept { return x; }
  double top() const noexcept { return y; }
  double right() const noexcept { return x + width; }
  double bottom() const noexcept { return y + height; }
  bool isEmpty() const noexcept { return !(width > 0) || !(height > 0); }
  // Edges included.
  bool contains(double px, double py) const noexcept {
    return px >= x && px <= x + width && py >= y && py <= y + height;
  }
  bool contains(const Point& p) const noexcept { return contains(p.x, p.y); }
  bool intersects(const Rect& o) const noexcept {
    return o.x <= right() && x <= o.right() && o.y <= bottom() && y <= o.bottom();
  }
  static Rect fromEdges(double l, double t, double r, double b) { return Rect{l, t, r - l, b - t}; }
  bool operator==(const Rect&) const = default;
};

// Grows over points and rectangles; a rectangle of no size still counts (a straight
// line has a bounding box of zero height).
class BoundsAccumulator {
 public:
  void add(double px, double py) noexcept {
    if (!any_) {
      l_ = r_ = px;
      t_ = b_ = py;
      any_ = true;
      return;
    }
    l_ = std::min(l_, px);
    r_ = std::max(r_, px);
    t_ = std::min(t_, py);
    b_ = std::max(b_, py);
  }
  void add(const Rect& rc) noexcept {
    add(rc.x, rc.y);
    add(rc.right(), rc.bottom());
  }
  bool any() const noexcept { return any_; }
  // The zero rectangle at the origin when nothing was added.
  Rect rect() const noexcept { return any_ ? Rect::fromEdges(l_, t_, r_, b_) : Rect{}; }

 private:
  bool any_ = false;
  double l_ = 0, t_ = 0, r_ = 0, b_ = 0;
};

}  // namespace platform
