/*
 * Describes TextLineMetrics to the object system, with a getter for each of the six measures its
 * constructor takes.
 */
#include "platform/text/TextLineMetrics.h"

namespace platform {

const ClassInfo& TextLineMetrics::staticClassInfo() {
  static ClassInfo info("TextLineMetrics", &Object::staticClassInfo(), "text", false);
  // A function static's initializer runs once, so the properties are registered on the first call
  // and later calls just return the same info.
  static const bool built = [] {
    info.prop<TextLineMetrics>("x", [](TextLineMetrics& m) { return m.x; });
    info.prop<TextLineMetrics>("width", [](TextLineMetrics& m) { return m.width; });
    info.prop<TextLineMetrics>("height", [](TextLineMetrics& m) { return m.height; });
    info.prop<TextLineMetrics>("ascent", [](TextLineMetrics& m) { return m.ascent; });
    info.prop<TextLineMetrics>("descent", [](TextLineMetrics& m) { return m.descent; });
    info.prop<TextLineMetrics>("leading", [](TextLineMetrics& m) { return m.leading; });
    return true;
  }();
  (void)built;
  return info;
}

}  // namespace platform
