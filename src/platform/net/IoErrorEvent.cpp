/*
 * Describes the I/O error event to the class system, with its status and failure kind as
 * properties that have a getter only.
 */
#include "platform/net/IoErrorEvent.h"

namespace platform {

const ClassInfo& IoErrorEvent::staticClassInfo() {
  static ClassInfo info("IOErrorEvent", &ErrorEvent::staticClassInfo(), "events", false);
  // The initializer of this static runs once, so later calls return info without adding the
  // properties again.
  static const bool built = [] {
    info.prop<IoErrorEvent>("status", [](IoErrorEvent& e) { return e.status; });
    info.prop<IoErrorEvent>("reason",
                            [](IoErrorEvent& e) { return std::string(httpErrorKindName(e.kind)); });
    return true;
  }();
  (void)built;
  return info;
}

}  // namespace platform
