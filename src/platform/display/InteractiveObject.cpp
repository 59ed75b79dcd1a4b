/*
 * Publishes the input settings of display elements to scripts as a class table, built on the first
 * request and shared afterwards. Each property forwards to the element's own getter and setter,
 * and values from scripts are converted to the field's type on the way in.
 */
#include "platform/display/InteractiveObject.h"

namespace platform {

const ClassInfo& InteractiveObject::staticClassInfo() {
  static ClassInfo info("InteractiveObject", &DisplayObject::staticClassInfo(), "display", false);
  static const bool built = [] {
    using I = InteractiveObject;
    info.prop<I>(
        "mouseEnabled", [](I& o) { return o.mouseEnabled(); },
        [](I& o, const Value& v) { o.setMouseEnabled(v.toBool()); });
    info.prop<I>(
        "doubleClickEnabled", [](I& o) { return o.doubleClickEnabled(); },
        [](I& o, const Value& v) { o.setDoubleClickEnabled(v.toBool()); });
    info.prop<I>(
        "tabEnabled", [](I& o) { return o.tabEnabled(); },
        [](I& o, const Value& v) { o.setTabEnabled(v.toBool()); });
    info.prop<I>(
        "tabIndex", [](I& o) { return o.tabIndex(); },
        [](I& o, const Value& v) { o.setTabIndex(v.toInt32()); });
    info.prop<I>(
        "needsSoftKeyboard", [](I& o) { return o.needsSoftKeyboard(); },
        [](I& o, const Value& v) { o.setNeedsSoftKeyboard(v.toBool()); });
    // A stored undefined reads back as null, while the setter keeps the value exactly as given.
    info.prop<I>(
        "focusRect",
        [](I& o) { return o.focusRect().isUndefined() ? Value::null() : o.focusRect(); },
        [](I& o, const Value& v) { o.setFocusRect(v); });
    // Only reports the needsSoftKeyboard flag; the call changes nothing.
    info.def<I>(
        {"requestSoftKeyboard"}, [](I& o, const Args&) { return o.needsSoftKeyboard(); }, 0, 0);
    return true;
  }();
  (void)built;
  return info;
}

}  // namespace platform
