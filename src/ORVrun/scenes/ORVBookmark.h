#pragma once
// The bookmark scene: its constants and the scene template; its content comes with the
// screen itself.

#include "ORVrun/scenes/SceneSkeleton.h"

namespace orv {

class ORVBookmark : public SceneSkeleton {
  PLATFORM_OBJECT(ORVBookmark)
 public:
  std::string name() const override { return "bookmark"; }
  std::string classSection() const override { return "SectionBookmark"; }

 protected:
  std::string traceLabel() const override { return "> BOOKMARK"; }
};

}  // namespace orv
