/*
 * Exposes the event classes to scripts by registering getters and methods under their script
 * names. Each class info names its parent's, with Event at the base of the four specialised kinds.
 * The propagation methods only set flags on the event; the dispatcher reads them between listeners
 * and between objects.
 */
#include "platform/core/Event.h"

namespace platform {

const ClassInfo& Event::staticClassInfo() {
  static ClassInfo info("Event", &Object::staticClassInfo(), "events", false);
  static const bool built = [] {
    info.prop<Event>("type", [](Event& e) { return e.type(); });
    info.prop<Event>("bubbles", [](Event& e) { return e.bubbles(); });
    info.prop<Event>("cancelable", [](Event& e) { return e.cancelable(); });
    // Scripts see the phase as a number: 0 outside a dispatch, 1 capturing, 2 at target, 3
    // bubbling.
    info.prop<Event>("eventPhase", [](Event& e) { return static_cast<int>(e.phase()); });
    info.prop<Event>("target", [](Event& e) { return Value(e.target()); });
    info.prop<Event>("currentTarget", [](Event& e) { return Value(e.currentTarget()); });
    info.def<Event>({"stopPropagation"}, [](Event& e, const Args&) { e.stopPropagation(); return Value(); }, 0, 0);
    info.def<Event>({"stopImmediatePropagation"}, [](Event& e, const Args&) { e.stopImmediatePropagation(); return Value(); }, 0, 0);
    // Has an effect only on a cancelable event; on others isDefaultPrevented stays false.
    info.def<Event>({"preventDefault"}, [](Event& e, const Args&) { e.preventDefault(); return Value(); }, 0, 0);
    info.def<Event>({"isDefaultPrevented"}, [](Event& e, const Args&) { return e.isDefaultPrevented(); }, 0, 0);
    return true;
  }();
  (void)built;
  return info;
}

// Gives for instance [Event type="open" bubbles=false cancelable=false]. The subclasses here
// inherit it, so their own fields, such as the byte counts, do not appear.
std::string Event::toText() const {
  return "[" + className() + " type=\"" + type_ + "\" bubbles=" + (bubbles_ ? "true" : "false") +
         " cancelable=" + (cancelable_ ? "true" : "false") + "]";
}

const ClassInfo& ProgressEvent::staticClassInfo() {
  static ClassInfo info("ProgressEvent", &Event::staticClassInfo(), "events", false);
  static const bool built = [] {
    info.prop<ProgressEvent>("bytesLoaded", [](ProgressEvent& e) { return e.bytesLoaded; });
    info.prop<ProgressEvent>("bytesTotal", [](ProgressEvent& e) { return e.bytesTotal; });
    return true;
  }();
  (void)built;
  return info;
}

const ClassInfo& ErrorEvent::staticClassInfo() {
  static ClassInfo info("ErrorEvent", &Event::staticClassInfo(), "events", false);
  static const bool built = [] {
    info.prop<ErrorEvent>("text", [](ErrorEvent& e) { return e.text; });
    // The script name ends in "ID" while the C++ field is errorId.
    info.prop<ErrorEvent>("errorID", [](ErrorEvent& e) { return e.errorId; });
    return true;
  }();
  (void)built;
  return info;
}

const ClassInfo& TextEvent::staticClassInfo() {
  static ClassInfo info("TextEvent", &Event::staticClassInfo(), "events", false);
  static const bool built = [] {
    info.prop<TextEvent>("text", [](TextEvent& e) { return e.text; });
    return true;
  }();
  (void)built;
  return info;
}

const ClassInfo& StatusEvent::staticClassInfo() {
  // Scripts know this class as HTTPStatusEvent, not by its C++ name.
  static ClassInfo info("HTTPStatusEvent", &Event::staticClassInfo(), "events", false);
  static const bool built = [] {
    info.prop<StatusEvent>("status", [](StatusEvent& e) { return e.status; });
    return true;
  }();
  (void)built;
  return info;
}

}  // namespace platform
