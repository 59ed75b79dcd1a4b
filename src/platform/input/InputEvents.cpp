// Class tables and helpers of the input events.
#include "platform/display/DisplayObject.h"
#include "platform/display/InteractiveObject.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/MouseEvent.h"
#include "platform/input/TouchEvent.h"

namespace platform {

// Worked out at each read from the element now handling the event, so one event gives different
// local coordinates to listeners along its path. Without a current target the original target is
// used, and stage coordinates stand when neither is a display object.
Point PointerEvent::local() const {
  const Point stage{stageX, stageY};
  const auto* within = dynamic_cast<const DisplayObject*>(currentTarget().get());
  if (!within) within = dynamic_cast<const DisplayObject*>(target().get());
  return within ? within->globalToLocal(stage) : stage;
}

// The initializer of the second static fills the table, so the properties are added once, on the
// first call. Asking for the parent's table by a function call makes sure it is built before this
// one, whatever the order of use.
const ClassInfo& PointerEvent::staticClassInfo() {
  static ClassInfo info("PointerEvent", &Event::staticClassInfo(), "events", false);
  static const bool built = [] {
    using E = PointerEvent;
    info.prop<E>("stageX", [](E& e) { return e.stageX; });
    info.prop<E>("stageY", [](E& e) { return e.stageY; });
    info.prop<E>("localX", [](E& e) { return e.local().x; });
    info.prop<E>("localY", [](E& e) { return e.local().y; });
    info.prop<E>("shiftKey", [](E& e) { return e.keys.shift; });
    info.prop<E>("ctrlKey", [](E& e) { return e.keys.ctrl; });
    info.prop<E>("altKey", [](E& e) { return e.keys.alt; });
    // No related object is given to scripts as null, not as a Value around an empty pointer.
    info.prop<E>("relatedObject",
                 [](E& e) { return e.related() ? Value(e.related()) : Value::null(); });
    // Can be called by scripts but has no effect, since events are dispatched at once.
    info.def<E>(
        {"updateAfterEvent"}, [](E&, const Args&) { return Value(); }, 0, 0);
    return true;
  }();
  (void)built;
  return info;
}

// With PointerEvent's table as parent, only what a mouse adds is listed here.
const ClassInfo& MouseEvent::staticClassInfo() {
  static ClassInfo info("MouseEvent", &PointerEvent::staticClassInfo(), "events", false);
  static const bool built = [] {
    using E = MouseEvent;
    info.prop<E>("buttonDown", [](E& e) { return e.buttonDown; });
    info.prop<E>("delta", [](E& e) { return e.delta; });
    info.prop<E>("clickCount", [](E& e) { return e.clickCount; });
    return true;
  }();
  (void)built;
  return info;
}

const ClassInfo& TouchEvent::staticClassInfo() {
  static ClassInfo info("TouchEvent", &PointerEvent::staticClassInfo(), "events", false);
  static const bool built = [] {
    using E = TouchEvent;
    info.prop<E>("touchPointID", [](E& e) { return e.touchPointID; });
    info.prop<E>("isPrimaryTouchPoint", [](E& e) { return e.isPrimaryTouchPoint; });
    info.prop<E>("pressure", [](E& e) { return e.pressure; });
    info.prop<E>("sizeX", [](E& e) { return e.sizeX; });
    info.prop<E>("sizeY", [](E& e) { return e.sizeY; });
    return true;
  }();
  (void)built;
  return info;
}

// Lower case folds onto upper case: 'a' is 97 - 97 + 65 = 65, the code of 'A'. Punctuation and
// letters outside ASCII give 0, so a typed character of that kind is known only by its charCode.
unsigned KeyboardEvent::keyCodeFor(char32_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned>(c - 'a' + 'A');
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') return static_cast<unsigned>(c);
  // Either line ending is Enter, so typing "\r\n" presses it twice.
  if (c == '\n' || c == '\r') return keys::kEnter;
  if (c == '\b') return keys::kBackspace;
  if (c == '\t') return keys::kTab;
  return 0;
}

// The modifier keys are listed again because the parent here is Event, not PointerEvent.
const ClassInfo& KeyboardEvent::staticClassInfo() {
  static ClassInfo info("KeyboardEvent", &Event::staticClassInfo(), "events", false);
  static const bool built = [] {
    using E = KeyboardEvent;
    info.prop<E>("keyCode", [](E& e) { return e.keyCode; });
    info.prop<E>("charCode", [](E& e) { return e.charCode; });
    info.prop<E>("keyLocation", [](E& e) { return e.keyLocation; });
    info.prop<E>("shiftKey", [](E& e) { return e.keys.shift; });
    info.prop<E>("ctrlKey", [](E& e) { return e.keys.ctrl; });
    info.prop<E>("altKey", [](E& e) { return e.keys.alt; });
    return true;
  }();
  (void)built;
  return info;
}

}  // namespace platform
