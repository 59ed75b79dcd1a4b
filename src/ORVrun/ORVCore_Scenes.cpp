// The scene manager's table: the scenes and their sections, calls on every scene, music,
// the input lock, the pictures registered per scene, slides, freezing, and the set-up at
// the end of loading.
#include "ORVrun/CoreCallbacks.h"
#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVInterfaces.h"
#include "ORVrun/scenes/ORVBookmark.h"
#include "ORVrun/scenes/ORVCredits.h"
#include "ORVrun/scenes/ORVHome.h"
#include "ORVrun/scenes/ORVSearch.h"
#include "ORVrun/scenes/ORVSetting.h"
#include "ORVrun/scenes/ORVStep.h"
#include "ORVrun/scenes/ORVWay.h"
#include "insert/Constants.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Media/FileProcess.h"
#include "kaLIpe/Media/SoundProcess.h"
#include "kaLIpe/Visual/PixelTools.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/value/Function.h"
#include "plug/ResponsiveTools.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::writeMember;
using platform::Value;

namespace {

// The scene pictures and shortcuts are held per runtime instead of in globals. listSceneBitmap
// maps a scene name to a record of picture ids and their holders. The accessors below return
// references into this state, so callers can assign through them.
struct SceneState {
  std::shared_ptr<platform::Record> listSceneBitmap = std::make_shared<platform::Record>();
  ORVCore::ScenePtr prevSceneDirect, home, way, step, credits, bookmark, setting, search;
};

SceneState& state() {
  return platform::Runtime::current().get<SceneState>();
}

// Gives the scene classes one creation function signature, so that defineScenes can list them in a
// plain table.
template <class Scene>
ORVCore::ScenePtr make() {
  return std::make_shared<Scene>();
}

}  // namespace

ORVCore::RecordPtr& ORVCore::listSceneBitmap() {
  return state().listSceneBitmap;
}
ORVCore::ScenePtr& ORVCore::prevSceneDirect() {
  return state().prevSceneDirect;
}
ORVCore::ScenePtr& ORVCore::sceneHome() {
  return state().home;
}
ORVCore::ScenePtr& ORVCore::sceneWay() {
  return state().way;
}
ORVCore::ScenePtr& ORVCore::sceneStep() {
  return state().step;
}
ORVCore::ScenePtr& ORVCore::sceneCredits() {
  return state().credits;
}
ORVCore::ScenePtr& ORVCore::sceneBookmark() {
  return state().bookmark;
}
ORVCore::ScenePtr& ORVCore::sceneSetting() {
  return state().setting;
}
ORVCore::ScenePtr& ORVCore::sceneSearch() {
  return state().search;
}

