/*
 * Builds, chains and inverts affine transforms, and finds the box around a transformed rectangle
 * by feeding its corners to an accumulator.
 */
#include "platform/display/Matrix.h"

#include <cmath>

namespace platform {

Matrix Matrix::rotationRad(double angle) {
  const double cs = std::cos(angle), sn = std::sin(angle);
  return {cs, sn, -sn, cs, 0, 0};
}

// With sx 2, sy 3 and a quarter turn this is {0, 2, -3, 0, x, y}, so (1, 0) lands on (x, y + 2).
Matrix Matrix::box(double sx, double sy, double angle, double x, double y) {
  const double cs = std::cos(angle), sn = std::sin(angle);
  return {sx * cs, sx * sn, -sy * sn, sy * cs, x, y};
}

Matrix Matrix::concat(const Matrix& m) const {
  return {a * m.a + b * m.c, a * m.b + b * m.d,          c * m.a + d * m.c,
          c * m.b + d * m.d, tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty};
}

Matrix Matrix::inverted() const {
  const double det = determinant();
  if (det == 0 || !std::isfinite(det)) return {0, 0, 0, 0, -tx, -ty};
  const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  // The old translation goes through the inverse too: scale 2 with tx 10 gives 0.5 and -5, taking
  // 12 back to 1.
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// All four corners are needed, since under rotation or skew any of them can be the extreme one.
void Matrix::addCorners(const Rect& r, BoundsAccumulator& acc) const {
  const Point p1 = apply(r.x, r.y), p2 = apply(r.right(), r.y), p3 = apply(r.x, r.bottom()),
              p4 = apply(r.right(), r.bottom());
  acc.add(p1.x, p1.y);
  acc.add(p2.x, p2.y);
  acc.add(p3.x, p3.y);
  acc.add(p4.x, p4.y);
}

Rect Matrix::applyBounds(const Rect& r) const {
  BoundsAccumulator acc;
  addCorners(r, acc);
  return acc.rect();
}

}  // namespace platform
