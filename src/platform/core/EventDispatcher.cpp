/*
 * Keeps the listeners of an object, sorted by priority within each event type, and runs them when
 * an event is dispatched. dispatchEvent fixes the chain of parents first, then calls invoke on
 * each object for the capture, target and bubble phases. Broadcast types take another way: the
 * first listener enrols the object with the runtime's loop, the last removal withdraws it, and
 * deliverBroadcast runs the listeners without any parents. Both ways end in callGuarded, which
 * keeps one failing listener from stopping the others.
 */
#include "platform/core/EventDispatcher.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/value/ScriptError.h"

namespace platform {

const ClassInfo& EventDispatcher::staticClassInfo() {
  static ClassInfo info("EventDispatcher", &Object::staticClassInfo(), "events", false);
  static const bool built = [] {
    info.def<EventDispatcher>({"addEventListener"}, [](EventDispatcher& d, const Args& a) {
      d.addEventListener(arg(a, 0).toText(), arg(a, 1), arg(a, 2).toBool(), arg(a, 3).toInt32());
      return Value();
    }, 2, 5);
    info.def<EventDispatcher>({"removeEventListener"}, [](EventDispatcher& d, const Args& a) {
      d.removeEventListener(arg(a, 0).toText(), arg(a, 1), arg(a, 2).toBool());
      return Value();
    }, 2, 3);
    info.def<EventDispatcher>({"hasEventListener"}, [](EventDispatcher& d, const Args& a) {
      return d.hasEventListener(arg(a, 0).toText());
    }, 1, 1);
    info.def<EventDispatcher>({"willTrigger"}, [](EventDispatcher& d, const Args& a) {
      return d.willTrigger(arg(a, 0).toText());
    }, 1, 1);
    info.def<EventDispatcher>({"dispatchEvent"}, [](EventDispatcher& d, const Args& a) {
      auto e = arg(a, 0).as<Event>();
      if (!e) throw ScriptError("dispatchEvent needs an event.", ScriptError::Type::TypeError);
      return d.dispatchEvent(e);
    }, 1, 1);
    return true;
  }();
  (void)built;
  return info;
}

EventDispatcher::~EventDispatcher() {
  // The runtime may already be gone when the object dies. The raw pointer is passed because no
  // shared pointer to this object can be obtained in its destructor.
  if (Runtime* rt = Runtime::currentOrNull()) {
    for (const auto& [type, list] : listeners_)
      if (isBroadcastType(type)) rt->loop().leaveBroadcast(type, this);
  }
}

bool EventDispatcher::isBroadcastType(std::string_view type) {
  return type == events::kEnterFrame || type == events::kActivate || type == events::kDeactivate;
}

void EventDispatcher::addEventListener(std::string_view type, const Value& listener, bool useCapture, int priority) {
  auto fn = listener.as<Function>();
  if (!fn) throw ScriptError("addEventListener needs a function as listener.", ScriptError::Type::TypeError);
  auto& list = listeners_[std::string(type)];
  for (const auto& l : list)
    if (!l->removed && l->fn == fn && l->capture == useCapture) return;
  // Must be worked out before the insertion, since only the first listener of a broadcast type
  // enrols the object.
  const bool wasEmpty = std::none_of(list.begin(), list.end(), [](const auto& l) { return !l->removed; });
  auto entry = std::make_shared<Listener>(Listener{std::move(fn), useCapture, priority, nextSeq_++});
  // Higher priority first; equal priorities in registration order.
  auto pos = std::find_if(list.begin(), list.end(), [&](const auto& l) { return l->priority < priority; });
  list.insert(pos, std::move(entry));
  if (wasEmpty && isBroadcastType(type)) {
    Runtime* rt = Runtime::currentOrNull();
    // lock() gives null instead of throwing while no shared pointer owns the object, as in its
    // constructor; that case is traced below and not enrolled.
    auto self = std::dynamic_pointer_cast<EventDispatcher>(weak_from_this().lock());
    if (rt && self) rt->loop().joinBroadcast(std::string(type), self);
    else if (rt) rt->trace().write("EventDispatcher: an object not yet owned cannot listen for " + std::string(type));
  }
}

void EventDispatcher::removeEventListener(std::string_view type, const Value& listener, bool useCapture) {
  auto it = listeners_.find(std::string(type));
  if (it == listeners_.end()) return;
  const Object* target = listener.object();
  auto& list = it->second;
  for (auto& l : list)
    if (!l->removed && l->fn.get() == target && l->capture == useCapture) l->removed = true;
  list.erase(std::remove_if(list.begin(), list.end(), [](const auto& l) { return l->removed; }), list.end());
  if (list.empty()) {
    listeners_.erase(it);
    if (isBroadcastType(type))
      if (Runtime* rt = Runtime::currentOrNull()) rt->loop().leaveBroadcast(std::string(type), this);
  }
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
  auto it = listeners_.find(std::string(type));
  return it != listeners_.end() && !it->second.empty();
}

std::size_t EventDispatcher::listenerCount(std::string_view type) const {
  auto it = listeners_.find(std::string(type));
  return it == listeners_.end() ? 0 : it->second.size();
}

bool EventDispatcher::willTrigger(std::string_view type) const {
  for (const EventDispatcher* d = this; d; d = d->eventParent())
    if (d->hasEventListener(type)) return true;
  return false;
}

// Script errors and standard exceptions are traced and answered with false; anything else thrown
// passes through to the caller.
bool callGuarded(const Function& fn, const Args& args, std::string_view context) {
  try {
    fn.call(args);
    return true;
  } catch (const ScriptError& e) {
    if (Runtime* rt = Runtime::currentOrNull())
      rt->trace().write("Uncaught " + e.describe() + " (" + std::string(context) + ")");
  } catch (const std::exception& e) {
    if (Runtime* rt = Runtime::currentOrNull())
      rt->trace().write(std::string("Uncaught Error: ") + e.what() + " (" + std::string(context) + ")");
  }
  return false;
}

void EventDispatcher::invoke(Event& e, EventPhase phase, bool captureListeners) {
  auto it = listeners_.find(e.type());
  if (it == listeners_.end()) return;
  // The copy shares the entries but not the list, so a listener may add or remove others, or empty
  // the list, without upsetting the loop.
  const ListenerList snapshot = it->second;  // listeners added now wait for the next dispatch
  e.phase_ = phase;
  e.currentTarget_ = shared_from_this();
  const Value ev(std::static_pointer_cast<Event>(e.shared_from_this()));
  for (const auto& l : snapshot) {
    if (l->removed || l->capture != captureListeners) continue;
    callGuarded(*l->fn, {ev}, "listener of " + e.type());
    // stopPropagation alone lets the remaining listeners of this object finish; only the immediate
    // form ends the loop here.
    if (e.stoppedNow_) break;
  }
}

// The path runs from the nearest parent outwards, so capture walks it backwards and bubbling
// forwards. For a button in a panel on a stage the order is stage, panel, button, panel, stage.
// The target phase runs only the button's non-capture listeners, and a stop during capture keeps
// the event from reaching the button.
bool EventDispatcher::dispatchEvent(const std::shared_ptr<Event>& event) {
  if (!event) return false;
  // Hold the whole path while listeners run; they may detach things.
  std::vector<std::shared_ptr<Object>> path;
  for (const EventDispatcher* p = eventParent(); p; p = p->eventParent())
    path.push_back(const_cast<EventDispatcher*>(p)->shared_from_this());
  auto self = shared_from_this();
  event->target_ = self;
  // Clearing the stop flags lets an event that was stopped earlier be dispatched again.
  event->stopped_ = event->stoppedNow_ = false;
  for (auto it = path.rbegin(); it != path.rend() && !event->stopped_; ++it)
    static_cast<EventDispatcher&>(**it).invoke(*event, EventPhase::Capturing, true);
  if (!event->stopped_) invoke(*event, EventPhase::AtTarget, false);
  if (event->bubbles_)
    for (auto it = path.begin(); it != path.end() && !event->stopped_; ++it)
      static_cast<EventDispatcher&>(**it).invoke(*event, EventPhase::Bubbling, false);
  event->phase_ = EventPhase::None;
  event->currentTarget_.reset();
  return !event->prevented_;
}

// Sets this object as the target on each call and runs only its non-capture listeners.
void EventDispatcher::deliverBroadcast(const std::shared_ptr<Event>& event) {
  event->target_ = shared_from_this();
  invoke(*event, EventPhase::AtTarget, false);
  event->currentTarget_.reset();
}

}  // namespace platform
