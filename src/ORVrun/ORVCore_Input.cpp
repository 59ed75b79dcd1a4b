// The core's input registries, pointer and touch dispatch, and the frame loop.
#include <cmath>

#include "ORVrun/CoreFlags.h"
#include "ORVrun/CoreInputState.h"
#include "ORVrun/ORVCore.h"
#include "insert/Constants.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/DisplayObject.h"
#include "platform/input/MouseEvent.h"
#include "platform/input/TouchEvent.h"
#include "platform/value/Function.h"

namespace orv {

using platform::Value;

namespace {

// Turns stage events into calls of the handlers registered for the loop, the pointer and touches.
// A stage listener finds the core, the core's handler checks the flags and updates the shared
// input state, and the matching registry is then dispatched for the current scene. Until a real
// touch event arrives, the pointer also stands in for a finger, so touch handlers work with a
// mouse. State is written before the handlers run, so they read the current values.
CoreInputState& input() {
  return CoreInputState::current();
}
CoreFlags& flags() {
  return CoreFlags::current();
}

// A press that stays within this many design units of its start is a tap.
constexpr double kTapTolerance = 20;

// Stops pointer, wheel and touch handling alike. The frame loop checks only the pause flag, so it
// keeps running while input is locked.
bool inputOff() {
  const CoreFlags& f = flags();
  return f.isLocked || f.isPaused;
}

double ratio() {
  const auto& metrics = ORVCore::screen();
  const double r = metrics ? metrics->at("ratio").toNumber() : 1;
  // Positions are divided by this value, so a missing, infinite, zero or negative ratio falls back
  // to 1.
  return std::isfinite(r) && r > 0 ? r : 1;
}

// The event's stage position in design units.
struct DesignPoint {
  double x = 0, y = 0;
};
DesignPoint designPoint(const Value& event) {
  const auto* e = event.ptr<platform::PointerEvent>();
  if (!e) return {};
  const double r = ratio();
  // With a ratio of 1.5, a stage position of 300 becomes 200 design units.
  return {e->stageX / r, e->stageY / r};
}

// Runs a registry's call; the toolkit traces a call that fails and answers false.
void run(const Value& call, const Value& leading = Value()) {
  if (const auto& misc = Constants::MISC()) {
    misc->Launch(call, leading);
    return;
  }
  ORVCore::traceFailure("dispatch", "no toolkit to run the handlers");
}

void dispatch(InputRegistry& registry, const Value& leading = Value()) {
  // The leading value, a touch record for the touch registries, is handed to the toolkit with each
  // call; pointer and loop handlers get an empty one.
  registry.dispatch(flags().actualSceneName, [&](const Value& call) { run(call, leading); });
}

RegistryEntry entry(const Value& call, const std::string& scene, bool active,
                    const Value& element = Value()) {
  return RegistryEntry{call, active, scene, element};
}

void setEntry(InputRegistry& registry, const char* operation, const std::string& id, bool active) {
  // An unknown id changes nothing and is traced, which shows up a misspelt or already removed
  // registration.
  if (!registry.setActive(id, active)) ORVCore::traceFailure(operation, "no entry \"" + id + "\"");
}

void removeTouchEntry(InputRegistry& registry, const char* operation, const std::string& id) {
  if (!registry.remove(id)) ORVCore::traceFailure(operation, "no entry \"" + id + "\"");
}

std::string touchKey(const Value& event) {
  const auto* e = event.ptr<platform::TouchEvent>();
  // The touch point's number as text is the key in listTouch; an event of another type gives an
  // empty key.
  return e ? platform::numberToText(e->touchPointID) : std::string();
}

Value touchRecord(const std::string& id, DesignPoint at) {
  return Value(platform::makeRecord({{"x", at.x}, {"y", at.y}, {"id", id}}));
}

// The touch steps, shared by the native touch events and the pointer's stand-in.
void touchBegin(const std::string& id, DesignPoint at) {
  CoreInputState& s = input();
  // Only an id not yet held raises the count. A second begin for the same id, as repeated wheel
  // steps produce, just refreshes its position and calls the handlers again.
  if (s.listTouch->at(id).isNothing()) {
    ++s.numberTouch;
    s.listAllTouch.push_back(id);
  }
  const Value record = touchRecord(id, at);
  s.listTouch->put(id, record);
  dispatch(s.touchBegin, record);
}

void touchMove(const std::string& id, DesignPoint at) {
  CoreInputState& s = input();
  // A move without a begin is dropped. This is what keeps a mouse hovering with no button down
  // from reaching the touch handlers.
  if (s.listTouch->at(id).isNothing()) return;
  const Value record = touchRecord(id, at);
  s.listTouch->put(id, record);
  dispatch(s.touchMove, record);
}

void touchEnd(const std::string& id) {
  CoreInputState& s = input();
  const Value last = s.listTouch->at(id);
  // The end carries no position of its own, so the handlers get the last one recorded, or null for
  // an id that was not held. They run before the count drops, so numberTouch still includes the
  // finger being lifted.
  dispatch(s.touchEnd, last.isNothing() ? Value::null() : last);
  // Ending an id that was not held must leave the count alone, or it would fall below the number
  // of fingers down.
  if (!last.isNothing()) {
    --s.numberTouch;
    std::erase(s.listAllTouch, id);
  }
  // The key stays with null as its value, which makes the next begin with this id count as new.
  s.listTouch->put(id, Value::null());
}

// Stops the pointer standing in for touches, at the first real touch event.
void realTouch() {
  // Without this, a device that sends both touch and mouse events would report one finger twice.
  // It stays off until addStageListeners runs again.
  input().pointerEmulation = false;
}

}  // namespace

CoreInputState& CoreInputState::current() {
  // The state belongs to the current runtime, so every caller within it shares the same registries
  // and mouse record.
  return platform::Runtime::current().get<CoreInputState>();
}

// ---- Flags ----

bool& ORVCore::isPaused() {
  // This accessor and those below return references: assigning through them changes the shared
  // flags that the stage handlers read.
  return flags().isPaused;
}
bool& ORVCore::isLocked() {
  return flags().isLocked;
}
bool& ORVCore::isWindowLocked() {
  return flags().isWindowLocked;
}
bool& ORVCore::isOpening() {
  return flags().isOpening;
}
bool& ORVCore::sectionEnable() {
  return flags().sectionEnable;
}
std::string& ORVCore::actualSceneName() {
  return flags().actualSceneName;
}
bool& ORVCore::isOpenAndActivated() {
  return flags().isOpenAndActivated;
}

// ---- Registries ----

void ORVCore::addGlobalLoop(const std::string& id, const Value& call, const std::string& scene,
                            bool active, const Value& element) {
  // Entries are kept by id, and that id is what the matching set and remove calls need later.
  input().loop.put(id, entry(call, scene, active, element));
}
void ORVCore::addGlobalDown(const std::string& id, const Value& call, const std::string& scene,
                            bool active, const Value& element) {
  input().down.put(id, entry(call, scene, active, element));
}
void ORVCore::addGlobalUp(const std::string& id, const Value& call, const std::string& scene,
                          bool active, const Value& element) {
  input().up.put(id, entry(call, scene, active, element));
}
void ORVCore::addGlobalMove(const std::string& id, const Value& call, const std::string& scene,
                            bool active, const Value& element) {
  input().move.put(id, entry(call, scene, active, element));
}
void ORVCore::addGlobalTouchBegin(const std::string& id, const Value& call,
                                  const std::string& scene, bool active) {
  input().touchBegin.put(id, entry(call, scene, active));
}
void ORVCore::addGlobalTouchMove(const std::string& id, const Value& call, const std::string& scene,
                                 bool active) {
  input().touchMove.put(id, entry(call, scene, active));
}
void ORVCore::addGlobalTouchEnd(const std::string& id, const Value& call, const std::string& scene,
                                bool active) {
  input().touchEnd.put(id, entry(call, scene, active));
}

void ORVCore::setGlobalLoop(const std::string& id, bool active) {
  setEntry(input().loop, "setGlobalLoop", id, active);
}
void ORVCore::setGlobalDown(const std::string& id, bool active) {
  setEntry(input().down, "setGlobalDown", id, active);
}
void ORVCore::setGlobalUp(const std::string& id, bool active) {
  setEntry(input().up, "setGlobalUp", id, active);
}
void ORVCore::setGlobalMove(const std::string& id, bool active) {
  setEntry(input().move, "setGlobalMove", id, active);
}
void ORVCore::setGlobalTouchBegin(const std::string& id, bool active) {
  setEntry(input().touchBegin, "setGlobalTouchBegin", id, active);
}
void ORVCore::setGlobalTouchMove(const std::string& id, bool active) {
  setEntry(input().touchMove, "setGlobalTouchMove", id, active);
}
void ORVCore::setGlobalTouchEnd(const std::string& id, bool active) {
  setEntry(input().touchEnd, "setGlobalTouchEnd", id, active);
}

void ORVCore::removeGlobalLoop(const std::string& id) {
  // Loop and pointer removals ignore whether the id was known, so they can be repeated quietly;
  // the touch removals below trace an unknown id.
  input().loop.remove(id);
}
void ORVCore::removeGlobalDown(const std::string& id) {
  input().down.remove(id);
}
void ORVCore::removeGlobalUp(const std::string& id) {
  input().up.remove(id);
}
void ORVCore::removeGlobalMove(const std::string& id) {
  input().move.remove(id);
}
void ORVCore::removeGlobalTouchBegin(const std::string& id) {
  removeTouchEntry(input().touchBegin, "removeGlobalTouchBegin", id);
}
void ORVCore::removeGlobalTouchMove(const std::string& id) {
  removeTouchEntry(input().touchMove, "removeGlobalTouchMove", id);
}
void ORVCore::removeGlobalTouchEnd(const std::string& id) {
  removeTouchEntry(input().touchEnd, "removeGlobalTouchEnd", id);
}

void ORVCore::enableSwip(bool) {}
void ORVCore::swapSwip() {}

InputRegistry& ORVCore::listFunctionLoop() {
  return input().loop;
}
InputRegistry& ORVCore::listFunctionDownScene() {
  return input().down;
}
InputRegistry& ORVCore::listFunctionUpScene() {
  return input().up;
}
InputRegistry& ORVCore::listFunctionMoveScene() {
  return input().move;
}
InputRegistry& ORVCore::listFunctionTouchBegin() {
  return input().touchBegin;
}
InputRegistry& ORVCore::listFunctionTouchMove() {
  return input().touchMove;
}
InputRegistry& ORVCore::listFunctionTouchEnd() {
  return input().touchEnd;
}

MouseRecord& ORVCore::mouse() {
  return input().mouse;
}
std::shared_ptr<platform::Record>& ORVCore::listTouch() {
  return input().listTouch;
}
int& ORVCore::numberTouch() {
  return input().numberTouch;
}
std::vector<std::string>& ORVCore::listAllTouch() {
  return input().listAllTouch;
}

// ---- Stage handlers ----

void ORVCore::loopGlobal(const Value&) {
  // Pausing halts the registered loop calls, but the stage listener stays attached, so clearing
  // the flag is enough to restart them.
  if (flags().isPaused) return;
  dispatch(input().loop);
}

void ORVCore::downSceneGlobal(const Value& event) {
  if (inputOff()) return;
  CoreInputState& s = input();
  const DesignPoint at = designPoint(event);
  // Each press starts out as a tap; moveSceneGlobal withdraws that once the pointer strays too far
  // from xInit and yInit.
  s.mouse.click = true;
  s.mouse.down = true;
  s.mouse.xInit = at.x;
  s.mouse.yInit = at.y;
  s.mouse.move = false;
  dispatch(s.down);
  if (s.pointerEmulation) touchBegin("mouse", at);
}

void ORVCore::upSceneGlobal(const Value& event) {
  if (inputOff()) return;
  CoreInputState& s = input();
  const DesignPoint at = designPoint(event);
  // The click flag is left as it is: an up handler reads it to tell a tap from a drag.
  s.mouse.down = false;
  s.mouse.x = at.x;
  s.mouse.y = at.y;
  dispatch(s.up);
  if (s.pointerEmulation) touchEnd("mouse");
}

void ORVCore::moveSceneGlobal(const Value& event) {
  if (inputOff()) return;
  CoreInputState& s = input();
  const DesignPoint at = designPoint(event);
  MouseRecord& m = s.mouse;
  // The previous position is saved before it is overwritten, so handlers can work out the step,
  // for instance from 100 to 108 as 8.
  m.xMemo = m.x;
  m.yMemo = m.y;
  m.x = at.x;
  m.y = at.y;
  // Each axis is checked by itself: 15 units right and 15 down is still a tap, 21 on one axis is
  // not. Returning to the start does not restore the tap; only a new press does.
  if (std::abs(m.x - m.xInit) > kTapTolerance || std::abs(m.y - m.yInit) > kTapTolerance) {
    m.move = true;
    m.click = false;
  }
  dispatch(s.move);
  if (s.pointerEmulation) touchMove("mouse", at);
}

void ORVCore::wheelSceneGlobal(const Value& event) {
  // The wheel serves only as a second finger for the mouse, so it has no effect once real touches
  // are in use. Turning it up puts the finger down at the pointer or moves it there, and any other
  // delta lifts it.
  if (inputOff() || !input().pointerEmulation) return;
  const auto* e = event.ptr<platform::MouseEvent>();
  if (e && e->delta > 0)
    touchBegin("mouseSecond", designPoint(event));
  else
    touchEnd("mouseSecond");
}

void ORVCore::touchBeginGlobal(const Value& event) {
  // Called before the flag check, so that even a touch arriving while input is locked or paused
  // ends the emulation.
  realTouch();
  if (inputOff()) return;
  touchBegin(touchKey(event), designPoint(event));
}

void ORVCore::touchMoveGlobal(const Value& event) {
  realTouch();
  if (inputOff()) return;
  touchMove(touchKey(event), designPoint(event));
}

void ORVCore::touchEndGlobal(const Value& event) {
  realTouch();
  if (inputOff()) return;
  touchEnd(touchKey(event));
}

// ---- Stage listeners ----

namespace {

using Handler = void (ORVCore::*)(const Value&);

// A listener that finds the core when the event comes, so it never outlives it.
Value listener(Handler handler) {
  return Value(platform::Function::make1([handler](const Value& event) {
    // Once the core is gone the event is simply dropped.
    if (const auto& core = Constants::CORE()) ((*core).*handler)(event);
  }));
}

struct StageWord {
  const char* word;  // the toolkit's event word
  const char* name;  // the registration's name
  Handler handler;
};
// Both attaching and detaching walk this table, so a new row is enough to add an event. The names
// must differ, since removal goes by name.
constexpr StageWord kStageWords[] = {
    {"ENTER_FRAME", "coreLoopGlobal", &ORVCore::loopGlobal},
    {"MOUSE_DOWN", "coreDownSceneGlobal", &ORVCore::downSceneGlobal},
    {"MOUSE_UP", "coreUpSceneGlobal", &ORVCore::upSceneGlobal},
    {"MOUSE_MOVE", "coreMoveSceneGlobal", &ORVCore::moveSceneGlobal},
    {"MOUSE_WHEEL", "coreWheelSceneGlobal", &ORVCore::wheelSceneGlobal},
};
struct TouchType {
  const char* type;
  Handler handler;
};
constexpr TouchType kTouchTypes[] = {
    {platform::events::kTouchBegin, &ORVCore::touchBeginGlobal},
    {platform::events::kTouchMove, &ORVCore::touchMoveGlobal},
    {platform::events::kTouchEnd, &ORVCore::touchEndGlobal},
};

}  // namespace

void ORVCore::addStageListeners(bool nativeTouch) {
  const auto& stage = Constants::STAGE();
  const auto& misc = Constants::MISC();
  if (!stage || !misc) {
    traceFailure("addStageListeners", "no stage or no toolkit");
    return;
  }
  // Detaching first keeps a second call from attaching the listeners twice, which would run every
  // handler twice per event. It must come before the new stage is stored, because it works on the
  // stage remembered from the last call.
  removeStageListeners();
  CoreInputState& s = input();
  s.stage = stage;
  s.pointerEmulation = true;
  for (const StageWord& w : kStageWords)
    misc->AddEvents(Value(stage), listener(w.handler), w.word, w.name);
  if (!nativeTouch) return;
  for (const TouchType& t : kTouchTypes) {
    Value fn = listener(t.handler);
    stage->addEventListener(t.type, fn);
    // The very function that was added is kept, because removeEventListener needs the same one to
    // find the listener.
    s.stageListeners.emplace_back(t.type, fn);
  }
}

void ORVCore::removeStageListeners() {
  CoreInputState& s = input();
  auto stage = std::dynamic_pointer_cast<platform::DisplayObject>(s.stage.lock());
  // Forgetting the stage first makes a repeated call return early.
  s.stage.reset();
  if (!stage) return;
  if (const auto& misc = Constants::MISC())
    for (const StageWord& w : kStageWords) misc->RemoveEvents(Value(stage), w.name);
  for (const auto& [type, fn] : s.stageListeners) stage->removeEventListener(type, fn);
  s.stageListeners.clear();
}

// Writes to the runtime's trace as well as to the error trace, and can be called without a core
// instance.
void ORVCore::traceFailure(const std::string& operation, const std::string& text) {
  platform::Runtime::current().trace().write("ORVCore." + operation + ": " + text);
  tError(operation, text);
}

}  // namespace orv
