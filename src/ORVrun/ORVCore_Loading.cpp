// The loading chain's frame: the weighted shares and their thresholds, the graphics movie,
// the set-up before loading, the stages at 40, 90 and 100 %, and the failure report.
#include <cmath>

#include "ORVrun/CoreCallbacks.h"
#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVBridge.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVRoot.h"
#include "ORVrun/scenes/ORVHome.h"
#include "ORVrun/scenes/ORVSetting.h"
#include "insert/Constants.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Utf8.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Link/PaperTools.h"
#include "kaLIpe/Link/WebLink.h"
#include "kaLIpe/Media/FileProcess.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/text/TextField.h"
#include "plug/ResponsiveTools.h"
#include "plug/SceneInterface.h"

namespace orv {

using kaLIpe::readMember;
using platform::Value;

namespace {

// A text field inside a holder (its child `_Text`), or the holder itself.
platform::TextField* textFieldOf(const Value& holder) {
  if (auto* field = dynamic_cast<platform::TextField*>(kaLIpe::displayOf(holder))) return field;
  return dynamic_cast<platform::TextField*>(clipAt(holder, {"_Text"}));
}

}  // namespace

// The first eight weights add up to 40, the next five, from design_data to background, bring the
// total to 90, and bitmap_first_scene closes it at 100. addLoad starts its stages on these sums,
// so a weight can only change if its group keeps its sum; otherwise a stage starts too early or
// not at all. The third number is not read by addLoad, which takes the divisor from its caller.
const std::vector<ORVCore::LoadShare>& ORVCore::listLoad() {
  static const std::vector<LoadShare> shares = {
      {"graphics", 10, 1},     {"data", 10, 1},
      {"audio", 10, 1},        {"images_data", 2, 1},
      {"texts_data", 2, 1},    {"designValue_data", 1, 1},
      {"footer_data", 1, 1},   {"default_data", 4, 1},
      {"design_data", 10, 14}, {"getDefault", 5, 1},
      {"design", 20, 7},       {"design_total", 10, 1},
      {"background", 5, 1},    {"bitmap_first_scene", 10, 1},
  };
  return shares;
}

// Entry of the chain. The movie goes into the `_Scene` clip, and its end step calls loadData,
// which starts everything else. A failure here is reported with goesOn false and no further step
// is called, because the scenes' sections come from this movie.
void ORVCore::load() {
  t("load: the graphics movie");
  File()->MovieLoad("ORV/data/graphics/Scene", clipValueAt(sceneInit(), {"_Scene"}),
                    Value(platform::makeRecord(
                        {{"fonctionEnd", coreStep(
                                             *this, [](ORVCore& c) { c.loadData(); }, "loadData")},
                         {"fonctionError",
                          coreStep(
                              *this, [](ORVCore& c) { c.loadFailed("the graphics movie", false); },
                              "load_error")}})));
}

void ORVCore::loadData() {
  defineBeforeLoad();
  // Without a screen record the designs have no stage size to work from, so the chain ends here,
  // before any data file is requested.
  if (!screen()) {
    loadFailed("the graphics movie's reference size", false);
    return;
  }
  if (auto* shell = kaLIpe::containerOf(sceneInit()))
    if (auto first = shell->getChildByName("_Splash")) shell->removeChild(first.get());
  // All three outcomes lead to loadData__endLoad. A load or parse failure passes null, so the
  // builder files are still requested and the data share is still counted; without that the total
  // could not reach 40.
  Paper()->XMLLoad(
      getPath(pathDefault(), "data/build/data"),
      Value(platform::makeRecord(
          {{"fonction", coreStep1(
                            *this, [](ORVCore& c, const Value& xml) { c.loadData__endLoad(xml); },
                            "loadData__endLoad")},
           {"fonctionError", coreStep(
                                 *this,
                                 [](ORVCore& c) {
                                   c.loadFailed("data.xml");
                                   c.loadData__endLoad(Value::null());
                                 },
                                 "loadData_error")},
           {"fonctionCompilationError", coreStep(
                                            *this,
                                            [](ORVCore& c) {
                                              c.loadFailed("data.xml");
                                              c.loadData__endLoad(Value::null());
                                            },
                                            "loadData_malformed")}})));
  addLoad("graphics");
}

void ORVCore::defineBeforeLoad() {
  // When the first values cannot be set, the events and scenes are left undefined. loadData does
  // not get this result and tests screen() instead.
  if (!defineValuesBeforeLoad()) return;
  defineEvents();
  defineScenes();
  defineTest();
}

void ORVCore::defineEvents() {
  addStageListeners(ORVRoot::isDevice());
  // The connection callback holds a weak reference, so it does not keep the core alive, and a
  // change reported after the core is gone does nothing.
  std::weak_ptr<ORVCore> weak = std::static_pointer_cast<ORVCore>(shared_from_this());
  Tools::callbackConnectionChange([weak](bool connected) {
    if (auto self = weak.lock()) self->resumeByConnection(connected);
  });
}

// Adds one part of a share to the total, updates the splash and starts the stages that the new
// total reaches. The divisor is the number of calls that make up the share: design_data with seven
// scenes is called with 14, so one file adds 10 / 14, about 0.71. An unknown key is logged and
// changes nothing.
void ORVCore::addLoad(const std::string& key, double divisor, const std::string& label) {
  double weight = 0;
  for (const LoadShare& share : listLoad())
    if (share.key == key) weight = share.weight;
  if (weight == 0) {
    tError("addLoad", "no share named " + key);
    return;
  }
  actualLoad += weight / (divisor > 0 ? divisor : 1);
  // Adding fractions such as 10 / 14 can leave a sum slightly under a whole number. A gap below
  // 1e-14 is closed upwards, so that such a remainder does not hold back a threshold; a sum just
  // above a whole number stays as it is.
  const double whole = std::ceil(actualLoad);
  if (whole - actualLoad < 1e-14) actualLoad = whole;
  loadHistory.emplace_back(key, actualLoad);
  t("addLoad " + key + (label.empty() ? "" : " (" + label + ")") + ": " +
    platform::numberToText(actualLoad));

  const Value contain = readMember(splash(), "contain");
  // The loader clip is found through the `contain` member that defineDesignBeforeLoad writes.
  // While it is absent the display is skipped, but the total and the thresholds still work.
  if (auto* loader = dynamic_cast<platform::MovieClip*>(
          kaLIpe::displayOf(clipValueAt(contain, {"_Loader"})))) {
    const int frames = std::max(1, loader->totalFrames());
    // The total is mapped to the loader's frames, which count from 1: with 50 frames, 40 % gives
    // frame 20, and a total near 0 is held at frame 1.
    const int frame =
        std::clamp(static_cast<int>(std::lround(frames * actualLoad / 100)), 1, frames);
    loader->gotoAndStop(Value(frame));
    if (auto* field = textFieldOf(clipValueAt(Value(loader->shared_from_this()), {"_Text"})))
      field->setText(platform::numberToText(std::round(actualLoad)) + "%");
  }

  // Each threshold runs once: it is cleared before it runs.
  const std::pair<const char*, double> thresholds[] = {{"_40", 40}, {"_90", 90}, {"_100", 100}};
  // A stage may call addLoad again before it returns, for instance when a scene without design
  // files is counted inside loadDesignData. The total is therefore read anew for each level, and a
  // name already erased by the inner call is skipped by the outer one.
  for (const auto& [name, level] : thresholds) {
    if (actualLoad < level) continue;
    auto it = std::find(listLoadFunction.begin(), listLoadFunction.end(), name);
    if (it == listLoadFunction.end()) continue;
    listLoadFunction.erase(it);
    if (level == 40)
      defineMiddleLoad();
    else if (level == 90)
      defineAndOpenScene();
    else
      loadIsComplete();
  }
}

void ORVCore::defineMiddleLoad() {
  loadDesignData();
  // The same step after the merge and after the fallback.
  const Value end = coreStep(
      *this, [](ORVCore& c) { c.addLoad("getDefault"); }, "getDefault_end");
  // The end step is passed for both outcomes, so the 5 points of getDefault are counted even when
  // the default values cannot be fetched.
  getDefaultValuesAndDefine(end, end);
}

void ORVCore::defineAndOpenScene() {
  // A configuration without values has no versionUpload either: like a missing one, it
  // asks for an update.
  const Value versionUpload = readMember(readMember(dataDefault(), "values"), "versionUpload");
  const Value version = dataValues()->at("version");
  // When an update is asked for, the chain stops after the alert: no scene is opened.
  if (needsUpdate(versionUpload, version)) {
    t("defineAndOpenScene: this version is not the one the configuration asks for");
    uploadAlert();
    return;
  }
  if (auto home = listSceneByName->at("home").as<ORVHome>()) home->defineDesignAfterLoad();
  const Value storedLanguage = Web()->GetShareVar("actualLanguage");
  actualLanguage() = storedLanguage.isNothing() ? "" : kaLIpe::textOf(storedLanguage);
  // With no stored language and more than one to choose from, the setting scene becomes the actual
  // one before openScene runs. With a single language there is nothing to ask.
  if (actualLanguage().empty() && kaLIpe::itemsOf(listLanguage()).size() > 1) {
    setActualScene("setting");
    if (auto setting = listSceneByName->at("setting").as<ORVSetting>()) setting->applyLanguages();
  }
  openScene();
}

void ORVCore::loadIsComplete() {
  // The scenes' values and shortcuts must be ready before the callback or start() runs. A callback
  // given in the parameters replaces start().
  defineValuesAfterLoad();
  const Value callback = readMember(dataParams(), "callback");
  if (callback.isFunction())
    callback.call();
  else
    start();
}

void ORVCore::saveDesign() {
  if (Responsive()) Web()->SetShareVar("designs", Value(Responsive()->allDesigns));
}

void ORVCore::refreshSave() {
  Web()->SetShareVar("designs", Value::null());
}

void ORVCore::loadTest_callback(const Value& answer) {
  const std::string index = kaLIpe::textOf(readMember(answer, "index"));
  // Any answer other than index 0, a missing one included, selects the demo address. The choice is
  // made before load() begins, and the addresses themselves are filled in later by
  // loadData__endLoad.
  ORVBridge::defaultPath() = index == "0" ? "server" : "demo";
  load();
}

// Logs and records a failed step. goesOn only changes the wording of the trace; whether loading
// continues depends on what the caller does next.
void ORVCore::loadFailed(const std::string& step, bool goesOn) {
  platform::Runtime::current().trace().write("ORVCore: " + step + " cannot be loaded" +
                                             (goesOn ? "; loading goes on without it" : ""));
  tError("load", step + " cannot be loaded");
  const bool first = loadFailures.empty();
  loadFailures.push_back(step);
  // Only the first failure opens an alert, so several missing files do not stack up windows. Later
  // ones are still logged and kept in loadFailures.
  if (!first) return;
  // The configured error texts, or the built-in ones.
  Value texts = readMember(textByLanguage(), "errorLoading");
  std::vector<std::string> parts;
  for (const Value& item : kaLIpe::itemsOf(texts)) parts.push_back(kaLIpe::textOf(item));
  // Fewer than three configured texts are replaced as a whole by the built-in ones. The resize
  // then pads with empty strings, so that the three indexes read below exist.
  if (parts.size() < 3) parts = kaLIpe::utf8::split(Constants::ERROR_GLOBAL_TEXT, " , ");
  parts.resize(std::max<std::size_t>(parts.size(), 3));
  Tools::showAlert(parts[1], parts[0], parts[2]);
}

}  // namespace orv
