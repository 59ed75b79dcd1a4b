#include "ORVrun/scenes/ORVCredits.h"

namespace orv {

const platform::ClassInfo& ORVCredits::staticClassInfo() {
  static platform::ClassInfo info("ORVCredits", &SceneSkeleton::staticClassInfo(), "");
  return info;
}

}  // namespace orv