// Creates the scenes and ties them to their sections of the graphics movie. The table's order
// becomes the order of listScene, which also sets the order in which defineDesign marks the scenes
// and callForEachScene calls them.
void ORVCore::defineScenes() {
  const std::pair<const char*, ScenePtr (*)()> table[] = {
      {"home", &make<ORVHome>},         {"way", &make<ORVWay>},
      {"bookmark", &make<ORVBookmark>}, {"credits", &make<ORVCredits>},
      {"search", &make<ORVSearch>},     {"setting", &make<ORVSetting>},
      {"step", &make<ORVStep>},
  };
  for (const auto& [name, maker] : table) {
    ScenePtr scene = maker();
    listSceneByName->put(name, Value(scene));
    listScene.push_back(scene);
    const std::string sectionName = scene->classSection();
    // Scenes with the same section name share one clip. The first of them takes the clip out of
    // the movie, so a later one could not find it there. The scene is already in listScene, hence
    // the test against itself.
    for (const ScenePtr& earlier : listScene)
      if (earlier != scene && earlier->classSection() == sectionName)
        scene->section = earlier->section;
    if (!scene->section) {
      auto* movieRoot = kaLIpe::containerOf(sceneRoot());
      auto found = movieRoot ? movieRoot->getChildByName(sectionName) : nullptr;
      // A child that is not a movie clip counts as missing. The scene is then logged, keeps a null
      // section and is still defined, so code that uses the section has to test it.
      scene->section = std::dynamic_pointer_cast<platform::MovieClip>(found);
      if (scene->section) {
        listSection.push_back(Value(scene->section));
        movieRoot->removeChild(found.get());
        checkAndDefine(Value(scene->section));
        // applyTransition reads its targets, speed and curve from this member.
        writeMember(Value(scene->section), "States", Value(statesSceneDefault));
      } else {
        tError("defineScenes", "the graphics movie has no section " + sectionName);
      }
    }
    scene->define();
  }

  // An entry names a stored key that may be cleaned. Two of them also carry a callback, for the
  // user scores and the consultation marks.
  listCookiesCleanable() = platform::makeList({
      Value(platform::makeRecord(
          {{"key", "listUserScore"},
           {"callback", Value(platform::Function::make0(&ORVWay::cleanAllUser, "cleanAllUser"))}})),
      Value(platform::makeRecord({{"key", "lastUserScore"}})),
      Value(platform::makeRecord({{"key", "listUserScoreByName"}})),
      Value(platform::makeRecord({{"key", "actualScoreProfil"}})),
      // Also the marks in memory, which the next consultation would store again.
      Value(platform::makeRecord({{"key", "dataConsultation"},
                                  {"callback", Value(platform::Function::make0(
                                                   [] {
                                                     dataConsultation() = Value(
                                                         std::make_shared<platform::Record>());
                                                   },
                                                   "cleanConsultation"))}})),
      // The scores and the newsletter address waiting for a connection (names, addresses).
      Value(platform::makeRecord({{"key", "listUserScoreSave"}})),
      Value(platform::makeRecord({{"key", "listUserMailNewsletter"}})),
  });
}

// Calls a method by its name, without arguments. Scenes whose class does not have it are skipped,
// so an operation may exist on some scenes only.
void ORVCore::callForEachScene(const std::string& operation) {
  for (const ScenePtr& scene : listScene)
    if (scene->classInfo().findMethod(operation)) Value(scene).callMethod(operation);
}

// Asking again for the current label does nothing, so a tune is not restarted. An empty label
// leaves the sound as it is but clears the memory: after "a", "" and "a" again, PlaySound is
// called a second time. The label "stop" is reserved for stopping the music group.
void ORVCore::playMusic(const std::string& label) {
  if (label == actualMusic) return;
  actualMusic = label;
  if (!Sound() || label.empty()) return;
  if (label == "stop")
    Sound()->StopSound({Value("musics")});
  else
    Sound()->PlaySound("musics", label);
}

// Shows or hides the `_Hide` clip over the windows together with the lock flag. The flag changes
// even when the clip or the layer is missing, so code reading isLocked() still gets the right
// state.
void ORVCore::changeLock(bool value) {
  if (isLocked() == value) return;
  isLocked() = value;
  auto* hide = clipAt(windows(), {"_Hide"});
  auto* layer = kaLIpe::containerOf(windows());
  if (!hide || !layer) return;
  if (value) {
    // On top of the windows, over any open one.
    layer->addChild(std::static_pointer_cast<platform::DisplayObject>(hide->shared_from_this()));
    hide->setVisible(true);
  } else {
    hide->setVisible(false);
  }
}

