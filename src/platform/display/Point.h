#pragma once
// A point of the plane, in pixels of some display object's space.

namespace platform {

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

}  // namespace platform
