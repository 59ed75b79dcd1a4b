// BitmapData.draw and rect: drawing display elements and bitmaps through the renderer.
#include "platform/display/DisplayObject.h"
#include "platform/display/GeomObjects.h"
#include "platform/graphics/BitmapData.h"
#include "platform/render/Renderer.h"
#include "platform/value/ScriptError.h"

namespace platform {

// Drawing is chosen by the source's runtime type, display objects being tested before bitmaps.
// False covers a disposed target, a disposed source bitmap and a source of another type alike, so
// a caller that needs to tell them apart must test first, as drawFromScript does.
bool BitmapData::draw(const Object& source, const Matrix& matrix, const ColorTransform* ct,
                      const std::optional<PixelRect>& clip, bool smoothing) {
  if (disposed_) return false;
  DrawOptions options;
  options.colorTransform = ct;
  options.clip = clip;
  options.smoothing = smoothing;
  if (const auto* d = dynamic_cast<const DisplayObject*>(&source)) {
    Renderer::draw(*d, *this, matrix, options);
    return true;
  }
  if (const auto* b = dynamic_cast<const BitmapData*>(&source)) {
    if (b->disposed()) return false;
    Renderer::draw(*b, *this, matrix, options);
    return true;
  }
  return false;
}

Value BitmapData::drawFromScript(const Args& a) {
  checkAlive();
  const Value& source = arg(a, 0);
  if (!source.isObject())
    throw ScriptError("Parameter source must be non-null.", ScriptError::Type::TypeError);
  // This has to come before draw(), which answers false for a disposed source too; that false
  // would be reported below as a wrong type. A source that is no bitmap gives a null pointer here
  // and goes on.
  if (auto* b = source.ptr<BitmapData>(); b && b->disposed())
    throw ScriptError("Invalid BitmapData.", ScriptError::Type::ArgumentError);
  const Matrix m = arg(a, 1).isNothing() ? Matrix{} : MatrixObject::from(arg(a, 1));
  ColorTransform ct;
  const bool hasCt = !arg(a, 2).isNothing();
  if (hasCt) ct = ColorTransformObject::from(arg(a, 2));
  std::optional<PixelRect> clip;
  // Each of the four numbers is truncated toward zero by itself: x 10.7 with width 5.9 becomes 10
  // and 5, and x -0.5 becomes 0.
  if (!arg(a, 4).isNothing()) {
    const Rect r = RectangleObject::from(arg(a, 4));
    clip = PixelRect{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                     static_cast<int>(r.height)};
  }
  // A null transform means that none was given, which keeps the default ct apart from one passed
  // by the script.
  if (!draw(*source.object(), m, hasCt ? &ct : nullptr, clip, arg(a, 5).toBool()))
    throw ScriptError("Parameter source must be a display object or bitmap data.",
                      ScriptError::Type::TypeError);
  return Value();
}

Value BitmapData::rectValue() const {
  checkAlive();
  return Value(
      RectangleObject::make(Rect{0, 0, static_cast<double>(width_), static_cast<double>(height_)}));
}

}  // namespace platform
