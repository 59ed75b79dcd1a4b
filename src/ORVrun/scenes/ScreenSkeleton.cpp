/*
 * Drives a screen from set-up to tear-down and leaves the content to virtual hooks. The
 * constructor stores the core, which define later needs to register the handlers and destroy needs
 * to remove them. Between the two, enabled compares the wanted state with isActive and calls the
 * open or the close hooks, while isOpening lets the first-open hook run once. Handler ids come
 * from name(), which must not change while the screen is registered.
 */
#include "ORVrun/scenes/ScreenSkeleton.h"

#include "ORVrun/CoreClips.h"
#include "ORVrun/ORVCore.h"
#include "ORVrun/ORVRoot.h"
#include "platform/display/DisplayObject.h"
#include "platform/value/Function.h"
#include "plug/ResponsiveTools.h"

namespace orv {

using platform::Value;

const platform::ClassInfo& ScreenSkeleton::staticClassInfo() {
  static platform::ClassInfo info("ScreenSkeleton", &plug::SceneInterface::staticClassInfo(), "");
  return info;
}

ScreenSkeleton::ScreenSkeleton()
    : listInterface(platform::makeRecord({{"header", true}, {"footer", true}})) {
  init();
}
ScreenSkeleton::~ScreenSkeleton() = default;

void ScreenSkeleton::init() {
  // The label is the derived screen's, which is not made yet: the root's traces write
  // nothing, so the line goes without it.
  ORVRoot::t("Initialisation");
  // Stored weakly, so a screen does not prolong the core's life. It is fetched only here: if there
  // is no core at construction, defineEvents and destroy do nothing for this screen.
  core_ = ORVCore::instance();
}

void ScreenSkeleton::t(const std::string& text) const {
  ORVRoot::t(text, traceLabel());
}
void ScreenSkeleton::tr() const {
  ORVRoot::tr(traceLabel());
}
void ScreenSkeleton::tError(const std::string& operation, const std::string& text) const {
  ORVRoot::tError(operation, text, traceLabel());
}

void ScreenSkeleton::define() {
  defineValuesBeforeLoad();
  defineEvents();
}

void ScreenSkeleton::defineValuesBeforeLoad() {
  const Value holder = Value(section);
  // With no mask or no metrics the resizing is skipped, but scene is still set below.
  if (platform::DisplayObject* mask = clipAt(holder, {"_Mask"}); mask && ORVCore::screen()) {
    mask->setWidth(ORVCore::screen()->at("stageWidth").toNumber());
    mask->setHeight(ORVCore::screen()->at("stageHeight").toNumber());
  }
  scene = clipValueAt(holder, {"_Scene"});
}

void ScreenSkeleton::defineEvents() {
  auto owner = core();
  if (!owner) return;
  // Weak, so that a registered handler does not own the screen; each call locks it first and does
  // nothing if the screen has gone. The screen must already be in a shared pointer when define is
  // called.
  std::weak_ptr<ScreenSkeleton> weak = std::static_pointer_cast<ScreenSkeleton>(shared_from_this());
  auto handler = [weak](void (ScreenSkeleton::*fn)(), const char* label) {
    return Value(platform::Function::make0(
        [weak, fn] {
          if (auto self = weak.lock()) ((*self).*fn)();
        },
        label));
  };
  // A screen named "A" registers "Adown", "Aup", "Amove" and "Aloop". destroy rebuilds these same
  // ids, so a suffix changed here must change there too.
  const std::string id = name();
  owner->addGlobalDown(id + "down", handler(&ScreenSkeleton::downSceneGlobal, "downSceneGlobal"),
                       id);
  owner->addGlobalUp(id + "up", handler(&ScreenSkeleton::upSceneGlobal, "upSceneGlobal"), id);
  owner->addGlobalMove(id + "move", handler(&ScreenSkeleton::moveSceneGlobal, "moveSceneGlobal"),
                       id);
  owner->addGlobalLoop(id + "loop", handler(&ScreenSkeleton::loopGlobal, "loopGlobal"), id);
}

void ScreenSkeleton::defineDesign() {
  if (auto& engine = ORVCore::Responsive()) markSection(*engine, name());
}

void ScreenSkeleton::enabled(bool state) {
  t(state ? "Activation" : "Désactivation");
  // Only a real change goes further, so the open and close hooks alternate, starting with an
  // opening. isActive is set before the hooks, which therefore see the new state, and a nested
  // call with the same state ends here.
  if (state == isActive) return;
  isActive = state;
  if (state) {
    defineOpen();
    start();
  } else {
    defineClose();
  }
}

void ScreenSkeleton::defineOpen() {
  // An override that neither calls this version nor repeats its steps loses the first-open hook
  // and leaves isOpening true.
  if (isOpening) {
    defineFirstOpen();
    isOpening = false;
  }
}

void ScreenSkeleton::start() {
  t("Start");
}

void ScreenSkeleton::destroy() {
  auto owner = core();
  if (!owner) return;
  const std::string id = name();
  owner->removeGlobalDown(id + "down");
  owner->removeGlobalUp(id + "up");
  owner->removeGlobalMove(id + "move");
  owner->removeGlobalLoop(id + "loop");
}

}  // namespace orv
