#pragma once
// The geometry values as runtime objects (class names "Point", "Rectangle", "Matrix",
// "ColorTransform", "Transform"), for code that works by name. Each wraps a plain value
// type; reading a transform's matrix answers a copy, as assigning one sets a copy.

#include <memory>

#include "platform/display/ColorTransform.h"
#include "platform/display/Matrix.h"
#include "platform/value/Object.h"

namespace platform {

class DisplayObject;

class PointObject : public Object {
  PLATFORM_OBJECT(PointObject)
 public:
  explicit PointObject(Point p = {}) : value(p) {}
  static std::shared_ptr<PointObject> make(Point p) { return std::make_shared<PointObject>(p); }
  // The point a value holds: a point object or anything with x and y.
  static Point from(const Value& v);
  std::string toText() const override;
  Point value;
};

class RectangleObject : public Object {
  PLATFORM_OBJECT(RectangleObject)
 public:
  explicit RectangleObject(Rect r = {}) : value(r) {}
  static std::shared_ptr<RectangleObject> make(Rect r) {
    return std::make_shared<RectangleObject>(r);
  }
  // Anything with x, y, width and height.
  static Rect from(const Value& v);
  std::string toText() const override;
  Rect value;
};

class MatrixObject : public Object {
  PLATFORM_OBJECT(MatrixObject)
 public:
  explicit MatrixObject(Matrix m = {}) : value(m) {}
  static std::shared_ptr<MatrixObject> make(Matrix m) { return std::make_shared<MatrixObject>(m); }
  // A matrix object or anything with a, b, c, d, tx, ty (missing ones from the identity).
  static Matrix from(const Value& v);
  std::string toText() const override;
  Matrix value;
};

class ColorTransformObject : public Object {
  PLATFORM_OBJECT(ColorTransformObject)
 public:
  explicit ColorTransformObject(ColorTransform ct = {}) : value(ct) {}
  static std::shared_ptr<ColorTransformObject> make(ColorTransform ct) {
    return std::make_shared<ColorTransformObject>(ct);
  }
  static ColorTransform from(const Value& v);
  std::string toText() const override;
  ColorTransform value;
};

// The `transform` of a display element: reads and writes go to the element.
class TransformObject : public Object {
  PLATFORM_OBJECT(TransformObject)
 public:
  explicit TransformObject(std::shared_ptr<DisplayObject> target) : target(std::move(target)) {}
  std::shared_ptr<DisplayObject> target;
};

}  // namespace platform
