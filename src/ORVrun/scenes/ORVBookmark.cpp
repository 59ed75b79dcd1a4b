#include "ORVrun/scenes/ORVBookmark.h"

namespace orv {

const platform::ClassInfo& ORVBookmark::staticClassInfo() {
  static platform::ClassInfo info("ORVBookmark", &ScreenSkeleton::staticClassInfo(), "");
  return info;
}

}  // namespace orv
