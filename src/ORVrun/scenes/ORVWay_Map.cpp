// The circuit's world map (the map page in the web view, with the steps' marks) and its
// plan pictures (in the picture viewer, with the steps' markers), from the circuit screen
// or from the step screen.
#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/interfaces/ORVHeader.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/ORVWay.h"
#include "ORVrun/scenes/ScreenTools.h"
#include "ORVrun/scenes/WayDescription.h"
#include "insert/Constants.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/Values.h"
#include "platform/storage/Printable.h"
#include "platform/value/Function.h"
#include "platform/value/List.h"

namespace orv {

using kaLIpe::readMember;
using platform::Value;

namespace {

// Opens a circuit's world map with a mark for each step, and its plan pictures with their markers.
// places() settles which circuit is meant and where its folder and description are, and the
// operations start from it; mapPosition gives the centre both for opening the map and for centring
// it again. Plans are shown by the step screen's viewer, and the plan selector calls openPlan
// again with another number. Missing data ends an operation before anything is opened.
std::string attribute(const Value& node, const char* name) {
  return kaLIpe::textOf(readMember(readMember(node, "Parametres"), name));
}
std::shared_ptr<ORVStep> stepScreen() {
  return std::dynamic_pointer_cast<ORVStep>(ORVCore::sceneStep());
}
std::string currentScene() {
  const auto core = ORVCore::instance();
  return core ? core->actualSceneName() : "";
}
// The children of a node that are entries (its attributes and text aside).
std::vector<Value> entriesOf(const Value& node) {
  std::vector<Value> out;
  for (const std::string& key : kaLIpe::keysOf(node))
    if (key != "Parametres" && key != "Contain") out.push_back(readMember(node, key));
  return out;
}
Value list(std::initializer_list<Value> items) {
  return Value(platform::makeList(std::vector<Value>(items)));
}

}  // namespace

// While a step is shown, the step screen's circuit wins over the one of this screen. The
// description is this screen's own when the ids match, and otherwise the cached one, which may be
// absent.
ORVWay::Places ORVWay::places() {
  auto way = std::dynamic_pointer_cast<ORVWay>(ORVCore::sceneWay());
  auto step = stepScreen();
  Places out;
  out.entry = way ? way->actualWay : Value::null();
  if (step && currentScene() == "step" && step->actualWay.isObject()) out.entry = step->actualWay;
  out.id = kaLIpe::textOf(readMember(out.entry, "id"));
  out.folder = std::string(Constants::ZIP_WAY) + out.id + "/";
  if (way && kaLIpe::textOf(readMember(way->actualWay, "id")) == out.id)
    out.description = way->dataWay;
  else if (!out.id.empty())
    out.description = ORVCore::dataWays()->at(out.id);
  return out;
}

// For the current circuit the answer is the isConsult mark left by applyListAfterLoad or
// indexSteps; for another it is worked out from the stored records, and a step its description
// does not have counts as not consulted.
bool ORVWay::isConsultIn(const Places& places, const std::string& stepId) {
  auto way = std::dynamic_pointer_cast<ORVWay>(ORVCore::sceneWay());
  if (way && kaLIpe::textOf(readMember(way->actualWay, "id")) == places.id)
    return readMember(readMember(way->listStepById, stepId), "isConsult").toBool();
  const Value step = WayDescription::stepById(places.description, stepId);
  return !step.isNothing() && isStepConsulted(places.id, step);
}

// The plan record's `initial` on the circuit screen; from the step screen, the map mark of
// the step shown, else `initial`.
bool ORVWay::mapPosition(double& lat, double& lng) const {
  const Places shown = places();
  const Value plan = readMember(shown.description, "localisation");
  std::string position;
  auto step = stepScreen();
  if (!(currentScene() == "way" && isActive) && step)
    position = kaLIpe::textOf(
        readMember(WayDescription::markOfStep(
                       shown.description, kaLIpe::textOf(readMember(step->actualStepData, "id"))),
                   "position"));
  if (position.empty()) position = attribute(plan, "initial");
  // The caller may use lat and lng only when this returns true.
  if (ORVCore::readPosition(position, lat, lng)) return true;
  tError("mapPosition", "\"" + platform::printable(position) + "\" is no latitude-longitude");
  return false;
}

void ORVWay::openWorldMap() {
  const Places shown = places();
  const Value plan = readMember(shown.description, "localisation");
  double lat = 0, lng = 0;
  if (plan.isNothing() || !mapPosition(lat, lng)) return;
  const Value values = readMember(ORVCore::dataDefault(), "values");
  const std::string& id = shown.id;
  auto step = stepScreen();
  // shownStep is empty away from the step screen, so onStep is tested with it below: a mark
  // without a step id would otherwise match.
  const bool onStep = currentScene() == "step" && step;
  const std::string shownStep =
      onStep ? kaLIpe::textOf(readMember(step->actualStepData, "id")) : "";

  // Each item is a name followed by its arguments; the empty strings keep later arguments in their
  // places.
  auto methods = platform::makeList();
  methods->push(list({"ID", Value(id)}));
  methods->push(list({"imageFolder", readMember(values, "imageServer")}));
  // The presence of the attribute decides, even when its value is empty.
  if (kaLIpe::hasOwnKey(readMember(plan, "Parametres"), "path"))
    methods->push(list(
        {"setPath", "", readMember(values, "colorMapPath"), readMember(values, "weightMapPath")}));
  for (const Value& mark : entriesOf(readMember(plan, "step"))) {
    const std::string stepId = attribute(mark, "step");
    // The step on view comes first: it gets "imageActive" even when it has been consulted.
    const char* face = onStep && stepId == shownStep ? "imageActive"
                       : isConsultIn(shown, stepId)  ? "imageSeen"
                                                     : "image";
    // The mark's text names circuit and step together: circuit 12 and step 3 give "downMark,12-3".
    methods->push(list({"addMark", "", "", "", Value(attribute(mark, face)), "1", "",
                        Value("downMark," + id + "-" + stepId), Value(stepId)}));
  }
  const double top = ORVInterfaces::headerRealHeight();
  const double W = ORVCore::screen()->at("stageWidth").toNumber();
  const double H = ORVCore::screen()->at("stageHeight").toNumber();
  const Value closed(platform::Function::make(
      [](const platform::Args&) {
        ORVFooter::changeToPrev();
        return Value();
      },
      0, -1, "closeWorldMap"));
  // The map fills the room between header and footer: with H at 1920, a top of 200 and a footer of
  // 120, it is 1600 high from y = 200.
  ORVCore::openWebGoogleMap(lat, lng, platform::textToNumber(attribute(plan, "zoom")), "roadmap",
                            Value(methods), W, H - top - ORVInterfaces::footerRealHeight(), 0, top,
                            closed);
  ORVFooter::change(readMember(plan, "personnalPosition").isNothing() ? "map_no_positionAll"
                                                                      : "map");
}

// Works the position out again instead of keeping the one used at opening, so on the step screen
// it follows the step now shown.
void ORVWay::centerWorldMap() {
  double lat = 0, lng = 0;
  if (!mapPosition(lat, lng)) return;
  const Value plan = readMember(places().description, "localisation");
  ORVCore::sendWebview("setMap", {lat, lng, platform::textToNumber(attribute(plan, "zoom"))});
}

void ORVWay::openPlan(int numeroMap) {
  const Places shown = places();
  const Value plan = readMember(shown.description, "localisation");
  auto step = stepScreen();
  // The viewer belongs to the step screen, so it is needed even when the plan is asked for from
  // the circuit screen.
  if (!step) return;
  int n = numeroMap;
  // A number below 1 leaves the choice to this method: the shown step's mapNumero on the step
  // screen, otherwise plan 1. A mapNumero below 1 also leaves plan 1, and a fraction is cut, 2.7
  // giving 2.
  if (n < 1) {
    n = 1;
    if (currentScene() == "step") {
      const double wanted =
          platform::textToNumber(kaLIpe::textOf(readMember(step->actualStepData, "mapNumero")));
      if (wanted >= 1) n = static_cast<int>(wanted);
    }
  }
  const Value picture = readMember(plan, "image" + std::to_string(n));
  if (!picture.isObject()) {
    tError("openPlan", "the circuit has no plan " + std::to_string(n));
    return;
  }
  // The path comes from the description, so it is checked before it is joined to the circuit's
  // folder.
  if (!screen::staysInside(attribute(picture, "path"))) {
    screen::traceFailure("ORVWay.openPlan", "the plan " + std::to_string(n) +
                                                " is not a file of the circuit's folder");
    return;
  }
  // The checks that can refuse the plan stand above this line, because the footer and the open
  // flag change from here on.
  ORVFooter::openStep();
  hasPlanOpen() = true;
  auto markers = platform::makeList();
  for (const Value& marker : entriesOf(picture)) {
    const Value attributes = readMember(marker, "Parametres");
    // Entries without attributes give no marker.
    if (attributes.isObject())
      markers->push(
          Value(platform::makeRecord({{"step", readMember(attributes, "step")},
                                      {"position", readMember(attributes, "position")}})));
  }
  step->openImage(Tools::pathFromStorage(shown.folder + attribute(picture, "path")), true,
                  Value(markers));
  // When the call comes from the selector it is already open, and it is not built a second time.
  const bool selectorShown =
      readMember(clipValueAt(ORVHeader::innerHeader(), {"_Numero"}), "isOpen").toBool();
  // A single plan needs no selector, so the second one decides.
  if (readMember(plan, "image2").isObject() && !selectorShown) {
    auto entries = platform::makeList();
    std::weak_ptr<ORVWay> weak = std::static_pointer_cast<ORVWay>(shared_from_this());
    // Counting stops at the first missing number: with image1, image2 and image4 the selector
    // offers two plans. Each entry keeps its own k and holds the screen weakly.
    for (int k = 1; readMember(plan, "image" + std::to_string(k)).isObject(); ++k)
      entries->push(Value(platform::makeRecord({{"call", Value(platform::Function::make(
                                                             [weak, k](const platform::Args&) {
                                                               if (auto self = weak.lock())
                                                                 self->openPlan(k);
                                                               return Value();
                                                             },
                                                             0, -1, "openPlan"))},
                                                {"active", k == n}})));
    ORVHeader::displayNumero(Value(entries));
  }
  ORVFooter::change("mapUnity");
}

// Passes the loop on to the step screen's viewer while a plan is shown there, and otherwise does
// nothing.
void ORVWay::loopGlobal() {
  auto step = stepScreen();
  if (step && step->hasPicturePlan && step->isPictureShown()) step->loopPicture();
}

}  // namespace orv
