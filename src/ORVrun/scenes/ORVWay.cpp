#include "ORVrun/scenes/ORVWay.h"

#include "ORVrun/ORVCore.h"
#include "platform/core/Runtime.h"

namespace orv {

const platform::ClassInfo& ORVWay::staticClassInfo() {
  static platform::ClassInfo info("ORVWay", &ScreenSkeleton::staticClassInfo(), "");
  return info;
}

namespace {
struct WayState {
  bool hasPlanOpen = false;
};
}  // namespace

bool& ORVWay::hasPlanOpen() {
  return platform::Runtime::current().get<WayState>().hasPlanOpen;
}

void ORVWay::cleanAllUser() {
  ORVCore::listUserScore() = platform::Value(std::make_shared<platform::Record>());
  ORVCore::listUserScoreByName() = platform::Value(std::make_shared<platform::List>());
  ORVCore::lastUserScore() = platform::Value("");
}

}  // namespace orv
