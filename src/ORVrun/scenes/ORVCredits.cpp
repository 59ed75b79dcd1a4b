#include "ORVrun/scenes/ORVCredits.h"

namespace orv {

const platform::ClassInfo& ORVCredits::staticClassInfo() {
  static platform::ClassInfo info("ORVCredits", &ScreenSkeleton::staticClassInfo(), "");
  return info;
}

}  // namespace orv
