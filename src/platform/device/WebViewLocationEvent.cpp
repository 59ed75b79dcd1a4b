/*
 * Builds, on first use, the class table that lets scripts read the event's address; scripts see
 * the class as LocationChangeEvent.
 */
#include "platform/device/WebViewLocationEvent.h"

namespace platform {

const ClassInfo& WebViewLocationEvent::staticClassInfo() {
  static ClassInfo info("LocationChangeEvent", &Event::staticClassInfo(), "events", false);
  static const bool built = [] {
    info.prop<WebViewLocationEvent>("location", [](WebViewLocationEvent& e) { return e.location; });
    return true;
  }();
  (void)built;
  return info;
}

}  // namespace platform
