#pragma once
// The setting scene: its constants and the scene template; its content comes with the
// screen itself.

#include "ORVrun/scenes/ScreenSkeleton.h"

namespace orv {

class ORVSetting : public ScreenSkeleton {
  PLATFORM_OBJECT(ORVSetting)
 public:
  std::string name() const override { return "setting"; }
  std::string classSection() const override { return "SectionSetting"; }
  // The language choice shown first when no language is stored.
  void applyLanguages() {}
  // The screen shows its full form (set by the footer's settings button).
  static bool& isUserOpen();

 protected:
  std::string traceLabel() const override { return "> SETTING"; }
};

}  // namespace orv
