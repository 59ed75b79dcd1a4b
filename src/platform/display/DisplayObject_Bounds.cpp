// Sizes, bounds, coordinate conversion and hit tests of display elements.
#include <cmath>

#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"

namespace platform {

// The default is an element with nothing of its own to show. False tells callers not to use the
// rectangle; types with content override this.
bool DisplayObject::contentBounds(Rect& out, bool withStrokes) const {
  (void)out;
  (void)withStrokes;
  return false;
}

bool DisplayObject::hitContent(const Point& local, bool shapeFlag) const {
  (void)shapeFlag;
  // Without a finer test in a derived type, the content's rectangle including strokes decides,
  // whatever shapeFlag says.
  Rect r;
  return contentBounds(r, true) && r.contains(local);
}

void DisplayObject::addBounds(const Matrix& toTarget, bool withStrokes,
                              BoundsAccumulator& acc) const {
  Rect r;
  // The four corners are mapped instead of the size, so a rotated rectangle still gives a correct
  // upright box in the target space.
  if (contentBounds(r, withStrokes)) toTarget.addCorners(r, acc);
}

Rect DisplayObject::getBounds(const DisplayObject* target) const {
  const Matrix m = matrixTo(target);
  BoundsAccumulator acc;
  addBounds(m, true, acc);
  // With nothing to measure, the answer is an empty rectangle at the place where the element's own
  // origin lands in the target space.
  if (!acc.any()) return Rect{m.tx, m.ty, 0, 0};
  return acc.rect();
}

Rect DisplayObject::getRect(const DisplayObject* target) const {
  const Matrix m = matrixTo(target);
  BoundsAccumulator acc;
  // Differs from getBounds in this flag: strokes are left out.
  addBounds(m, false, acc);
  if (!acc.any()) return Rect{m.tx, m.ty, 0, 0};
  return acc.rect();
}

double DisplayObject::width() const {
  BoundsAccumulator acc;
  // Measured through the element's own matrix, thus in the parent's space: scale and rotation
  // count, and so do a container's children.
  addBounds(matrix(), true, acc);
  return acc.rect().width;
}

double DisplayObject::height() const {
  BoundsAccumulator acc;
  addBounds(matrix(), true, acc);
  return acc.rect().height;
}

// Stretches the element along the parent's axes: the parent-space bounds of the content
// scale by exactly these factors.
void DisplayObject::stretch(double fx, double fy) {
  const Matrix& m = matrix();
  // The translation stays as it is, so the element's origin keeps its place while the content
  // grows or shrinks around it.
  takeMatrix(Matrix{m.a * fx, m.b * fy, m.c * fx, m.d * fy, m.tx, m.ty});
}

// One axis of the size setters (0: width, 1: height).
void DisplayObject::resizeAxis(int axis, double size) {
  // Written as a negated comparison so that NaN is refused together with negative sizes.
  if (!(size >= 0) || !std::isfinite(size)) return;
  BoundsAccumulator now;
  addBounds(matrix(), true, now);
  const double current = axis == 0 ? now.rect().width : now.rect().height;
  if (current > 0) {
    // A width of 50 set to 100 gives a factor of 2 on x and 1 on y.
    stretch(axis == 0 ? size / current : 1, axis == 0 ? 1 : size / current);
    return;
  }
  // No size now: either no content, or a zero scale to undo.
  BoundsAccumulator local;
  // Measures with the identity matrix, since a zero scale hides the real extent. Content 40 wide
  // set to 80 then gets scaleX 2.
  addBounds(Matrix{}, true, local);
  if (!local.any() || rotation() != 0) return;
  const double extent = axis == 0 ? local.rect().width : local.rect().height;
  if (extent <= 0) return;
  if (axis == 0)
    setScaleX(size / extent);
  else
    setScaleY(size / extent);
}

void DisplayObject::setWidth(double w) {
  resizeAxis(0, w);
}

void DisplayObject::setHeight(double h) {
  resizeAxis(1, h);
}

Point DisplayObject::localToGlobal(const Point& p) const {
  return concatenatedMatrix().apply(p);
}

Point DisplayObject::globalToLocal(const Point& p) const {
  return concatenatedMatrix().inverted().apply(p);
}

bool DisplayObject::hitShapeGlobal(const Point& global) const {
  // The mask is tested at the same global point and converts it itself; a miss there settles the
  // answer before the content is looked at.
  if (mask_ && !mask_->hitShapeGlobal(global)) return false;
  return hitContent(globalToLocal(global), true);
}

bool DisplayObject::hitTestPoint(double x, double y, bool shapeFlag) const {
  if (shapeFlag) return hitShapeGlobal(Point{x, y});
  BoundsAccumulator acc;
  // Without shapeFlag, the upright box around the whole element in global space decides, so a
  // point in an empty corner of it counts as a hit.
  addBounds(concatenatedMatrix(), true, acc);
  return acc.any() && acc.rect().contains(x, y);
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
  BoundsAccumulator a, b;
  // Both boxes are taken in global space, so elements under different parents can be compared. One
  // without bounds hits nothing.
  addBounds(concatenatedMatrix(), true, a);
  other.addBounds(other.concatenatedMatrix(), true, b);
  return a.any() && b.any() && a.rect().intersects(b.rect());
}

}  // namespace platform
