#include "ORVrun/scenes/ORVSearch.h"

namespace orv {

const platform::ClassInfo& ORVSearch::staticClassInfo() {
  static platform::ClassInfo info("ORVSearch", &ScreenSkeleton::staticClassInfo(), "");
  return info;
}

}  // namespace orv
