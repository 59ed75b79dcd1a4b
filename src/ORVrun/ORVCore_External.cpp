// External modules (the quiz of a step page): made from their class inside a container of
// a screen, then driven by the core's pause and resume; and the menu and volume stubs.
#include <exception>

#include "ORVrun/ORVCore.h"
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Media/SoundProcess.h"
#include "platform/core/Event.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayEvents.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/ScriptError.h"

namespace orv {

using kaLIpe::readMember;
using platform::Value;

namespace {

platform::ObjectPtr construct(const Value& moduleClass) {
  try {
    if (const auto* c = moduleClass.ptr<platform::ClassObject>()) return c->construct();
    if (moduleClass.isText())
      return platform::Runtime::current().classes().create(moduleClass.asText());
  } catch (const std::exception& e) {
    ORVCore::traceFailure("openExternal",
                          std::string("the module's construction failed: ") + e.what());
  }
  return nullptr;
}

// Calls the module's operation, tracing a failure instead of passing it on.
void callModule(const Value& module, const char* operation, const platform::Args& args = {}) {
  try {
    module.callMethod(operation, args);
  } catch (const std::exception& e) {
    ORVCore::traceFailure("openExternal",
                          std::string("the module's ") + operation + " failed: " + e.what());
  }
}

}  // namespace

Value ORVCore::openExternal(const Value& moduleClass, const Value& container, const Value& size,
                            const Value& callback, const std::string& path) {
  const platform::ObjectPtr made = construct(moduleClass);
  if (!made) {
    traceFailure("openExternal",
                 "the class \"" + kaLIpe::textOf(moduleClass) + "\" makes no module");
    return Value::null();
  }
  const Value module(made);
  Value givenSize = size;
  if (!givenSize.isObject()) {
    const auto& metrics = screen();
    const double width = metrics ? metrics->at("stageWidth").toNumber() : 0;
    const double height = metrics ? metrics->at("stageHeight").toNumber() : 0;
    givenSize = Value(platform::makeRecord(
        {{"width", width}, {"height", height}, {"stageWidth", width}, {"stageHeight", height}}));
  }
  const Value record = callback.isObject() ? callback : Value(platform::makeRecord());
  // The module is forgotten once its page takes it off the display (the step screen
  // closes it itself), so the core never calls a closed module again.
  if (auto* dispatcher = module.ptr<platform::EventDispatcher>()) {
    std::weak_ptr<ORVCore> weak = std::static_pointer_cast<ORVCore>(shared_from_this());
    std::weak_ptr<platform::Object> self = made;
    dispatcher->addEventListener(platform::events::kRemoved,
                                 Value(platform::Function::make1([weak, self](const Value& e) {
                                   auto core = weak.lock();
                                   auto held = self.lock();
                                   const auto* event = e.ptr<platform::Event>();
                                   if (core && held && event && event->target() == held &&
                                       core->actualExternal.object() == held.get())
                                     core->actualExternal = Value::null();
                                 })));
  }
  actualExternal = module;
  callModule(module, "init", {container, givenSize, record, path.empty() ? path : path + "/"});
  return module;
}

bool ORVCore::closeExternal() {
  if (!actualExternal.isObject()) return false;
  const Value module = actualExternal;
  actualExternal = Value::null();
  callModule(module, "close");
  return true;
}

void ORVCore::eventSetVolume(double level) {
  if (Sound()) Sound()->SetAllVolume(level);
}

void ORVCore::eventSetVolumeMusic(double level) {
  if (!Sound()) return;
  if (auto* group = Sound()->Sounds->at("musics").ptr<platform::Record>())
    group->put("volume", level);
}

void ORVCore::eventGoHome() {
  openScene("home");
}

}  // namespace orv