// Starts loading a picture into a holder and registers the holder under its scene, where
// unloadDesignScene looks for it. Using an id again for the same scene replaces the earlier entry.
void ORVCore::addLoadBitmapForScene(const std::string& scene, const Value& holder,
                                    const std::string& link, std::string id, bool direct,
                                    const std::string& pathKind, const Value& callback,
                                    const Value& callbackError) {
  if (id.empty()) {
    // Without an id one is drawn at random, with the decimal point turned into an underscore:
    // 37.52 becomes BitmapLoad37_52.
    std::string number = platform::numberToText(platform::Runtime::current().random().next() * 100);
    for (char& c : number)
      if (c == '.') c = '_';
    id = "BitmapLoad" + number;
  }
  // "root" resolves the link against the default path and "local" against the storage; with any
  // other kind the link is used unchanged.
  std::string address = link;
  if (pathKind == "root")
    address = getPath(pathDefault(), link);
  else if (pathKind == "local")
    address = Tools::pathFromStorage(link);
  auto options = platform::makeRecord({{direct ? "waitDirect" : "wait", true}});
  if (!callback.isNothing()) options->put("fonctionEnd", callback);
  // A picture with its own error call does not reach the loader's global one.
  if (!callbackError.isNothing()) options->put("fonctionError", callbackError);
  if (File()) File()->BitmapLoad(address, holder, Value(options));
  Value holders = listSceneBitmap()->at(scene);
  if (!holders.isRecord()) {
    holders = Value(std::make_shared<platform::Record>());
    listSceneBitmap()->put(scene, holders);
  }
  holders.ptr<platform::Record>()->put(id, holder);
}

void ORVCore::removeLoadBitmapForScene(const std::string& scene, const std::string& id) {
  // The entry is set to null and its key stays, so loops over the keys must test the value, as
  // unloadDesignScene does. An unknown scene is ignored.
  if (auto* holders = listSceneBitmap()->at(scene).ptr<platform::Record>())
    holders->put(id, Value::null());
}

void ORVCore::applyTransition(const std::string& stateName, const Value& element, const Value& end,
                              int frames) {
  const Value states = readMember(element, "States");
  const Value targets = readMember(states, stateName);
  // Without targets for this state there is no transition, and the end call is not made from here
  // either.
  if (targets.isNothing() || !Misc()) return;
  // A positive frame count from the caller comes first, then the speed of the element's states. If
  // that is missing or 0, 10 is used.
  Value count = frames > 0 ? Value(frames) : readMember(states, "speed");
  if (count.isNothing() || count.toNumber() == 0) count = 10;
  Value curve = readMember(states, "transition");
  if (curve.isNothing()) curve = "Natural";
  Misc()->Next(stateName, element, targets, count, curve, end);
}

// Takes a scene off the screen: its optional first unload step, the designs of its side pictures
// and section, the removal from the display, then defineUnload. The scene keeps its section
// pointer, so the clip survives the removal and freezeScene can add it back.
void ORVCore::unloadDesignScene(const ScenePtr& scene) {
  if (!scene) return;
  if (scene->offers("defineUnloadFirst")) scene->defineUnloadFirst();
  const auto& engine = Responsive();
  if (const auto* holders = listSceneBitmap()->at(scene->name()).ptr<platform::Record>())
    for (const std::string& id : holders->keys())
      if (id.find("_side") != std::string::npos && !holders->at(id).isNothing() && engine)
        engine->totalApplyDesign(holders->at(id), false);
  if (scene->section) {
    scene->section->setCacheAsBitmap(false);
    if (engine) engine->totalApplyDesign(Value(scene->section), false);
    if (auto* parent = scene->section->parent()) parent->removeChild(scene->section.get());
  }
  scene->defineUnload();
}

