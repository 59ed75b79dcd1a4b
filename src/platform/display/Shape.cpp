/*
 * Answers bounds and hit queries from the shape's own drawing, which the constructor makes, so it
 * is there for each of them.
 */
#include "platform/display/Shape.h"

namespace platform {

const ClassInfo& Shape::staticClassInfo() {
  static ClassInfo info("Shape", &DisplayObject::staticClassInfo(), "display", false);
  static const bool built = [] {
    info.prop<Shape>("graphics", [](Shape& s) { return Value(s.graphics_); });
    return true;
  }();
  (void)built;
  return info;
}

bool Shape::contentBounds(Rect& out, bool withStrokes) const {
  return graphics_->bounds(out, withStrokes);
}

bool Shape::hitContent(const Point& local, bool shapeFlag) const {
  // With shapeFlag the drawing itself is tested; otherwise the base class decides.
  if (shapeFlag) return graphics_->hitTest(local.x, local.y);
  return DisplayObject::hitContent(local, false);
}

}  // namespace platform
