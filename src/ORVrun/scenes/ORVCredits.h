#pragma once
// The credits scene: its constants and the scene template; its content comes with the
// screen itself.

#include "ORVrun/scenes/ScreenSkeleton.h"

namespace orv {

class ORVCredits : public ScreenSkeleton {
  PLATFORM_OBJECT(ORVCredits)
 public:
  std::string name() const override { return "credits"; }
  std::string classSection() const override { return "SectionCredits"; }

 protected:
  std::string traceLabel() const override { return "> CREDITS"; }
};

}  // namespace orv
