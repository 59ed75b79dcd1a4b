#pragma once
// The touch input setting: `inputMode` "none" (touches come only as pointer events of the
// primary point), "touchPoint" (touch events too) or "gesture" (gesture recognition,
// which this runtime does not do: pointer events only). The pointer events of the
// primary point are produced in every mode. Default "touchPoint", the mode a touch
// guide runs in.

#include <string>

#include "platform/value/Object.h"

namespace platform {

class Multitouch : public Object {
  PLATFORM_OBJECT(Multitouch)
 public:
  Multitouch() = default;

  const std::string& inputMode() const noexcept { return inputMode_; }
  // False (and no change) for a name other than the three modes.
  bool setInputMode(const std::string& mode);
  bool touchEvents() const noexcept { return inputMode_ == "touchPoint"; }
  int maxTouchPoints() const noexcept { return maxTouchPoints_; }
  void setMaxTouchPoints(int n) noexcept { maxTouchPoints_ = n > 0 ? n : 1; }

 private:
  std::string inputMode_ = "touchPoint";
  int maxTouchPoints_ = 10;
};

}  // namespace platform
