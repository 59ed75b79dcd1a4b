#include "ORVrun/scenes/ORVHome.h"

#include <algorithm>

#include "ORVrun/ORVCore.h"
#include "kaLIpe/Link/WebLink.h"

namespace orv {

const platform::ClassInfo& ORVHome::staticClassInfo() {
  static platform::ClassInfo info("ORVHome", &ScreenSkeleton::staticClassInfo(), "");
  return info;
}

bool ORVHome::offers(std::string_view operation) const {
  return operation == "defineUnloadFirst" || operation == "closeWebview";
}

// The home screen's list is not there yet: the id leaves the stored list.
void ORVHome::removeWay(const platform::Value& id) {
  auto* downloaded = ORVCore::listWayDownloaded().ptr<platform::List>();
  if (!downloaded) return;
  auto& items = downloaded->items();
  items.erase(std::remove(items.begin(), items.end(), id), items.end());
  if (ORVCore::Web())
    ORVCore::Web()->SetShareVar("listWayDownloaded", ORVCore::listWayDownloaded());
}

}  // namespace orv
