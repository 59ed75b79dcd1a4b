/*
 * Builds the label's class table on the first staticClassInfo() call and reuses it afterwards,
 * with name and frame registered as getters only.
 */
#include "platform/display/FrameLabel.h"

namespace platform {

const ClassInfo& FrameLabel::staticClassInfo() {
  static ClassInfo info("FrameLabel", &Object::staticClassInfo(), "display", false);
  static const bool built = [] {
    info.prop<FrameLabel>("name", [](FrameLabel& l) { return l.name(); });
    info.prop<FrameLabel>("frame", [](FrameLabel& l) { return l.frame(); });
    return true;
  }();
  (void)built;
  return info;
}

}  // namespace platform
