// The language change, which by default removes every downloaded circuit.
#include "ORVrun/ORVCore.h"
#include "ORVrun/scenes/ORVHome.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"

namespace orv {

using platform::Value;

void ORVCore::changeLanguage(const std::string& language, bool recalibrage) {
  actualLanguage() = language;
  if (recalibrage) {
    auto home =
        std::dynamic_pointer_cast<ORVHome>(listSceneByName->at("home").as<plug::SceneInterface>());
    auto* downloaded = listWayDownloaded().ptr<platform::List>();
    while (downloaded && !downloaded->items().empty()) {
      const Value id = downloaded->items()[0];
      if (home) home->removeWay(id);
      // Removed by the home screen, or dropped here when it does not list the circuit.
      if (!downloaded->items().empty() && downloaded->items()[0] == id)
        downloaded->items().erase(downloaded->items().begin());
    }
    if (home) home->applyList();
  }
  if (Web()) Web()->SetShareVar("actualLanguage", Value(language));
}

}  // namespace orv