// Freezing replaces the actual scene by a still picture and unloads it; unfreezing puts the
// section back and reloads its design. The callback is used only when unfreezing. A scene without
// a section cannot be frozen.
void ORVCore::freezeScene(bool value, const Value& callback) {
  ScenePtr current = actualScene();
  if (!current || !current->section) return;
  const Value section(current->section);
  if (value) {
    auto holder = std::make_shared<platform::MovieClip>();
    if (auto* layer = kaLIpe::containerOf(sections())) layer->addChild(holder);
    const Value capture(holder);
    // The picture must be taken before unloadDesignScene, which drops the section's design and
    // removes it from the display.
    if (Pixel()) Pixel()->Snap(section, capture);
    writeMember(sections(), "capture", capture);
    unloadDesignScene(current);
    current->enabled(false);
    return;
  }
  if (auto* layer = kaLIpe::containerOf(sections())) layer->addChild(current->section);
  current->defineOpenBeforeLoad();
  loadDesignScene(current,
                  coreStep(
                      *this,
                      [weak = std::weak_ptr<plug::SceneInterface>(current), callback](ORVCore& c) {
                        // Runs once the design is loaded, and until then the picture stays in the
                        // layer. The scene is held weakly, so this pending step does not keep it
                        // alive. Input is enabled and the picture removed before the callback is
                        // launched.
                        if (auto frozen = weak.lock()) frozen->enabled(true);
                        const Value capture = readMember(sections(), "capture");
                        if (auto* d = kaLIpe::displayOf(capture))
                          if (auto* p = d->parent()) p->removeChild(d);
                        if (!callback.isNothing() && c.Misc()) c.Misc()->Launch(callback);
                      },
                      "freezeScene_end"));
}

// Last set-up, called by loadIsComplete at 100 %, when the texts, values and designs have had
// their turn to load. The scenes take their values first.
void ORVCore::defineValuesAfterLoad() {
  for (const ScenePtr& scene : listScene) scene->defineValuesAfterLoad();
  auto& stageObject = platform::Stage::current();
  const std::string quality = kaLIpe::textOf(dataValues()->at("quality"));
  stageObject.setQuality(quality.empty() ? "LOW" : quality);
  stageObject.setFrameRate(30);
  if (auto* background = kaLIpe::displayOf(back()); background && screen()) {
    // The background is centred, and a picture larger than the stage overflows equally on both
    // sides: 1280 wide on a stage of 1024 gives x -128.
    background->setX((screen()->at("stageWidth").toNumber() - background->width()) / 2);
    background->setY((screen()->at("stageHeight").toNumber() - background->height()) / 2);
  }
  // The open functions of the contest windows are the step screen's.
  if (auto step = std::dynamic_pointer_cast<ORVStep>(
          listSceneByName->at("step").as<plug::SceneInterface>())) {
    // The windows get functions that hold the step scene weakly: they do nothing if it is gone. If
    // the step scene is not found at all, the windows receive no open function.
    std::weak_ptr<ORVStep> weak = step;
    auto opener = [weak](void (ORVStep::*open)(), const char* name) {
      return Value(platform::Function::make(
          [weak, open](const platform::Args&) {
            if (auto s = weak.lock()) ((*s).*open)();
            return Value();
          },
          0, -1, name));
    };
    writeMember(windowLogProfil(), "functionOpen",
                opener(&ORVStep::defineLogProfil, "defineLogProfil"));
    writeMember(windowLogSub(), "functionOpen", opener(&ORVStep::defineLogSub, "defineLogSub"));
    writeMember(windowScore(), "functionOpen", opener(&ORVStep::defineScore, "defineScore"));
  }
  ORVInterfaces::defineGlobal();
  // The callback set in defineEvents reports changes; this call applies the state of the
  // connection as it is now.
  resumeByConnection(Tools::hasInternet());
  loadImageFromList();
  Constants::applyApplicationName(readMember(textByLanguage(), "applicationName"));
  // The shortcuts are filled at this late point. Code that runs earlier, such as
  // defineAndOpenScene, looks the scenes up in listSceneByName.
  sceneHome() = listSceneByName->at("home").as<plug::SceneInterface>();
  sceneWay() = listSceneByName->at("way").as<plug::SceneInterface>();
  sceneStep() = listSceneByName->at("step").as<plug::SceneInterface>();
  sceneCredits() = listSceneByName->at("credits").as<plug::SceneInterface>();
  sceneBookmark() = listSceneByName->at("bookmark").as<plug::SceneInterface>();
  sceneSetting() = listSceneByName->at("setting").as<plug::SceneInterface>();
  sceneSearch() = listSceneByName->at("search").as<plug::SceneInterface>();
}

}  // namespace orv
