#include "ORVrun/scenes/ORVSetting.h"

namespace orv {

const platform::ClassInfo& ORVSetting::staticClassInfo() {
  static platform::ClassInfo info("ORVSetting", &ScreenSkeleton::staticClassInfo(), "");
  return info;
}

}  // namespace orv
