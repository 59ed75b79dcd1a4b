// The core's life cycle: init, the start once loading ends, pause, resume, the connection
// handler and the tear-down; the scene getters.
#include "ORVrun/CoreClips.h"
#include "ORVrun/CoreServices.h"
#include "ORVrun/ORVBridge.h"
#include "ORVrun/ORVCore.h"
#include "insert/Tools.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Media/FileProcess.h"
#include "kaLIpe/Media/SoundProcess.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/value/Function.h"
#include "plug/ResponsiveTools.h"
#include "plug/SceneInterface.h"

namespace orv {

using kaLIpe::readMember;
using kaLIpe::writeMember;
using platform::Value;

// Carries the core from its first setup through opening, pausing and tear-down. init registers the
// instance and prepares paths and values before it starts loading; start then plays the jingle if
// there is one, and start__endJingle opens the application when it ends or at once without it.
// Pause and resume act on the current scene and on any external content. The scene getters look
// scenes up by name or by place in the history and give null when there is none.
void ORVCore::init(const Value& params) {
  auto& services = CoreServices::current();
  // An instance already registered is kept. The core must be owned by a shared pointer, or
  // shared_from_this throws.
  if (!services.instance) services.instance = std::static_pointer_cast<ORVCore>(shared_from_this());
  dataParams() = params;
  pathDefault() = getPath(ORVBridge::pathRoot(), pathDefault());
  t("init: data root " + pathDefault());
  defineValuesFirst();
  load();
}

void ORVCore::start() {
  const Value jingle = dataValues() ? dataValues()->at("audioJingle") : Value();
  const auto items = kaLIpe::itemsOf(jingle);
  // The jingle needs a list of at least two items and a sound service; otherwise the application
  // opens directly.
  if (jingle.isList() && items.size() >= 2 && Sound()) {
    // The sound may outlast the core, so its end callback holds only a weak reference.
    std::weak_ptr<ORVCore> weak = std::static_pointer_cast<ORVCore>(shared_from_this());
    auto end = platform::Function::make0(
        [weak] {
          if (auto self = weak.lock()) self->start__endJingle();
        },
        "start__endJingle");
    const Value play =
        Sound()->PlaySound(items[0], items[1], Value(platform::makeRecord({{"fonctionEnd", end}})));
    if (play.isNothing()) {
      // Missing, not loaded, or a sound that plays only once at a time and plays already:
      // no end would ever come.
      traceFailure("start", "the start jingle \"" + kaLIpe::textOf(items[0]) + " , " +
                                kaLIpe::textOf(items[1]) +
                                "\" cannot play; the start goes on without it");
      start__endJingle();
      return;
    }
    const Value animation = clipValueAt(readMember(splash(), "contain"), {"_Animation"});
    if (auto* clip = kaLIpe::displayOf(animation))
      if (auto* timeline = dynamic_cast<platform::MovieClip*>(clip)) timeline->play();
    // The application is not open yet: the jingle's end callback does that.
    return;
  }
  start__endJingle();
}

void ORVCore::start__endJingle() {
  // Once: a jingle that could not play at once (one with a countdown) may still end later.
  if (isOpenAndActivated()) return;
  // Clearing these flags lets the loop and input handlers run; isOpenAndActivated makes any later
  // call return at the top.
  isPaused() = false;
  isLocked() = false;
  isOpening() = false;
  isOpenAndActivated() = true;
  t("start: the application is open");

  ScenePtr current = actualScene();
  if (current) playMusic(current->labelMusic());

  // The splash moves left by its own width, so one 640 wide goes to -640, and is to be removed
  // afterwards. Short phones get a 0 in place of byFps(10).
  if (auto* splashClip = kaLIpe::displayOf(splash()); splashClip && Misc()) {
    Misc()->Next("disparision", splash(),
                 Value(platform::makeRecord({{"x", -splashClip->width()}})),
                 isPhoneShort() ? 0 : byFps(10), 0, Value::null(),
                 Value(platform::makeRecord({{"remove", true}})));
  }

  if (!kaLIpe::itemsOf(listWayDownloaded()).empty()) {
    const auto rate = kaLIpe::itemsOf(readMember(textByLanguage(), "rateBox"));
    // All five texts are needed; a shorter list shows no box.
    if (rate.size() >= 5)
      Tools::rateboxShow(kaLIpe::textOf(rate[0]), kaLIpe::textOf(rate[1]), kaLIpe::textOf(rate[2]),
                         kaLIpe::textOf(rate[3]), kaLIpe::textOf(rate[4]));
  }

  if (current) current->enabled(true);
  Tools::facebookConnect();
}

void ORVCore::pause() {
  // Without a current scene the pause flag stays as it was, but external content is still told to
  // pause.
  if (ScenePtr current = actualScene()) {
    isPaused() = true;
    current->pause();
  }
  if (actualExternal.isObject()) actualExternal.callMethod("pause");
}

void ORVCore::resume() {
  if (ScenePtr current = actualScene()) {
    // The flag is cleared before the scene resumes, so the scene already finds the core running.
    isPaused() = false;
    current->resume();
    if (Sound()) Sound()->Volume = 100;
  }
  if (actualExternal.isObject()) actualExternal.callMethod("resume");
}

void ORVCore::resumeByConnection(bool connected) {
  for (const ScenePtr& scene : listScene)
    if (scene->offers("resumeByConnection")) scene->resumeByConnection(connected);
  if (connected) Tools::facebookConnect();
}

void ORVCore::destroy() {
  // Detached first, so that no stage event reaches scenes being torn down. The current scene is
  // unloaded before all scenes are destroyed, and the movie itself goes last.
  removeStageListeners();
  if (Sound()) Sound()->cleanAllSounds();
  if (ScenePtr current = actualScene()) unloadDesignScene(current);
  for (const ScenePtr& scene : listScene) scene->destroy();
  const Value movieRoot = sceneRoot();
  if (movieRoot.isObject()) writeMember(movieRoot, "kaLIpeScriptList", Value::null());
  if (File()) File()->MovieUnload(clipValueAt(sceneInit(), {"_Scene"}));
}

ORVCore::ScenePtr ORVCore::actualScene() const {
  // The const_cast is needed only because the name's accessor is not const; the name is just read.
  // An unknown name gives null.
  return listSceneByName->at(const_cast<ORVCore*>(this)->actualSceneName())
      .as<plug::SceneInterface>();
}

void ORVCore::setActualScene(const std::string& name) {
  // A name without a registered scene is ignored, so the current scene stays.
  if (listSceneByName->at(name).as<plug::SceneInterface>()) actualSceneName() = name;
}

Value ORVCore::actualSection() const {
  ScenePtr current = actualScene();
  return current && current->section ? Value(current->section) : Value::null();
}

ORVCore::ScenePtr ORVCore::prevScene() const {
  const int at = actualHistoricPosition - 1;
  // At position 0 the index is -1, which yields null instead of reading outside the list;
  // nextScene does the same past the last entry.
  return at >= 0 && at < static_cast<int>(listHistoric.size()) ? listHistoric[at] : nullptr;
}

ORVCore::ScenePtr ORVCore::nextScene() const {
  const int at = actualHistoricPosition + 1;
  return at >= 0 && at < static_cast<int>(listHistoric.size()) ? listHistoric[at] : nullptr;
}

}  // namespace orv
