#pragma once
// The way scene: its constants and the scene template; its content comes with the
// screen itself.

#include "ORVrun/scenes/SceneSkeleton.h"

namespace orv {

class ORVWay : public SceneSkeleton {
  PLATFORM_OBJECT(ORVWay)
 public:
  std::string name() const override { return "way"; }
  std::string classSection() const override { return "SectionWay"; }
  // The circuit shown (a way entry of the configuration), or null.
  platform::Value actualWay = platform::Value::null();
  // Cleared by the core at the end of every scene slide.
  static bool& hasPlanOpen();
  // The reset list's callback of the stored profiles: forgets every profile.
  static void cleanAllUser();

 protected:
  std::string traceLabel() const override { return "> WAY"; }
};

}  // namespace orv
