/*
 * Adds a drawing and dragging to a container. The drawing is made only when someone asks for it,
 * so queries treat a missing one as no content. Dragging is handed to the stage, which holds the
 * state of the single drag and moves the sprite.
 */
#include "platform/display/Sprite.h"

#include "platform/core/Runtime.h"
#include "platform/display/GeomObjects.h"
#include "platform/display/Stage.h"
#include "platform/value/ScriptError.h"

namespace platform {

Sprite::~Sprite() = default;

Graphics& Sprite::graphics() {
  if (!graphics_) graphics_ = std::make_shared<Graphics>();
  return *graphics_;
}

bool Sprite::contentBounds(Rect& out, bool withStrokes) const {
  return graphics_ && graphics_->bounds(out, withStrokes);
}

bool Sprite::hitContent(const Point& local, bool shapeFlag) const {
  // Without a drawing the sprite has no content of its own to hit.
  if (!graphics_) return false;
  if (shapeFlag) return graphics_->hitTest(local.x, local.y);
  return DisplayObject::hitContent(local, false);
}

void Sprite::startDrag(bool lockCenter, std::optional<Rect> bounds) {
  Stage* s = stage();
  // A sprite off the display list falls back on the stage of the current runtime; with neither,
  // the call does nothing.
  if (!s)
    if (Runtime* rt = Runtime::currentOrNull()) s = rt->find<Stage>();
  if (!s) return;
  // shared_from_this needs the sprite to be owned by a shared_ptr.
  s->beginDrag(std::static_pointer_cast<Sprite>(shared_from_this()), lockCenter, bounds);
}

void Sprite::stopDrag() {
  Stage* s = stage();
  if (!s)
    if (Runtime* rt = Runtime::currentOrNull()) s = rt->find<Stage>();
  // The stage ignores this while a different sprite is being dragged.
  if (s) s->endDrag(this);
}

const ClassInfo& Sprite::staticClassInfo() {
  static ClassInfo info("Sprite", &DisplayObjectContainer::staticClassInfo(), "display", true);
  static const bool built = [] {
    info.prop<Sprite>("graphics", [](Sprite& s) {
      // Called for its effect: it makes the drawing, so the value below never wraps a null
      // pointer.
      s.graphics();
      return Value(s.graphics_);
    });
    info.prop<Sprite>(
        "buttonMode", [](Sprite& s) { return s.buttonMode(); },
        [](Sprite& s, const Value& v) { s.setButtonMode(v.toBool()); });
    info.prop<Sprite>(
        "useHandCursor", [](Sprite& s) { return s.useHandCursor(); },
        [](Sprite& s, const Value& v) { s.setUseHandCursor(v.toBool()); });
    info.prop<Sprite>(
        "hitArea", [](Sprite& s) { return s.hitArea() ? Value(s.hitArea()) : Value::null(); },
        [](Sprite& s, const Value& v) {
          // Nothing clears the hit area; a value of another kind throws and leaves the old area in
          // place.
          if (v.isNothing()) return s.setHitArea(nullptr);
          auto area = v.as<Sprite>();
          if (!area)
            throw ScriptError("Parameter hitArea must be a sprite.", ScriptError::Type::TypeError);
          s.setHitArea(area);
        });
    info.prop<Sprite>("dropTarget", [](Sprite& s) {
      return s.dropTarget() ? Value(s.dropTarget()) : Value::null();
    });
    info.def<Sprite>(
        {"startDrag"},
        [](Sprite& s, const Args& a) {
          std::optional<Rect> bounds;
          // A missing or empty second argument leaves the drag unbounded.
          if (a.size() > 1 && !a[1].isNothing()) bounds = RectangleObject::from(a[1]);
          s.startDrag(arg(a, 0).toBool(), bounds);
          return Value();
        },
        0, 2);
    info.def<Sprite>(
        {"stopDrag"},
        [](Sprite& s, const Args&) {
          s.stopDrag();
          return Value();
        },
        0, 0);
    return true;
  }();
  (void)built;
  return info;
}

}  // namespace platform
