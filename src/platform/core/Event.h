#pragma once
// Events of the runtime: a type, a target and a current target, a phase, and the
// propagation switches. Kinds that carry more (progress, errors, text, timers) are here;
// pointer, touch and key events live with the display tree.

#include <memory>
#include <string>

#include "platform/value/Object.h"

namespace platform {

namespace events {
// Runtime event names.
inline constexpr const char* kEnterFrame = "enterFrame";
inline constexpr const char* kActivate = "activate";
inline constexpr const char* kDeactivate = "deactivate";
inline constexpr const char* kComplete = "complete";
inline constexpr const char* kIoError = "ioError";
inline constexpr const char* kProgress = "progress";
inline constexpr const char* kOpen = "open";
inline constexpr const char* kHttpStatus = "httpStatus";
inline constexpr const char* kSoundComplete = "soundComplete";
inline constexpr const char* kTimer = "timer";
inline constexpr const char* kTimerComplete = "timerComplete";
inline constexpr const char* kChange = "change";
inline constexpr const char* kLink = "link";
inline constexpr const char* kSelect = "select";
inline constexpr const char* kConnect = "connect";
inline constexpr const char* kData = "data";
inline constexpr const char* kUploadCompleteData = "uploadCompleteData";
inline constexpr const char* kStatus = "status";
}  // namespace events

enum class EventPhase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

class EventDispatcher;

class Event : public Object {
  PLATFORM_OBJECT(Event)
 public:
  explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
      : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}

  const std::string& type() const noexcept { return type_; }
  bool bubbles() const noexcept { return bubbles_; }
  bool cancelable() const noexcept { return cancelable_; }
  EventPhase phase() const noexcept { return phase_; }
  const ObjectPtr& target() const noexcept { return target_; }
  const ObjectPtr& currentTarget() const noexcept { return currentTarget_; }

  void stopPropagation() noexcept { stopped_ = true; }
  void stopImmediatePropagation() noexcept { stopped_ = stoppedNow_ = true; }
  void preventDefault() noexcept {
    if (cancelable_) prevented_ = true;
  }
  bool isDefaultPrevented() const noexcept { return prevented_; }
  bool propagationStopped() const noexcept { return stopped_; }
  bool immediateStopped() const noexcept { return stoppedNow_; }

  std::string toText() const override;

 private:
  friend class EventDispatcher;
  std::string type_;
  bool bubbles_;
  bool cancelable_;
  bool stopped_ = false;
  bool stoppedNow_ = false;
  bool prevented_ = false;
  EventPhase phase_ = EventPhase::None;
  ObjectPtr target_;
  ObjectPtr currentTarget_;
};

// Progress of a load: bytes received and the announced total (0 when unknown).
class ProgressEvent : public Event {
  PLATFORM_OBJECT(ProgressEvent)
 public:
  ProgressEvent(std::string type, double loaded, double total)
      : Event(std::move(type)), bytesLoaded(loaded), bytesTotal(total) {}
  double bytesLoaded;
  double bytesTotal;
};

// A failure report (I/O error, security error...), with a message and a code.
class ErrorEvent : public Event {
  PLATFORM_OBJECT(ErrorEvent)
 public:
  ErrorEvent(std::string type, std::string text, int errorId = 0)
      : Event(std::move(type)), text(std::move(text)), errorId(errorId) {}
  std::string text;
  int errorId;
};

// An event carrying a text: a link activated in a text field, data received.
class TextEvent : public Event {
  PLATFORM_OBJECT(TextEvent)
 public:
  TextEvent(std::string type, std::string text, bool bubbles = false)
      : Event(std::move(type), bubbles), text(std::move(text)) {}
  std::string text;
};

// An HTTP status report of a request.
class StatusEvent : public Event {
  PLATFORM_OBJECT(StatusEvent)
 public:
  StatusEvent(std::string type, int status) : Event(std::move(type)), status(status) {}
  int status;
};

}  // namespace platform
