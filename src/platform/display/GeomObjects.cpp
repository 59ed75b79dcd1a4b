/*
 * Makes points, rectangles, matrices, color transforms and an element's transform reachable by
 * property and method name. For the first four, from() turns an incoming value into a plain struct
 * and make() wraps a result in a new object. Registered methods either change the receiver and
 * return an empty Value, or leave it alone and return a new object or a plain answer. The
 * transform keeps no geometry of its own: its accessors pass through to the element it points at.
 */
#include "platform/display/GeomObjects.h"

#include <cmath>

#include "platform/display/DisplayObject.h"
#include "platform/value/ScriptError.h"

namespace platform {

namespace {
// A key that reads as nothing takes the default, which lets the from() functions accept partial
// objects: with only x = 3 present, a point comes out as (3, 0).
double num(const Value& v, std::string_view key, double def) {
  Value x = v.get(key);
  return x.isNothing() ? def : x.toNumber();
}
std::string n(double d) {
  return numberToText(d);
}
}  // namespace

// ---- Point ----

Point PointObject::from(const Value& v) {
  if (auto* p = v.ptr<PointObject>()) return p->value;
  return Point{num(v, "x", 0), num(v, "y", 0)};
}

std::string PointObject::toText() const {
  return "(x=" + n(value.x) + ", y=" + n(value.y) + ")";
}

const ClassInfo& PointObject::staticClassInfo() {
  static ClassInfo info("Point", &Object::staticClassInfo(), "geom", false);
  // This initializer runs once, on the first call, after info has been constructed. The lambdas
  // use info without capturing it because it is static.
  static const bool built = [] {
    using P = PointObject;
    info.prop<P>(
        "x", [](P& p) { return p.value.x; },
        [](P& p, const Value& v) { p.value.x = v.toNumber(); });
    info.prop<P>(
        "y", [](P& p) { return p.value.y; },
        [](P& p, const Value& v) { p.value.y = v.toNumber(); });
    // Worked out at each read and registered without a setter; (3, 4) gives 5.
    info.prop<P>("length", [](P& p) { return std::hypot(p.value.x, p.value.y); });
    info.def<P>(
        {"clone"}, [](P& p, const Args&) { return Value(make(p.value)); }, 0, 0);
    info.def<P>(
        {"add"},
        [](P& p, const Args& a) {
          // The argument may be a point or an object with x and y. (1, 2) plus (3, 4) returns a
          // new (4, 6), and the receiver stays (1, 2).
          Point o = from(arg(a, 0));
          return Value(make({p.value.x + o.x, p.value.y + o.y}));
        },
        1, 1);
    info.def<P>(
        {"subtract"},
        [](P& p, const Args& a) {
          Point o = from(arg(a, 0));
          return Value(make({p.value.x - o.x, p.value.y - o.y}));
        },
        1, 1);
    // The argument is converted first, so a plain object with the same x and y can equal a point
    // object.
    info.def<P>(
        {"equals"}, [](P& p, const Args& a) { return from(arg(a, 0)) == p.value; }, 1, 1);
    info.def<P>(
        {"offset"},
        [](P& p, const Args& a) {
          p.value.x += arg(a, 0).toNumber();
          p.value.y += arg(a, 1).toNumber();
          return Value();
        },
        2, 2);
    info.def<P>(
        {"normalize"},
        [](P& p, const Args& a) {
          // Scales the point to the wanted length along its own direction: (3, 4) has length 5, so
          // normalize(10) makes it (6, 8).
          const double len = std::hypot(p.value.x, p.value.y), want = arg(a, 0).toNumber();
          // A zero-length point has no direction and would divide by zero, so it stays as it is.
          if (len > 0) p.value = {p.value.x * want / len, p.value.y * want / len};
          return Value();
        },
        1, 1);
    return true;
  }();
  (void)built;
  return info;
}

// ---- Rectangle ----

Rect RectangleObject::from(const Value& v) {
  if (auto* r = v.ptr<RectangleObject>()) return r->value;
  return Rect{num(v, "x", 0), num(v, "y", 0), num(v, "width", 0), num(v, "height", 0)};
}

std::string RectangleObject::toText() const {
  return "(x=" + n(value.x) + ", y=" + n(value.y) + ", w=" + n(value.width) +
         ", h=" + n(value.height) + ")";
}

const ClassInfo& RectangleObject::staticClassInfo() {
  static ClassInfo info("Rectangle", &Object::staticClassInfo(), "geom", false);
  static const bool built = [] {
    using R = RectangleObject;
    // Registers a getter and a setter for one member of Rect. m is captured by value because both
    // lambdas are kept after field() returns.
    auto field = [](std::string_view name, double Rect::*m) {
      info.prop<R>(
          name, [m](R& r) { return r.value.*m; },
          [m](R& r, const Value& v) { r.value.*m = v.toNumber(); });
    };
    // Setting x or y moves the whole rectangle, since the size is stored apart from it; left and
    // top below move one edge instead.
    field("x", &Rect::x);
    field("y", &Rect::y);
    field("width", &Rect::width);
    field("height", &Rect::height);
    info.prop<R>(
        "left", [](R& r) { return r.value.x; },
        [](R& r, const Value& v) {
          // The right edge depends on x, so it is read before x changes. With x = 10 and width =
          // 20, left = 15 keeps the right edge at 30 and leaves a width of 15.
          const double right = r.value.right();
          r.value.x = v.toNumber();
          r.value.width = right - r.value.x;
        });
    info.prop<R>(
        "top", [](R& r) { return r.value.y; },
        [](R& r, const Value& v) {
          // Same order as for left: y = 5 and height = 10 with top = 0 keeps the bottom at 15, so
          // the height becomes 15.
          const double bottom = r.value.bottom();
          r.value.y = v.toNumber();
          r.value.height = bottom - r.value.y;
        });
    info.prop<R>(
        "right", [](R& r) { return r.value.right(); },
        [](R& r, const Value& v) { r.value.width = v.toNumber() - r.value.x; });
    info.prop<R>(
        "bottom", [](R& r) { return r.value.bottom(); },
        [](R& r, const Value& v) { r.value.height = v.toNumber() - r.value.y; });
    info.def<R>(
        {"clone"}, [](R& r, const Args&) { return Value(make(r.value)); }, 0, 0);
    info.def<R>(
        {"isEmpty"}, [](R& r, const Args&) { return r.value.isEmpty(); }, 0, 0);
    info.def<R>(
        {"setEmpty"},
        [](R& r, const Args&) {
          // Resets the position as well as the size.
          r.value = Rect{};
          return Value();
        },
        0, 0);
    // Right and bottom edges excluded, as the runtime's rectangles test.
    info.def<R>(
        {"contains"},
        [](R& r, const Args& a) {
          const double x = arg(a, 0).toNumber(), y = arg(a, 1).toNumber();
          // With half-open edges, neighbours don't both claim a shared border: a rectangle from 0
          // to 10 on both axes holds (0, 0) but not (10, 5).
          return x >= r.value.x && x < r.value.right() && y >= r.value.y && y < r.value.bottom();
        },
        2, 2);
    info.def<R>(
        {"containsPoint"},
        [](R& r, const Args& a) {
          const Point p = PointObject::from(arg(a, 0));
          return p.x >= r.value.x && p.x < r.value.right() && p.y >= r.value.y &&
                 p.y < r.value.bottom();
        },
        1, 1);
    info.def<R>(
        {"intersects"},
        [](R& r, const Args& a) {
          const Rect o = from(arg(a, 0));
          // Empty rectangles are ruled out first, as one lying inside the other could pass the
          // four edge tests. Those are strict, so rectangles that only touch don't intersect:
          // spans 0 to 10 and 10 to 20 fail on 10 < 10.
          return !r.value.isEmpty() && !o.isEmpty() && o.x < r.value.right() &&
                 r.value.x < o.right() && o.y < r.value.bottom() && r.value.y < o.bottom();
        },
        1, 1);
    info.def<R>(
        {"union"},
        [](R& r, const Args& a) {
          const Rect o = from(arg(a, 0));
          // An empty side is skipped so that its position doesn't stretch the result. With both
          // empty, the result is a copy of the argument.
          if (r.value.isEmpty()) return Value(make(o));
          if (o.isEmpty()) return Value(make(r.value));
          BoundsAccumulator acc;
          acc.add(r.value);
          acc.add(o);
          return Value(make(acc.rect()));
        },
        1, 1);
    info.def<R>(
        {"offset"},
        [](R& r, const Args& a) {
          r.value.x += arg(a, 0).toNumber();
          r.value.y += arg(a, 1).toNumber();
          return Value();
        },
        2, 2);
    info.def<R>(
        {"inflate"},
        [](R& r, const Args& a) {
          const double dx = arg(a, 0).toNumber(), dy = arg(a, 1).toNumber();
          // Each side moves out by dx or dy, so the size grows by twice that and the centre holds:
          // (10, 10, 20, 20) inflated by 5 and 2 becomes (5, 8, 30, 24).
          r.value =
              Rect{r.value.x - dx, r.value.y - dy, r.value.width + 2 * dx, r.value.height + 2 * dy};
          return Value();
        },
        2, 2);
    return true;
  }();
  (void)built;
  return info;
}

// ---- Matrix ----

Matrix MatrixObject::from(const Value& v) {
  if (auto* m = v.ptr<MatrixObject>()) return m->value;
  // a and d fall back to 1, so an object with only tx = 5 is a pure shift; with 0 there, every
  // point would collapse into one.
  return Matrix{num(v, "a", 1), num(v, "b", 0),  num(v, "c", 0),
                num(v, "d", 1), num(v, "tx", 0), num(v, "ty", 0)};
}

std::string MatrixObject::toText() const {
  return "(a=" + n(value.a) + ", b=" + n(value.b) + ", c=" + n(value.c) + ", d=" + n(value.d) +
         ", tx=" + n(value.tx) + ", ty=" + n(value.ty) + ")";
}

const ClassInfo& MatrixObject::staticClassInfo() {
  static ClassInfo info("Matrix", &Object::staticClassInfo(), "geom", false);
  static const bool built = [] {
    using M = MatrixObject;
    auto field = [](std::string_view name, double Matrix::*m) {
      info.prop<M>(
          name, [m](M& o) { return o.value.*m; },
          [m](M& o, const Value& v) { o.value.*m = v.toNumber(); });
    };
    field("a", &Matrix::a);
    field("b", &Matrix::b);
    field("c", &Matrix::c);
    field("d", &Matrix::d);
    field("tx", &Matrix::tx);
    field("ty", &Matrix::ty);
    info.def<M>(
        {"clone"}, [](M& m, const Args&) { return Value(make(m.value)); }, 0, 0);
    info.def<M>(
        {"identity"},
        [](M& m, const Args&) {
          m.value = Matrix{};
          return Value();
        },
        0, 0);
    info.def<M>(
        {"invert"},
        [](M& m, const Args&) {
          // Overwrites the receiver, so a caller that still needs the forward matrix has to clone
          // it first.
          m.value = m.value.inverted();
          return Value();
        },
        0, 0);
    info.def<M>(
        {"concat"},
        [](M& m, const Args& a) {
          // The receiver is the left operand and the argument the right one. Matrix products
          // depend on order, and translate, scale and rotate below append in this same way.
          m.value = m.value.concat(from(arg(a, 0)));
          return Value();
        },
        1, 1);
    info.def<M>(
        {"translate"},
        [](M& m, const Args& a) {
          m.value = m.value.concat(Matrix::translation(arg(a, 0).toNumber(), arg(a, 1).toNumber()));
          return Value();
        },
        2, 2);
    info.def<M>(
        {"scale"},
        [](M& m, const Args& a) {
          m.value = m.value.concat(Matrix::scaling(arg(a, 0).toNumber(), arg(a, 1).toNumber()));
          return Value();
        },
        2, 2);
    info.def<M>(
        {"rotate"},
        [](M& m, const Args& a) {
          m.value = m.value.concat(Matrix::rotationRad(arg(a, 0).toNumber()));
          return Value();
        },
        1, 1);
    info.def<M>(
        {"createBox"},
        [](M& m, const Args& a) {
          // Replaces the whole matrix instead of adding to it; the last three arguments default to
          // 0.
          m.value =
              Matrix::box(arg(a, 0).toNumber(), arg(a, 1).toNumber(), argOr(a, 2, 0).toNumber(),
                          argOr(a, 3, 0).toNumber(), argOr(a, 4, 0).toNumber());
          return Value();
        },
        2, 5);
    info.def<M>(
        {"createGradientBox"},
        [](M& m, const Args& a) {
          // Same mapping as Graphics::gradientBox (kept here to avoid a dependency cycle).
          const double w = arg(a, 0).toNumber(), h = arg(a, 1).toNumber(),
                       r = argOr(a, 2, 0).toNumber();
          // Half the size is added to the given position to reach the box's centre: w = 200 at x =
          // 10 puts it at 110. For w = 163.84 the x scale is 0.1.
          m.value = Matrix::box(w / 1638.4, h / 1638.4, r, argOr(a, 3, 0).toNumber() + w / 2,
                                argOr(a, 4, 0).toNumber() + h / 2);
          return Value();
        },
        2, 5);
    info.def<M>(
        {"transformPoint"},
        [](M& m, const Args& a) {
          return Value(PointObject::make(m.value.apply(PointObject::from(arg(a, 0)))));
        },
        1, 1);
    info.def<M>(
        {"deltaTransformPoint"},
        [](M& m, const Args& a) {
          return Value(PointObject::make(m.value.applyDelta(PointObject::from(arg(a, 0)))));
        },
        1, 1);
    return true;
  }();
  (void)built;
  return info;
}

// ---- ColorTransform ----

ColorTransform ColorTransformObject::from(const Value& v) {
  if (auto* c = v.ptr<ColorTransformObject>()) return c->value;
  // Multipliers default to 1 and offsets to 0, so a key left out has no effect on the color.
  ColorTransform ct;
  ct.redMultiplier = num(v, "redMultiplier", 1);
  ct.greenMultiplier = num(v, "greenMultiplier", 1);
  ct.blueMultiplier = num(v, "blueMultiplier", 1);
  ct.alphaMultiplier = num(v, "alphaMultiplier", 1);
  ct.redOffset = num(v, "redOffset", 0);
  ct.greenOffset = num(v, "greenOffset", 0);
  ct.blueOffset = num(v, "blueOffset", 0);
  ct.alphaOffset = num(v, "alphaOffset", 0);
  return ct;
}

std::string ColorTransformObject::toText() const {
  const auto& c = value;
  return "(redMultiplier=" + n(c.redMultiplier) + ", greenMultiplier=" + n(c.greenMultiplier) +
         ", blueMultiplier=" + n(c.blueMultiplier) + ", alphaMultiplier=" + n(c.alphaMultiplier) +
         ", redOffset=" + n(c.redOffset) + ", greenOffset=" + n(c.greenOffset) +
         ", blueOffset=" + n(c.blueOffset) + ", alphaOffset=" + n(c.alphaOffset) + ")";
}

const ClassInfo& ColorTransformObject::staticClassInfo() {
  static ClassInfo info("ColorTransform", &Object::staticClassInfo(), "geom", false);
  static const bool built = [] {
    using C = ColorTransformObject;
    auto field = [](std::string_view name, double ColorTransform::*m) {
      info.prop<C>(
          name, [m](C& o) { return o.value.*m; },
          [m](C& o, const Value& v) { o.value.*m = v.toNumber(); });
    };
    field("redMultiplier", &ColorTransform::redMultiplier);
    field("greenMultiplier", &ColorTransform::greenMultiplier);
    field("blueMultiplier", &ColorTransform::blueMultiplier);
    field("alphaMultiplier", &ColorTransform::alphaMultiplier);
    field("redOffset", &ColorTransform::redOffset);
    field("greenOffset", &ColorTransform::greenOffset);
    field("blueOffset", &ColorTransform::blueOffset);
    field("alphaOffset", &ColorTransform::alphaOffset);
    info.prop<C>(
        "color", [](C& o) { return static_cast<double>(o.value.color()); },
        [](C& o, const Value& v) { o.value.setColor(v.toUint32()); });
    info.def<C>(
        {"concat"},
        [](C& o, const Args& a) {
          // The operands are the other way round from the matrix concat above: the argument is on
          // the left and the receiver on the right. Order matters once offsets are involved.
          o.value = from(arg(a, 0)).concat(o.value);
          return Value();
        },
        1, 1);
    return true;
  }();
  (void)built;
  return info;
}

// ---- Transform ----

const ClassInfo& TransformObject::staticClassInfo() {
  // The accessors dereference t.target directly, so a TransformObject has to be created with an
  // element; its shared_ptr then keeps that element alive.
  static ClassInfo info("Transform", &Object::staticClassInfo(), "geom", false);
  static const bool built = [] {
    using T = TransformObject;
    info.prop<T>(
        "matrix", [](T& t) { return Value(MatrixObject::make(t.target->matrix())); },
        [](T& t, const Value& v) {
          // Assigning nothing is ignored and the element keeps its matrix; colorTransform below
          // raises an error in the same case.
          if (!v.isNothing()) t.target->setMatrix(MatrixObject::from(v));
        });
    info.prop<T>(
        "colorTransform",
        [](T& t) { return Value(ColorTransformObject::make(t.target->colorTransform())); },
        [](T& t, const Value& v) {
          // Checked before the element is touched, so a rejected assignment leaves its color
          // transform as it was.
          if (v.isNothing())
            throw ScriptError("Parameter colorTransform must be non-null.",
                              ScriptError::Type::TypeError);
          t.target->setColorTransform(ColorTransformObject::from(v));
        });
    // This and the two properties after it have getters only and ask the element at each read, so
    // they follow its current state.
    info.prop<T>("concatenatedMatrix",
                 [](T& t) { return Value(MatrixObject::make(t.target->concatenatedMatrix())); });
    info.prop<T>("concatenatedColorTransform", [](T& t) {
      return Value(ColorTransformObject::make(t.target->concatenatedColorTransform()));
    });
    info.prop<T>("pixelBounds",
                 [](T& t) { return Value(RectangleObject::make(t.target->getBounds(nullptr))); });
    return true;
  }();
  (void)built;
  return info;
}

}  // namespace platform
