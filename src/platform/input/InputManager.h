#pragma once
// Input from the host into the display tree, one runtime service. The host reports raw
// pointer, touch and key events in stage pixels; each is dispatched at once (capture,
// target, bubble, ending at the stage) to the element PointerHitTest finds.
//
// Pointer: a press or release at a new position is preceded by a move there. Moves
//   change the element under the pointer: mouseOut (old), rollOut (old and its
//   ancestors that the new one does not share, innermost first), rollOver (the new one's
//   unshared ancestors, outermost first, then itself), mouseOver (new). A release on the
//   element that took the press sends click; a second click on the same element within
//   doubleClickMs, when it has doubleClickEnabled, is sent as doubleClick instead. A
//   release elsewhere sends releaseOutside to the pressed element. A press gives the
//   focus to the nearest element under it that accepts focus, or takes it away.
// Touch: with Multitouch's touchPoint mode, touchBegin / touchMove / touchEnd go to the
//   element under each point (touchOver/touchOut and their roll forms as the point
//   moves), and touchTap when a point ends on the element it began on. The first point
//   down is the primary one: in every mode it also drives the pointer (the touch event
//   first, then the pointer events).
// Keys: keyDown / keyUp to the stage's focus (the stage when none), then the focused
//   element's default action unless a listener prevented it.
//
// Listener failures are traced by the dispatch; nothing leaves an input call.

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "platform/display/Point.h"
#include "platform/input/Multitouch.h"
#include "platform/input/PointerEvent.h"

namespace platform {

class Runtime;
class Stage;
class DisplayObject;
class Event;

class InputManager {
 public:
  explicit InputManager(Runtime& rt);
  ~InputManager();
  InputManager(const InputManager&) = delete;
  InputManager& operator=(const InputManager&) = delete;

  // The runtime's input, made on first use.
  static InputManager& of(Runtime& rt);

  Multitouch& multitouch() { return *multitouch_; }
  const std::shared_ptr<Multitouch>& multitouchObject() const { return multitouch_; }
  double doubleClickMs = 500;

  // ---- pointer ----
  void pointerMove(double x, double y);
  void pointerDown(double x, double y);
  void pointerUp(double x, double y);
  void wheel(double x, double y, int delta);
  bool pointerIsDown() const noexcept { return buttonDown_; }

  // ---- touch ----
  void touchBegin(int id, double x, double y);
  void touchMove(int id, double x, double y);
  void touchEnd(int id, double x, double y);
  int touchesDown() const noexcept { return static_cast<int>(touches_.size()); }

  // ---- keys ----
  void setModifiers(KeyModifiers keys) noexcept { keys_ = keys; }
  void keyDown(unsigned keyCode, unsigned charCode = 0);
  void keyUp(unsigned keyCode, unsigned charCode = 0);
  // Each character of the UTF-8 text as a key down and up.
  void typeText(std::string_view utf8);

  // The element that takes the pointer at a stage point.
  std::shared_ptr<InteractiveObject> targetAt(double x, double y);

 private:
  struct Hover {
    std::weak_ptr<InteractiveObject> over;
  };
  struct Touch {
    Point at;
    std::weak_ptr<InteractiveObject> began;
    Hover hover;
    bool primary = false;
  };

  Stage& stage();
  void send(InteractiveObject& target, const std::shared_ptr<Event>& e);
  void sendMouse(InteractiveObject& target, const char* type, bool bubbles, int delta = 0);
  // Moves a hover to a new element, sending the out/over events of one family.
  void moveHover(Hover& h, InteractiveObject* now, const Point& at, bool touch, int id,
                 bool primary);
  void sendTouch(InteractiveObject& target, const char* type, bool bubbles, const Point& at, int id,
                 bool primary, InteractiveObject* related = nullptr);
  void focusOnPress(InteractiveObject* target);
  void sendKey(const char* type, unsigned keyCode, unsigned charCode);

  Runtime& rt_;
  std::shared_ptr<Multitouch> multitouch_;
  KeyModifiers keys_;
  Point pointer_;
  bool pointerKnown_ = false;
  bool buttonDown_ = false;
  Hover mouseHover_;
  std::weak_ptr<InteractiveObject> pressed_;
  std::weak_ptr<InteractiveObject> lastClick_;
  double lastClickAt_ = -1e18;
  std::map<int, Touch> touches_;
};

}  // namespace platform
