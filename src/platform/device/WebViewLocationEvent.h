#pragma once
// A navigation of a web view: "locationChanging" before a navigation that the page starts
// (cancelable: preventDefault() keeps the page where it is), "locationChange" once the
// view shows a new address.

#include <string>

#include "platform/core/Event.h"

namespace platform {

namespace events {
inline constexpr const char* kLocationChanging = "locationChanging";
inline constexpr const char* kLocationChange = "locationChange";
}  // namespace events

class WebViewLocationEvent : public Event {
  PLATFORM_OBJECT(WebViewLocationEvent)
 public:
  WebViewLocationEvent(std::string type, std::string location, bool cancelable)
      : Event(std::move(type), false, cancelable), location(std::move(location)) {}
  std::string location;
};

}  // namespace platform
