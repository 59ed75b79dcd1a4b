/*
 * Checks and stores the touch mode and offers it to scripts; touch handling compares the stored
 * name at each call, so a change applies from the next touch event on.
 */
#include "platform/input/Multitouch.h"

#include "platform/value/ScriptError.h"

namespace platform {

bool Multitouch::setInputMode(const std::string& mode) {
  // The match is exact, so "TouchPoint" is refused and the old mode stays.
  if (mode != "none" && mode != "touchPoint" && mode != "gesture") return false;
  inputMode_ = mode;
  return true;
}

const ClassInfo& Multitouch::staticClassInfo() {
  static ClassInfo info("Multitouch", &Object::staticClassInfo(), "ui", false);
  static const bool built = [] {
    using M = Multitouch;
    info.prop<M>(
        "inputMode", [](M& m) { return m.inputMode(); },
        [](M& m, const Value& v) {
          // Scripts get an exception where C++ callers get false.
          if (!m.setInputMode(v.toText()))
            throw ScriptError("Parameter inputMode must be one of the accepted values.",
                              ScriptError::Type::ArgumentError);
        });
    info.prop<M>("maxTouchPoints", [](M& m) { return m.maxTouchPoints(); });
    // These answers are fixed and do not follow inputMode.
    info.prop<M>("supportsTouchEvents", [](M&) { return true; });
    info.prop<M>("supportsGestureEvents", [](M&) { return false; });
    info.prop<M>("supportedGestures", [](M&) { return Value::null(); });
    return true;
  }();
  (void)built;
  return info;
}

}  // namespace platform
