// The class table of display elements: properties and methods by name.
#include "platform/core/Runtime.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/GeomObjects.h"
#include "platform/display/Loader.h"
#include "platform/display/Stage.h"
#include "platform/value/List.h"
#include "platform/value/ScriptError.h"

namespace platform {

namespace {
using D = DisplayObject;

// Wraps the raw pointer as a shared reference, so the value handed out keeps the element alive.
Value objectOrNull(DisplayObject* d) {
  if (!d) return Value::null();
  return Value(d->shared_from_this());
}

// Converts the pointer position from stage to local coordinates. An element off the stage falls
// back to the stage the runtime knows, and without any stage the answer is a default point.
Point pointerIn(const DisplayObject& d) {
  Runtime* rt = Runtime::currentOrNull();
  Stage* s = d.stage();
  if (!s && rt) s = rt->find<Stage>();
  if (!s) return {};
  return d.globalToLocal(Point{s->mouseStageX(), s->mouseStageY()});
}

const DisplayObject* targetArg(const Args& a) {
  const Value& v = arg(a, 0);
  // A missing target is allowed and passed on as null; a value of another kind raises a TypeError.
  // The pointer is borrowed from the argument and must not be kept beyond the call.
  if (v.isNothing()) return nullptr;
  auto* t = v.ptr<DisplayObject>();
  if (!t)
    throw ScriptError("Parameter targetCoordinateSpace must be a display object.",
                      ScriptError::Type::TypeError);
  return t;
}

// The member pointers are copied into the lambdas, as the registered accessors outlive this call.
// The casts are unchecked, so info must describe DisplayObject or a class derived from it.
void numberProp(ClassInfo& info, std::string_view name, double (D::*get)() const,
                void (D::*set)(double)) {
  info.property(
      name, [get](Object& o) { return Value((static_cast<D&>(o).*get)()); },
      [set](Object& o, const Value& v) { (static_cast<D&>(o).*set)(v.toNumber()); });
}
}  // namespace

const ClassInfo& DisplayObject::staticClassInfo() {
  static ClassInfo info("DisplayObject", &EventDispatcher::staticClassInfo(), "display", false);
  // Filled once, on the first call. Derived tables name this one as their base, so what is
  // registered here is reachable from them too.
  static const bool built = [] {
    info.prop<D>(
        "name", [](D& d) { return d.name(); }, [](D& d, const Value& v) { d.setName(v.toText()); });
    info.prop<D>("parent", [](D& d) { return objectOrNull(d.parent()); });
    info.prop<D>("root", [](D& d) { return objectOrNull(d.root()); });
    info.prop<D>("stage", [](D& d) { return objectOrNull(d.stage()); });
    numberProp(info, "x", &D::x, &D::setX);
    numberProp(info, "y", &D::y, &D::setY);
    numberProp(info, "scaleX", &D::scaleX, &D::setScaleX);
    numberProp(info, "scaleY", &D::scaleY, &D::setScaleY);
    numberProp(info, "rotation", &D::rotation, &D::setRotation);
    numberProp(info, "alpha", &D::alpha, &D::setAlpha);
    numberProp(info, "width", &D::width, &D::setWidth);
    numberProp(info, "height", &D::height, &D::setHeight);
    info.prop<D>(
        "visible", [](D& d) { return d.visible(); },
        [](D& d, const Value& v) { d.setVisible(v.toBool()); });
    // Assigning nothing takes the mask off; a value that is not a display object raises an error
    // and leaves the current mask in place.
    info.prop<D>(
        "mask", [](D& d) { return d.mask() ? Value(d.mask()) : Value::null(); },
        [](D& d, const Value& v) {
          if (v.isNothing()) return d.setMask(nullptr);
          auto m = v.as<DisplayObject>();
          if (!m)
            throw ScriptError("Parameter mask must be a display object.",
                              ScriptError::Type::TypeError);
          d.setMask(m);
        });
    info.prop<D>(
        "blendMode", [](D& d) { return d.blendMode(); },
        [](D& d, const Value& v) {
          // The setter itself judges the name and answers false for one it does not accept, which
          // becomes an ArgumentError here.
          if (!d.setBlendMode(v.toText()))
            throw ScriptError("Parameter blendMode must be one of the accepted values.",
                              ScriptError::Type::ArgumentError);
        });
    info.prop<D>(
        "cacheAsBitmap", [](D& d) { return d.cacheAsBitmap(); },
        [](D& d, const Value& v) { d.setCacheAsBitmap(v.toBool()); });
    // While no filters are set, each read makes a new empty list. Changing that list does not
    // affect the element until it is assigned back.
    info.prop<D>(
        "filters", [](D& d) { return d.filters().isNothing() ? Value(makeList()) : d.filters(); },
        [](D& d, const Value& v) { d.setFilters(v); });
    // Loaded content (and everything in it) reports its loader's information.
    info.prop<D>("loaderInfo", [](D& d) {
      // Climbs until an element is its parent loader's content, so the nearest loader wins. For a
      // shape inside content M of loader L, the first step finds M as parent, and the second finds
      // L holding M. A loader is not its own content, so its own search goes on to the loaders
      // above it.
      for (DisplayObject* p = &d; p; p = p->parent())
        if (auto* l = dynamic_cast<Loader*>(p->parent()); l && l->content().get() == p)
          return Value(l->contentLoaderInfo());
      return Value::null();
    });
    info.prop<D>("mouseX", [](D& d) { return pointerIn(d).x; });
    info.prop<D>("mouseY", [](D& d) { return pointerIn(d).y; });
    info.prop<D>(
        "transform",
        [](D& d) {
          // The object handed out shares ownership of the element and refers to it, so it holds no
          // separate copy of the matrix or colours.
          return Value(std::make_shared<TransformObject>(
              std::static_pointer_cast<DisplayObject>(d.shared_from_this())));
        },
        [](D& d, const Value& v) {
          // Assigning copies the matrix and colour transform that the other object's target has at
          // this moment; later changes to that target do not follow. Values of other kinds are
          // ignored without an error.
          if (auto* t = v.ptr<TransformObject>()) {
            d.setMatrix(t->target->matrix());
            d.setColorTransform(t->target->colorTransform());
          }
        });
    // The target is resolved first, so a wrong argument throws before anything is measured. The
    // result is wrapped as a new rectangle object.
    info.def<D>(
        {"getBounds"},
        [](D& d, const Args& a) { return Value(RectangleObject::make(d.getBounds(targetArg(a)))); },
        1, 1);
    info.def<D>(
        {"getRect"},
        [](D& d, const Args& a) { return Value(RectangleObject::make(d.getRect(targetArg(a)))); },
        1, 1);
    // This and the next entry turn the argument into a plain point, convert it and wrap the result
    // as a new object, so the caller's point is not changed.
    info.def<D>(
        {"localToGlobal"},
        [](D& d, const Args& a) {
          return Value(PointObject::make(d.localToGlobal(PointObject::from(arg(a, 0)))));
        },
        1, 1);
    info.def<D>(
        {"globalToLocal"},
        [](D& d, const Args& a) {
          return Value(PointObject::make(d.globalToLocal(PointObject::from(arg(a, 0)))));
        },
        1, 1);
    info.def<D>(
        {"hitTestPoint"},
        [](D& d, const Args& a) {
          return d.hitTestPoint(arg(a, 0).toNumber(), arg(a, 1).toNumber(), arg(a, 2).toBool());
        },
        2, 3);
    info.def<D>(
        {"hitTestObject"},
        [](D& d, const Args& a) {
          auto* o = arg(a, 0).ptr<DisplayObject>();
          // Tested before the dereference below, as hitTestObject takes a reference and has no
          // answer for a missing element.
          if (!o)
            throw ScriptError("Parameter obj must be a display object.",
                              ScriptError::Type::TypeError);
          return d.hitTestObject(*o);
        },
        1, 1);
    return true;
  }();
  (void)built;
  return info;
}

}  // namespace platform
