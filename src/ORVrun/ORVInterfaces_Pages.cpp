// The footer actions that move between screens and pages, the bookmark toggle, and the
// opening of a page of a step of a circuit from anywhere.
#include "ORVrun/CoreCallbacks.h"
#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/interfaces/ORVFooter.h"
#include "ORVrun/scenes/ORVBookmark.h"
#include "ORVrun/scenes/ORVSearch.h"
#include "ORVrun/scenes/ORVSetting.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/ORVWay.h"
#include "insert/Constants.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/PaperTools.h"
#include "platform/storage/Printable.h"
#include "platform/value/Function.h"
#include "platform/value/List.h"

namespace orv {

using kaLIpe::readMember;
using platform::Value;

namespace {

// Moves between screens and pages for the footer, toggles bookmarks and opens a step's page from
// anywhere. The simple actions open a scene by name or call the step screen. openPageByTarget
// finds the circuit in the configuration, takes its description from the circuit screen or loads
// it from storage, and passes it to openPageByTarget_step2, which finds the step and opens the
// page. The user may change screens while the description loads, so the scene is compared before
// the page is opened.
std::shared_ptr<ORVStep> stepScreen() {
  return std::dynamic_pointer_cast<ORVStep>(ORVCore::sceneStep());
}
std::string currentScene() {
  const auto core = ORVCore::instance();
  return core ? core->actualSceneName() : "";
}
void openScene(const std::string& name) {
  if (auto core = ORVCore::instance()) core->openScene(name);
}
std::string attribute(const Value& entry, const char* name) {
  return kaLIpe::textOf(readMember(readMember(entry, "Parametres"), name));
}
// The step screen shows a module page (a quiz).
bool onModulePage() {
  // The scene is tested first, because the page held by the step screen counts only while that
  // screen is shown.
  if (currentScene() != "step") return false;
  auto step = stepScreen();
  return step && !attribute(step->actualStepPage, "module").empty();
}
void setAlpha(const Value& button, const char* part, double alpha) {
  if (auto* d = clipAt(button, {part})) d->setAlpha(alpha);
}

bool isDownloaded(const Value& entry, const std::string& id) {
  // Either source is enough: the entry's own isLoad flag, or its id in the list of downloaded
  // circuits.
  if (readMember(entry, "isLoad").toBool()) return true;
  for (const Value& item : kaLIpe::itemsOf(ORVCore::listWayDownloaded()))
    if (kaLIpe::textOf(item) == id) return true;
  return false;
}
void wayNotLoaded(const std::string& name) {
  auto items = ORVInterfaces::textList("errorWayNotLoad", {"Oops", "*name* ?", "Ok"});
  if (items.size() > 1) items[1] = kaLIpe::utf8::replaceAll(items[1], "*name*", name);
  // Item 0 is the title, 1 the message and 2 the button, so cutting at three leaves the alert
  // without a second button text. The minimum keeps a shorter list from being padded: four items
  // become three, two stay two.
  items.resize(std::min<std::size_t>(items.size(), 3));
  ORVInterfaces::alertFrom(items);
}

}  // namespace

void ORVInterfaces::openSearch(const Value& button) {
  // There is nothing to search without a downloaded circuit, and a quiz page must not be left this
  // way.
  if (kaLIpe::itemsOf(ORVCore::listWayDownloaded()).empty() || onModulePage()) return;
  const Value byCode = readMember(readMember(ORVCore::dataDefault(), "values"), "hasSearchByCode");
  // Only a value that is present and equal to 0 turns the code search off; a missing value still
  // offers both choices.
  if (!byCode.isNothing() && byCode.toNumber() == 0) {
    openSearchTerm();
    return;
  }
  ORVFooter::openCombo(
      "share", textOr("footerSearchTitle", ""), button,
      Value(platform::makeList(
          {comboLine(textOr("footerSearchByTerm", "Search by term"), "default", openSearchTerm),
           comboLine(textOr("footerSearchByCode", "Search by code"), "default", openSearchCode)})));
}

void ORVInterfaces::openSearchTerm() {
  // The mode is set before the screen is refreshed or opened, so that it applies to what is shown
  // next. A search screen already in front is refreshed instead of being opened again.
  ORVSearch::isCode() = false;
  currentScene() == "search" ? ORVSearch::refresh() : openScene("search");
}

void ORVInterfaces::openSearchCode() {
  ORVSearch::isCode() = true;
  currentScene() == "search" ? ORVSearch::refresh() : openScene("search");
}

void ORVInterfaces::openSetting(const Value&) {
  ORVSetting::isUserOpen() = true;
  openScene("setting");
}

void ORVInterfaces::openCredits(const Value&) {
  openScene("credits");
}

void ORVInterfaces::nextPage(const Value&) {
  if (auto step = stepScreen()) step->nextPage();
}

void ORVInterfaces::openScore(const Value&) {
  ORVWay::downScoreEndOpen();
}

void ORVInterfaces::openTarget(const Value&) {
  auto step = stepScreen();
  if (!step) return;
  // The target holds a circuit id and a step id joined by " , ", such as "w1 , 3". Further parts
  // are ignored, and the step opens at page 1.
  const auto parts =
      kaLIpe::utf8::split(kaLIpe::textOf(readMember(step->actualStepData, "target")), " , ");
  if (parts.size() < 2) {
    ORVCore::traceFailure("openTarget", "the step's target names no circuit and step");
    return;
  }
  openPageByTarget(parts[0], parts[1], 1, true);
}

void ORVInterfaces::bookmark(const Value&) {
  auto step = stepScreen();
  if (!step || onModulePage()) return;
  const std::string way = kaLIpe::textOf(readMember(step->actualWay, "id"));
  const std::string stepId = kaLIpe::textOf(readMember(step->actualStepData, "id"));
  const double page = step->actualNumero;
  const Value button = ORVFooter::listButtonByName()->at("_bookmark");
  // A bookmark is identified by circuit, step and page together, so two pages of one step are
  // marked separately; -1 means there is none yet. The picture path and the titles are stored with
  // it.
  if (ORVBookmark::isBookmarked(way, stepId, page) == -1) {
    ORVBookmark::addBookmark(
        way, stepId, page,
        std::string(Constants::ZIP_WAY) + way + "/" + Constants::ZIP_IMAGE +
            kaLIpe::textOf(readMember(step->actualStepData, "image")),
        Value(platform::makeRecord({{"way", titleOf(step->actualWay)},
                                    {"title", attribute(step->actualStepPage, "title")}})));
    // `_Up` stays visible in both states; `_Down` and `_Active` swap, so that only a bookmarked
    // page shows `_Active`. setAlpha passes over a part the button does not have.
    setAlpha(button, "_Up", 1);
    setAlpha(button, "_Down", 0);
    setAlpha(button, "_Active", 1);
  } else {
    ORVBookmark::removeBookmark(way, stepId, page);
    setAlpha(button, "_Up", 1);
    setAlpha(button, "_Down", 1);
    setAlpha(button, "_Active", 0);
  }
}

void ORVInterfaces::openPageByTarget(const std::string& way, const std::string& step, double page,
                                     bool transition) {
  const Value entry = ORVCore::wayEntryOf(ORVCore::dataDefault(), way);
  if (entry.isNothing()) {
    // A circuit the configuration does not know: the alert, named by its id.
    ORVCore::traceFailure("openPageByTarget",
                          "no circuit \"" + platform::printable(way) + "\" in the configuration");
    wayNotLoaded(way);
    return;
  }
  // The id becomes part of a storage path below, so one that fails the check is turned down here
  // with the same alert as a circuit not downloaded.
  if (!isDownloaded(entry, way) || !ORVCore::isSafeWayId(way)) {
    wayNotLoaded(titleOf(entry));
    return;
  }
  auto circuit = std::dynamic_pointer_cast<ORVWay>(ORVCore::sceneWay());
  // The circuit screen already holds this circuit with its description, so no load is needed.
  // While that description is still nothing, the code goes on to load it.
  if (circuit && kaLIpe::textOf(readMember(circuit->actualWay, "id")) == way &&
      !circuit->dataWay.isNothing()) {
    openPageByTarget_step2(circuit->dataWay, entry, step, page, transition);
    return;
  }
  ORVWay::actualScrollPosition() = 0;
  const auto& paper = ORVCore::Paper();
  if (!paper) return;
  const std::string path = std::string(Constants::ZIP_WAY) + way + "/" + Constants::ZIP_BUILD_WAY;
  // A screen the user went to while the description loaded keeps its page and its title.
  // The description is kept: the map and the plans of the step's circuit read it.
  auto loaded = platform::Function::make1(
      [way, entry, step, page, transition, askedOn = currentScene()](const Value& dataWay) {
        // Stored before the scene is compared, so it is kept even when the page is dropped. A
        // description already there is not replaced.
        if (ORVCore::dataWays()->at(way).isEmpty()) ORVCore::dataWays()->put(way, dataWay);
        if (currentScene() != askedOn) {
          ORVCore::t("openPageByTarget: " + platform::printable(step) + " dropped, " +
                     currentScene() + " is shown now");
          return;
        }
        openPageByTarget_step2(dataWay, entry, step, page, transition);
      });
  auto failed = callback([path, name = titleOf(entry)] {
    ORVCore::traceFailure("openPageByTarget", "the way description " + path + " cannot be read");
    wayNotLoaded(name);
  });
  paper->XMLLoad(
      Value(Tools::pathFromStorage(path)),
      Value(platform::makeRecord({{"fonction", Value(loaded)}, {"fonctionError", failed}})));
}

void ORVInterfaces::openPageByTarget_step2(const Value& dataWay, const Value& thisWay,
                                           const std::string& step, double page, bool transition) {
  Value found;
  for (const std::string& key : kaLIpe::keysOf(dataWay)) {
    const Value entry = readMember(dataWay, key);
    const std::string id = attribute(entry, "id");
    // Step "3" matches the id "3" or "_3", and the first match in key order wins. Entries without
    // an id are passed over, so an empty step cannot match them.
    if (entry.isObject() && !id.empty() && (id == step || id == "_" + step)) {
      found = entry;
      break;
    }
  }
  if (found.isNothing()) {
    ORVCore::traceFailure("openPageByTarget",
                          "the circuit has no step \"" + platform::printable(step) + "\"");
    return;
  }
  // The page is handed to the step screen before its scene is opened. The cast drops any fraction,
  // so page 2.7 becomes 2.
  if (auto screen = stepScreen())
    screen->openPage(found, static_cast<int>(page), transition ? 1 : 0, true, thisWay);
  const std::string scene = currentScene();
  // Only these three scenes give way to the step screen; when it is already in front, openPage
  // alone is enough.
  if (scene == "way" || scene == "search" || scene == "home") openScene("step");
}

}  // namespace orv
