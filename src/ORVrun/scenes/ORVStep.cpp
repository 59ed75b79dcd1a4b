#include "ORVrun/scenes/ORVStep.h"

namespace orv {

const platform::ClassInfo& ORVStep::staticClassInfo() {
  static platform::ClassInfo info("ORVStep", &ScreenSkeleton::staticClassInfo(), "");
  return info;
}

}  // namespace orv
