// The root's life cycle: the outer clip, the start record and the deferred start of the
// core.
#include "ORVrun/ORVRoot.h"

#include "ORVrun/ORVCore.h"
#include "ORVrun/SplashLayout.h"
#include "insert/Constants.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayEvents.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"

namespace orv {

using platform::Value;

namespace {

// One record per runtime, reached through state(), so the static accessors of ORVRoot share the
// same values wherever they are called from.
struct RootState {
  Value actualScene = Value::null();
  std::string prevLog;
  bool isDevice = true;
};

RootState& state() {
  return platform::Runtime::current().get<RootState>();
}

}  // namespace

const platform::ClassInfo& ORVRoot::staticClassInfo() {
  static platform::ClassInfo info("ORVRoot", &platform::MovieClip::staticClassInfo(), "");
  return info;
}

ORVRoot::ORVRoot() = default;
ORVRoot::~ORVRoot() = default;

Value& ORVRoot::actualScene() {
  return state().actualScene;
}
std::string& ORVRoot::prevLog() {
  return state().prevLog;
}
bool& ORVRoot::isDevice() {
  return state().isDevice;
}

// The caller has to keep the returned root: the stage listener holds it weakly, so once the root
// is gone the clip's arrival on the stage starts nothing.
std::shared_ptr<ORVRoot> ORVRoot::create(const Value& document) {
  getPrevLog();
  auto& rt = platform::Runtime::current();
  // The cast also gives null when the created object is not a MovieClip, so that case ends in the
  // same refusal as having no object at all.
  auto outer = std::dynamic_pointer_cast<platform::MovieClip>(rt.classes().create("ORVScene"));
  if (!outer) {
    // tError ends in the empty t, so the runtime's trace on the next line is what carries the
    // message out.
    tError("ORVRoot", "the shell has no ORVScene clip: nothing can start");
    rt.trace().write("ORVRoot: the shell has no ORVScene clip; the application cannot start");
    return nullptr;
  }
  auto root = std::make_shared<ORVRoot>();
  root->misc_ = kaLIpe::MiscTools::create(document);
  root->scene = outer;
  SplashLayout::placeShellSplash(Value(outer));
  actualScene() = Value(outer);
  root->actualRoot = document;
  // The root owns the clip through scene and the clip owns its listener. A strong capture would
  // close that ring and neither would be released.
  std::weak_ptr<ORVRoot> weak = root;
  outer->addEventListener(platform::events::kAddedToStage, Value(platform::Function::make1(
                                                               [weak](const Value& event) {
                                                                 if (auto self = weak.lock())
                                                                   self->init(event);
                                                               },
                                                               "ORVRoot.init")));
  isDevice() = true;
  return root;
}

// A clip announces its arrival each time it is put on the stage again. The flag lets only the
// first arrival through, since a second would replace the core and begin another countdown.
void ORVRoot::init(const Value&) {
  if (initialised_) return;
  initialised_ = true;
  // The core exists from here on but gets its init only when the countdown ends. The countdown's
  // callback uses core_ without a test, which holds because it is set before the countdown is
  // registered.
  core_ = ORVCore::create();
  // The countdown holds the root weakly: the start record, which names the document
  // object, is made when it runs.
  std::weak_ptr<ORVRoot> weak = std::static_pointer_cast<ORVRoot>(shared_from_this());
  misc_->CountdownLaunch(Value(platform::Function::make0(
                             [weak] {
                               if (auto self = weak.lock()) self->core_->init(self->startRecord());
                             },
                             "ORVCore.init")),
                         10);
}

// The record can outlive this call in the core's hands, and the root owns the core, so the
// callback holds the root weakly. The document is read from its weak holder at the moment of the
// call, and `master` is a fresh empty record each time.
Value ORVRoot::startRecord() {
  std::weak_ptr<ORVRoot> weak = std::static_pointer_cast<ORVRoot>(shared_from_this());
  return Value(platform::makeRecord({
      {"directLaunch", true},
      {"modulePath", ""},
      {"callback", Value(platform::Function::make0(
                       [weak] {
                         if (auto self = weak.lock()) self->start();
                       },
                       "ORVRoot.start"))},
      {"scene", Value(scene)},
      {"root", actualRoot.value()},
      {"stage", Value(std::static_pointer_cast<platform::Object>(Constants::STAGE()))},
      {"master", Value(std::make_shared<platform::Record>())},
  }));
}

// core_ is null until init has run, so here and in pause, resume and destroy an earlier call does
// nothing.
void ORVRoot::start() {
  if (core_) core_->start();
}
void ORVRoot::pause() {
  if (core_) core_->pause();
}
void ORVRoot::resume() {
  if (core_) core_->resume();
}
void ORVRoot::destroy() {
  if (core_) core_->destroy();
}

// Measured on the `_Screen` child and not on the clip itself, whose bounds follow all its content.
// Without a scene or that child the answer is 0, so a caller that divides by it must check first.
double ORVRoot::width() const {
  auto reference = scene ? scene->getChildByName("_Screen") : nullptr;
  return reference ? reference->width() : 0;
}
double ORVRoot::height() const {
  auto reference = scene ? scene->getChildByName("_Screen") : nullptr;
  return reference ? reference->height() : 0;
}

// The store is optional: without one, reading gives a default Value, and setShareVar drops the
// write without a trace.
Value ORVRoot::getShareVar(const std::string& key) {
  auto* store = platform::Runtime::current().find<platform::KeyValueStore>();
  return store ? store->read(key) : Value();
}

void ORVRoot::setShareVar(const std::string& key, const Value& value) {
  if (auto* store = platform::Runtime::current().find<platform::KeyValueStore>())
    store->write(key, value);
}

// The runtime offers no memory counter; nothing calls this.
std::string ORVRoot::getMemory() {
  return "0.000";
}

}  // namespace orv
