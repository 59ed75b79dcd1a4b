#pragma once
// A tap on a bar's button: the press and the release both on that button, the core having
// seen the press and the pointer having stayed within the tap distance (the core's
// mouse.click). A release that ends a drag, a release on another button than the one
// pressed and any input while the core is locked or paused do nothing.

#include <functional>
#include <string>

#include "platform/value/Value.h"

namespace orv {

class BarTap {
 public:
  using Value = platform::Value;
  using Call = std::function<void(const Value& clip)>;

  // Listens to the clip's presses and releases (toolkit registrations named after `name`,
  // removed with the clip); `call` runs on each tap with the clip.
  static void listen(const Value& clip, const std::string& name, Call call);
  // Listens to the clip's releases only: `call` runs on any release over it, a drag that
  // ends there included, while the core takes input.
  static void listenRelease(const Value& clip, const std::string& name, Call call);
  // The clip pressed last and not released yet, or null.
  static Value pressed();
  // Whether a release on the clip now ends a tap that began on it.
  static bool isTap(const Value& clip);
};

}  // namespace orv
