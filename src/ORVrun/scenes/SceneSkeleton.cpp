/*
 * Runs a scene's life cycle around virtual hooks: define finds the section's clips and registers
 * four handlers with the core, enabled switches between the open and close hooks, and destroy
 * takes the handlers out again. Both ends build the handler ids from name(), so the name must stay
 * the same between define and destroy. The core is held weakly, and registration and removal are
 * skipped once it is gone.
 */
#include "ORVrun/scenes/SceneSkeleton.h"

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVRoot.h"
#include "kaLIpe/Global/DisplayAccess.h"
#include "platform/display/DisplayObject.h"
#include "platform/value/Function.h"
#include "plug/ResponsiveTools.h"

namespace orv {

using platform::Value;

const platform::ClassInfo& SceneSkeleton::staticClassInfo() {
  static platform::ClassInfo info("SceneSkeleton", &plug::SceneInterface::staticClassInfo(), "");
  return info;
}

SceneSkeleton::SceneSkeleton() : core_(ORVCore::instance()) {}
SceneSkeleton::~SceneSkeleton() = default;

void SceneSkeleton::t(const std::string& text) const {
  ORVRoot::t(text, traceLabel());
}

void SceneSkeleton::define() {
  defineValuesBeforeLoad();
  defineEvents();
}

void SceneSkeleton::defineValuesBeforeLoad() {
  const Value holder = Value(section);
  // The mask is resized only when both it and the screen metrics exist; otherwise it keeps its own
  // size, and the content clip is still looked up.
  if (platform::DisplayObject* mask = clipAt(holder, {"_Mask"}); mask && ORVCore::screen()) {
    mask->setWidth(ORVCore::screen()->at("stageWidth").toNumber());
    mask->setHeight(ORVCore::screen()->at("stageHeight").toNumber());
  }
  scene = clipValueAt(holder, {"_Scene"});
}

void SceneSkeleton::defineEvents() {
  auto owner = core();
  if (!owner) return;
  // The handlers hold the scene weakly, so being registered does not keep it alive, and a call
  // after its end does nothing. shared_from_this needs a scene already owned by a shared pointer,
  // so this cannot run from a constructor.
  std::weak_ptr<SceneSkeleton> weak = std::static_pointer_cast<SceneSkeleton>(shared_from_this());
  auto handler = [weak](void (SceneSkeleton::*fn)()) {
    return Value(platform::Function::make0([weak, fn] {
      if (auto self = weak.lock()) ((*self).*fn)();
    }));
  };
  const std::string id = name();
  owner->addGlobalDown(id + "down", handler(&SceneSkeleton::downSceneGlobal), id);
  owner->addGlobalUp(id + "up", handler(&SceneSkeleton::upSceneGlobal), id);
  owner->addGlobalMove(id + "move", handler(&SceneSkeleton::moveSceneGlobal), id);
  owner->addGlobalLoop(id + "loop", handler(&SceneSkeleton::loopGlobal), id);
}

void SceneSkeleton::defineDesign() {
  if (auto& engine = ORVCore::Responsive()) markSection(*engine, name());
}

void SceneSkeleton::enabled(bool state) {
  t(state ? "Activation" : "Désactivation");
  // A repeated state is traced but runs no hook. As isActive starts false, a first call with false
  // closes nothing.
  if (state == isActive) return;
  isActive = state;
  if (state) {
    defineOpen();
    start();
  } else {
    defineClose();
  }
}

void SceneSkeleton::defineOpen() {
  if (isOpening) {
    // The flag falls after the hook, so defineFirstOpen still sees isOpening true.
    defineFirstOpen();
    isOpening = false;
  }
}

void SceneSkeleton::start() {
  t("Start");
}

void SceneSkeleton::destroy() {
  auto owner = core();
  if (!owner) return;
  const std::string id = name();
  owner->removeGlobalDown(id + "down");
  owner->removeGlobalUp(id + "up");
  owner->removeGlobalMove(id + "move");
  owner->removeGlobalLoop(id + "loop");
}

}  // namespace orv
