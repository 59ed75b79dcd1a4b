// The script surface of BitmapData. Every access to a disposed bitmap is an error.
#include <cmath>

#include "platform/graphics/BitmapData.h"
#include "platform/value/ScriptError.h"

namespace platform {

namespace {

// The cast is unchecked, so the receiver must be a BitmapData. The test is needed here because the
// C++ accessors do not throw: width would simply answer 0.
BitmapData& alive(Object& o) {
  auto& b = static_cast<BitmapData&>(o);
  if (b.disposed()) throw ScriptError("Invalid BitmapData.", ScriptError::Type::ArgumentError);
  return b;
}

int coord(const Value& v) {
  // Floor rather than truncation, so -0.5 becomes -1 and falls outside the bitmap instead of
  // landing on column 0.
  return static_cast<int>(std::floor(v.toNumber()));
}

// A rectangle given as any object with x, y, width and height.
PixelRect rectOf(const Value& v) {
  if (!v.isObject())
    throw ScriptError("Parameter rect must be non-null.", ScriptError::Type::TypeError);
  // Rectangle fields round to the nearest integer, unlike coord: 2.6 is 3 here but 2 as a pixel
  // position.
  auto n = [&](const char* k) { return static_cast<int>(std::round(v.get(k).toNumber())); };
  return {n("x"), n("y"), n("width"), n("height")};
}

}  // namespace

const ClassInfo& BitmapData::staticClassInfo() {
  static ClassInfo info("BitmapData", &Object::staticClassInfo(), "display", false);
  // The initialiser of a static local runs once, so the members are registered on the first call
  // and later calls just return info.
  static const bool built = [] {
    info.property("width", [](Object& o) { return Value(alive(o).width()); });
    info.property("height", [](Object& o) { return Value(alive(o).height()); });
    info.property("transparent", [](Object& o) { return Value(alive(o).transparent()); });
    info.method(
        {"getPixel"},
        [](Object& o, const Args& a) {
          return Value(alive(o).getPixel(coord(arg(a, 0)), coord(arg(a, 1))));
        },
        2, 2);
    info.method(
        {"getPixel32"},
        [](Object& o, const Args& a) {
          return Value(alive(o).getPixel32(coord(arg(a, 0)), coord(arg(a, 1))));
        },
        2, 2);
    info.method(
        {"setPixel"},
        [](Object& o, const Args& a) {
          // The colour is read as unsigned so that values with the top bit set, such as
          // 0xFF000000, fit; setPixel then masks off the alpha byte.
          alive(o).setPixel(coord(arg(a, 0)), coord(arg(a, 1)), arg(a, 2).toUint32());
          return Value();
        },
        3, 3);
    info.method(
        {"setPixel32"},
        [](Object& o, const Args& a) {
          alive(o).setPixel32(coord(arg(a, 0)), coord(arg(a, 1)), arg(a, 2).toUint32());
          return Value();
        },
        3, 3);
    info.method(
        {"fillRect"},
        [](Object& o, const Args& a) {
          // Taken before the arguments are converted, so a disposed bitmap is reported ahead of a
          // bad rectangle.
          auto& b = alive(o);
          b.fillRect(rectOf(arg(a, 0)), arg(a, 1).toUint32());
          return Value();
        },
        2, 2);
    info.method(
        {"copyPixels"},
        [](Object& o, const Args& a) {
          auto& b = alive(o);
          auto* src = arg(a, 0).ptr<BitmapData>();
          if (!src)
            throw ScriptError("Parameter sourceBitmapData must be non-null.",
                              ScriptError::Type::TypeError);
          // The source needs its own test, since a disposed one has an empty rectangle and
          // copyPixels would return without an error.
          if (src->disposed())
            throw ScriptError("Invalid BitmapData.", ScriptError::Type::ArgumentError);
          const Value& point = arg(a, 2);
          if (!point.isObject())
            throw ScriptError("Parameter destPoint must be non-null.",
                              ScriptError::Type::TypeError);
          // The rectangle is validated only here, after the point, so when both are missing the
          // error names destPoint.
          b.copyPixels(*src, rectOf(arg(a, 1)), coord(point.get("x")), coord(point.get("y")),
                       arg(a, 5).toBool());
          return Value();
        },
        3, 6);
    info.method(
        {"clone"}, [](Object& o, const Args&) { return Value(alive(o).clone()); }, 0, 0);
    info.method(
        {"dispose"},
        [](Object& o, const Args&) {
          // Bypasses alive, so disposing twice is allowed; the second call finds nothing to free
          // and only raises the version.
          static_cast<BitmapData&>(o).dispose();
          return Value();
        },
        0, 0);
    // Locking only batches redraws, which the renderer does once per frame anyway.
    info.method(
        {"lock"},
        [](Object& o, const Args&) {
          // Called just for its exception: locking changes nothing, yet a disposed bitmap must
          // still be refused.
          alive(o);
          return Value();
        },
        0, 0);
    info.method(
        {"unlock"},
        [](Object& o, const Args&) {
          // The same check as in lock; the one optional argument is accepted and ignored.
          alive(o);
          return Value();
        },
        0, 1);
    return true;
  }();
  (void)built;
  return info;
}

}  // namespace platform
