// The settings screen's flag that the footer actions set, until the screen comes.
#include "ORVrun/scenes/ORVSetting.h"
#include "platform/core/Runtime.h"

namespace orv {

namespace {
struct SettingState {
  bool isUserOpen = false;
};
}  // namespace

bool& ORVSetting::isUserOpen() {
  return platform::Runtime::current().get<SettingState>().isUserOpen;
}

}  // namespace orv
