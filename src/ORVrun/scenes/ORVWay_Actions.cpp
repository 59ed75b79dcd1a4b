// What the core and the footer actions read of the circuit screen.
#include "ORVrun/ORVCore.h"
#include "ORVrun/scenes/ORVWay.h"
#include "insert/Constants.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/core/Runtime.h"

namespace orv {

using kaLIpe::readMember;
using platform::Value;

namespace {
struct WayPosition {
  double actualScrollPosition = 0;
};
}  // namespace

double& ORVWay::actualScrollPosition() {
  return platform::Runtime::current().get<WayPosition>().actualScrollPosition;
}

bool ORVWay::isScoreAndLog() {
  const auto& web = Constants::WEB();
  if (!web || !web->GetShareVar("isScoreSave").toBool()) return false;
  auto way = std::dynamic_pointer_cast<ORVWay>(ORVCore::sceneWay());
  return way && kaLIpe::textOf(readMember(way->actualWay, "score")) == "1";
}

Value ORVWay::getStepById(const Value& id) {
  auto way = std::dynamic_pointer_cast<ORVWay>(ORVCore::sceneWay());
  const Value description = way ? way->dataWay : Value();
  const std::string wanted = kaLIpe::textOf(id);
  for (const std::string& key : kaLIpe::keysOf(description)) {
    if (key == "data" || key == "localisation" || key == "texts") continue;
    const Value entry = readMember(description, key);
    if (entry.isObject() &&
        kaLIpe::textOf(readMember(readMember(entry, "Parametres"), "id")) == wanted)
      return entry;
  }
  return Value(platform::makeRecord());
}

}  // namespace orv
