#pragma once
// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.

#include "platform/display/Point.h"
#include "platform/display/Rect.h"

namespace platform {

struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Matrix identity() { return {}; }
  static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Angle in radians.
  static Matrix rotationRad(double angle);
  // scale, then rotate (radians), then translate.
  static Matrix box(double sx, double sy, double angle, double x, double y);

  bool isIdentity() const noexcept {
    return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0;
  }
  double determinant() const noexcept { return a * d - b * c; }
  // This transform followed by `then`.
  Matrix concat(const Matrix& then) const;
  // The inverse; a singular matrix inverts to one that maps everything to the origin
  // translated back (so a point never comes out as NaN).
  Matrix inverted() const;
  Point apply(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Point apply(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
  // Without the translation.
  Point applyDelta(const Point& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
  // Bounding box of the transformed rectangle.
  Rect applyBounds(const Rect& r) const;
  // Adds the four transformed corners of r to the accumulator.
  void addCorners(const Rect& r, BoundsAccumulator& acc) const;

  bool operator==(const Matrix&) const = default;
};

}  // namespace platform
