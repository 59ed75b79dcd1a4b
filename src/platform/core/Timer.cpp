/*
 * Wraps a loop interval in a scriptable, event-dispatching object. id_ holds the loop's timer id
 * and is 0 when stopped, so it doubles as the running flag; start(), stop() and setDelay() keep
 * the two in step.
 */
#include "platform/core/Timer.h"

#include "platform/core/Runtime.h"

namespace platform {

const ClassInfo& Timer::staticClassInfo() {
  static ClassInfo info("Timer", &EventDispatcher::staticClassInfo(), "utils", false);
  static const bool built = [] {
    info.prop<Timer>("running", [](Timer& t) { return t.running(); });
    info.prop<Timer>("currentCount", [](Timer& t) { return t.currentCount(); });
    info.prop<Timer>("delay", [](Timer& t) { return t.delay(); }, [](Timer& t, const Value& v) { t.setDelay(v.toNumber()); });
    info.prop<Timer>("repeatCount", [](Timer& t) { return t.repeatCount(); },
                     [](Timer& t, const Value& v) { t.setRepeatCount(v.toInt32()); });
    info.def<Timer>({"start"}, [](Timer& t, const Args&) { t.start(); return Value(); }, 0, 0);
    info.def<Timer>({"stop"}, [](Timer& t, const Args&) { t.stop(); return Value(); }, 0, 0);
    info.def<Timer>({"reset"}, [](Timer& t, const Args&) { t.reset(); return Value(); }, 0, 0);
    return true;
  }();
  (void)built;
  return info;
}

Timer::~Timer() { stop(); }

void Timer::start() {
  if (id_) return;
  // The loop gets a weak reference, so a running timer does not keep itself alive. The object must
  // be owned by a shared_ptr for this to yield anything.
  std::weak_ptr<Object> weak = weak_from_this();
  id_ = Runtime::current().loop().setInterval(delay_, [weak] {
    if (auto self = weak.lock()) static_cast<Timer&>(*self).tick();
  });
}

void Timer::stop() {
  if (!id_) return;
  // The timer may outlive the runtime, in which case there is no loop left to clear.
  if (Runtime* rt = Runtime::currentOrNull()) rt->loop().clearTimer(id_);
  id_ = 0;
}

void Timer::reset() {
  stop();
  count_ = 0;
}

void Timer::setDelay(double ms) {
  delay_ = ms;
  if (id_) {
    // The new delay counts from now, and the tick count is kept.
    stop();
    start();
  }
}

void Timer::tick() {
  ++count_;
  auto self = shared_from_this();  // listeners may drop the last other owner
  dispatch(events::kTimer);
  // Tested after the dispatch, so a listener's changes count: with a repeat count of 3, a reset()
  // during the third tick sets the count to 0 and no completion follows.
  if (repeatCount_ > 0 && count_ >= repeatCount_) {
    stop();
    dispatch(events::kTimerComplete);
  }
}

}  // namespace platform
