// What the core and the footer actions read of the circuit screen.
#include "ORVrun/ORVCore.h"
#include "ORVrun/scenes/ORVWay.h"
#include "ORVrun/scenes/WayDescription.h"
#include "insert/Constants.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/WebLink.h"
#include "platform/core/Runtime.h"

namespace orv {

using kaLIpe::readMember;
using platform::Value;

namespace {
// Kept by the Runtime, so the position outlasts the screen's visits; 0 is the top.
struct WayPosition {
  double actualScrollPosition = 0;
};
}  // namespace

double& ORVWay::actualScrollPosition() {
  return platform::Runtime::current().get<WayPosition>().actualScrollPosition;
}

// Reads the stored mode, not the isScoreSave() state, and compares the score as text: "1" passes,
// "2" does not.
bool ORVWay::isScoreAndLog() {
  const auto& web = Constants::WEB();
  if (!web || !web->GetShareVar("isScoreSave").toBool()) return false;
  auto way = std::dynamic_pointer_cast<ORVWay>(ORVCore::sceneWay());
  return way && kaLIpe::textOf(readMember(way->actualWay, "score")) == "1";
}

// With no circuit screen or no matching step, a new empty record is returned, so callers can read
// members without a null test.
Value ORVWay::getStepById(const Value& id) {
  auto way = std::dynamic_pointer_cast<ORVWay>(ORVCore::sceneWay());
  const Value step = WayDescription::stepById(way ? way->dataWay : Value(), kaLIpe::textOf(id));
  return step.isNothing() ? Value(platform::makeRecord()) : step;
}

// Same fallback as getStepById(), applied to the map mark.
Value ORVWay::getStepByIdInLocalisation(const Value& id) {
  auto way = std::dynamic_pointer_cast<ORVWay>(ORVCore::sceneWay());
  const Value mark = WayDescription::markOfStep(way ? way->dataWay : Value(), kaLIpe::textOf(id));
  return mark.isNothing() ? Value(platform::makeRecord()) : mark;
}

}  // namespace orv
