#pragma once
// Listeners by event type, with capture flag and priority. Dispatch runs capture, target
// and bubble phases along eventParent(), which the display tree provides.
//
// Rules while dispatching: the listeners of each object are taken as they stand when the
// object's turn begins; a listener removed before its turn does not run; one added during
// the dispatch runs from the next dispatch on. A failure raised by a listener is traced to
// the runtime's debug output and the next listener runs.
//
// Broadcast events (the frame event, activate, deactivate) reach every object listening
// for them, shown or not, in the order the objects began to listen.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Event.h"
#include "platform/value/Function.h"

namespace platform {

class EventDispatcher : public Object {
  PLATFORM_OBJECT(EventDispatcher)
 public:
  EventDispatcher() = default;
  ~EventDispatcher() override;

  // The listener must be a function; anything else raises a script error.
  void addEventListener(std::string_view type, const Value& listener, bool useCapture = false,
                        int priority = 0);
  void removeEventListener(std::string_view type, const Value& listener, bool useCapture = false);
  bool hasEventListener(std::string_view type) const;
  // True when this object or an ancestor listens for the type.
  bool willTrigger(std::string_view type) const;
  // Answers false when a listener prevented the default action.
  bool dispatchEvent(const std::shared_ptr<Event>& event);
  bool dispatch(std::string_view type) { return dispatchEvent(std::make_shared<Event>(std::string(type))); }
  std::size_t listenerCount(std::string_view type) const;

  // Whether an event type is broadcast to every listening object.
  static bool isBroadcastType(std::string_view type);

  // The parent for capture and bubble phases; none by default.
  virtual EventDispatcher* eventParent() const { return nullptr; }

  // Runs this object's listeners for a broadcast event (called by the main loop).
  void deliverBroadcast(const std::shared_ptr<Event>& event);

 private:
  struct Listener {
    std::shared_ptr<Function> fn;
    bool capture;
    int priority;
    std::uint64_t seq;
    bool removed = false;
  };
  using ListenerList = std::vector<std::shared_ptr<Listener>>;

  void invoke(Event& e, EventPhase phase, bool captureListeners);
  std::unordered_map<std::string, ListenerList> listeners_;
  std::uint64_t nextSeq_ = 0;
};

// Calls a function with one argument, catching and tracing a failure; true when it ran.
bool callGuarded(const Function& fn, const Args& args, std::string_view context);

}  // namespace platform
