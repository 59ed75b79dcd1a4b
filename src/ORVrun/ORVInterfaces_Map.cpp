// The map actions of the footer: the circuit's world map or plan, recentring, the user's
// mark and the toggle between the step marks and the personal positions.
#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/scenes/ORVWay.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "platform/storage/Printable.h"

namespace orv {

using kaLIpe::readMember;
using platform::Value;

namespace {

// Runs the footer's map actions on the plan record of the circuit whose places are shown. openMap
// chooses between the plan and the web map by the record's type, and the other actions reach the
// open map through the web view or the circuit screen. openMap and mapPositionsAll share the
// isMapPositionShow flag: opening a world map clears it, and each toggle flips it and then swaps
// one set of marks for the other.
std::shared_ptr<ORVWay> circuit() {
  return std::dynamic_pointer_cast<ORVWay>(ORVCore::sceneWay());
}
// The plan record of the circuit whose places are shown, or nothing.
Value localisation() {
  return readMember(ORVWay::places().description, "localisation");
}
std::string attribute(const Value& entry, const char* name) {
  return kaLIpe::textOf(readMember(readMember(entry, "Parametres"), name));
}
// The entries of the plan record named `name`, or numbered from it ("step", "step1" ...).
std::vector<Value> entries(const Value& plan, const std::string& name) {
  std::vector<Value> out;
  for (const std::string& key : kaLIpe::keysOf(plan)) {
    // With the name "step", the keys "step" and "step12" are kept, while "stepImage" leaves
    // "Image" after the prefix and is skipped.
    if (key.rfind(name, 0) != 0) continue;
    const std::string rest = key.substr(name.size());
    if (!rest.empty() && rest.find_first_not_of("0123456789") != std::string::npos) continue;
    out.push_back(readMember(plan, key));
  }
  return out;
}
std::string imageServer() {
  // Image names are appended to this text as it stands, with no separator added.
  return kaLIpe::textOf(readMember(readMember(ORVCore::dataDefault(), "values"), "imageServer"));
}
// Reads the entry's position; traced and false when it holds none.
bool position(const Value& entry, double& lat, double& lng) {
  const std::string text = attribute(entry, "position");
  // `lat` and `lng` are meant to be used only when this returns true; callers skip the entry
  // otherwise.
  if (ORVCore::readPosition(text, lat, lng)) return true;
  ORVCore::traceFailure("mapPositionsAll",
                        "\"" + platform::printable(text) + "\" is no latitude-longitude");
  return false;
}

}  // namespace

void ORVInterfaces::openMap(const Value&) {
  const Value plan = localisation();
  if (plan.isNothing()) return;
  const std::string type = attribute(plan, "type");
  auto way = circuit();
  // The plan is opened before the connection is tested, so it does not depend on being online.
  if (type == "plan") {
    if (way) way->openPlan();
    return;
  }
  // A missing type counts as "map"; any other type opens nothing.
  if (!type.empty() && type != "map") return;
  if (!Tools::hasInternet()) {
    alertFrom(textList("errorConnection"));
    return;
  }
  const auto core = ORVCore::instance();
  const std::string scene = core ? core->actualSceneName() : "";
  // Opens only from the circuit or step screen, and only while no web map is up. Clearing the flag
  // makes the next press of the toggle show the personal positions.
  if ((scene == "way" || scene == "step") && !ORVCore::webview().googleMap && way) {
    way->openWorldMap();
    isMapPositionShow() = false;
  }
}

void ORVInterfaces::centerMap(const Value&) {
  if (auto way = circuit(); way && ORVCore::webview().googleMap) way->centerWorldMap();
}

void ORVInterfaces::mapUser(const Value&) {
  const Value plan = localisation();
  ORVCore::sendWebview("showUser",
                       {Value(imageServer() + attribute(plan, "user")), attribute(plan, "zoom")});
}

void ORVInterfaces::mapPositionsAll(const Value&) {
  // Flips the stored flag and keeps the new value, which decides everything below: the button's
  // look, which marks are added and which are removed.
  const bool shown = isMapPositionShow() = !isMapPositionShow();
  const Value button = ORVFooter::listButtonByName()->at("_map_positions");
  if (auto* select = kaLIpe::displayOf(clipValueAt(button, {"_Select"}))) select->setVisible(shown);
  if (auto* up = kaLIpe::displayOf(clipValueAt(button, {"_Up"}))) up->setVisible(!shown);

  const Value plan = localisation();
  const std::string images = imageServer();
  for (const Value& place : entries(plan, "personnalPosition")) {
    double lat = 0, lng = 0;
    // An entry with an unreadable position is left out alone; the others are still handled.
    if (!position(place, lat, lng)) continue;
    if (shown)
      ORVCore::sendWebview("addMark",
                           {lat, lng, "", Value(images + attribute(place, "image")), "true"});
    else
      ORVCore::sendWebview("removeMark", {lat, lng});
  }
  auto way = circuit();
  const std::string wayId = way ? kaLIpe::textOf(readMember(way->actualWay, "id")) : "";
  for (const Value& mark : entries(plan, "step")) {
    double lat = 0, lng = 0;
    if (!position(mark, lat, lng)) continue;
    const std::string step = attribute(mark, "step");
    // Works the opposite way to the loop above: the step marks go when the personal positions
    // come, and return when those go. Their removal also passes the step id, while a personal mark
    // is removed by its coordinates alone.
    if (shown) {
      ORVCore::sendWebview("removeMark", {lat, lng, Value(step)});
      continue;
    }
    // The mark's number comes from the step's own entry, not from the plan. For circuit "w1" and
    // step "3" the click text is "downMark,w1-3".
    const Value entry = ORVWay::getStepById(Value(step));
    ORVCore::sendWebview("addMark", {lat, lng, "", Value(images + attribute(mark, "image")), "1",
                                     Value(step), Value("downMark," + wayId + "-" + step),
                                     Value(attribute(entry, "numeroDisplay"))});
  }
  // The name is given here without the leading underscore that the key in listButtonByName
  // carries.
  ORVFooter::applyStateOnButton("map_positions", shown);
}

}  // namespace orv
