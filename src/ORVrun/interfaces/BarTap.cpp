/*
 * Turns separate press and release events into taps. A press handler records the clip in the
 * runtime's TapState, and the release handler asks isTap whether that same clip is being released
 * while the core still reports a click, then clears the record and runs the callback. The press
 * record is shared by all clips set up with listen, so one button at most is pressed at a time.
 * The core and its toolkit must exist before listen is called, as without the toolkit nothing is
 * registered.
 */
#include "ORVrun/interfaces/BarTap.h"

#include "ORVrun/CoreInputState.h"
#include "ORVrun/ORVCore.h"
#include "kaLIpe/Global/WeakValue.h"
#include "kaLIpe/VodedI/MiscTools.h"
#include "platform/core/Runtime.h"
#include "platform/value/Function.h"

namespace orv {

using platform::Value;

namespace {

struct TapState {
  // Held weakly, so remembering a press does not keep a removed button alive.
  kaLIpe::WeakValue pressed;
  // The press event the innermost listening clip took (its ancestors' listeners see the
  // same event bubble up and leave it).
  kaLIpe::WeakValue claimed;
};
TapState& state() {
  return platform::Runtime::current().get<TapState>();
}

// No core counts as no input, just like a locked or paused one.
bool inputOn() {
  auto core = ORVCore::instance();
  return core && !core->isLocked() && !core->isPaused();
}

}  // namespace

Value BarTap::pressed() {
  return state().pressed.value();
}

// The test for nothing matters: with no button pressed, pressed() is empty too, and an empty clip
// could otherwise compare equal to it.
bool BarTap::isTap(const Value& clip) {
  const MouseRecord& mouse = ORVCore::mouse();
  return inputOn() && mouse.down && mouse.click && !clip.isNothing() && pressed() == clip;
}

void BarTap::listen(const Value& clip, const std::string& name, Call call) {
  auto& misc = ORVCore::Misc();
  if (!misc) return;
  kaLIpe::WeakValue weak(clip);
  const Value press(platform::Function::make(
      [weak](const platform::Args& args) {
        const Value self = weak.value();
        const Value event = args.empty() ? Value() : args[0];
        // When a button lies inside another listening clip, the inner handler runs first and
        // claims the event. The outer one then finds it claimed and returns, leaving the inner
        // clip as the pressed one.
        if (!event.isNothing() && state().claimed.value() == event) return Value();
        // Claimed even while input is off, so an ancestor does not handle a press that the inner
        // clip has already refused.
        state().claimed = event;
        if (inputOn()) {
          state().pressed = self;
        } else {
          // The core takes no input: the button keeps its released look.
          state().pressed = Value::null();
          ORVCore::upButton(self);
        }
        return Value();
      },
      0, -1, name + "Press"));
  const Value release(platform::Function::make(
      [weak, call = std::move(call)](const platform::Args&) {
        const Value self = weak.value();
        // The tap is judged before the record is cleared, since isTap reads it. Clearing comes
        // before the callback, so whatever the callback does starts with no button pressed.
        const bool tap = isTap(self);
        state().pressed = Value::null();
        if (tap && call) call(self);
        return Value();
      },
      0, -1, name + "Release"));
  misc->AddEvents(clip, press, "MOUSE_DOWN", name + "Press");
  // Any release ends the press: a later release on the button begins no tap of its own.
  if (auto core = ORVCore::instance())
    core->addGlobalUp(
        "barTapRelease",
        Value(platform::Function::make0([] { state().pressed = Value::null(); }, "barTapRelease")));
  misc->AddEvents(clip, release, "MOUSE_UP", name + "Release");
}

// The pressed clip is neither read nor cleared here, so this handler does not depend on where the
// press began.
void BarTap::listenRelease(const Value& clip, const std::string& name, Call call) {
  auto& misc = ORVCore::Misc();
  if (!misc) return;
  kaLIpe::WeakValue weak(clip);
  misc->AddEvents(clip,
                  Value(platform::Function::make(
                      [weak, call = std::move(call)](const platform::Args&) {
                        if (inputOn() && call) call(weak.value());
                        return Value();
                      },
                      0, -1, name + "Release")),
                  "MOUSE_UP", name + "Release");
}

}  // namespace orv
