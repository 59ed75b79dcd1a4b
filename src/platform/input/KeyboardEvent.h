#pragma once
// A key event: keyDown or keyUp, sent to the element that has the stage's focus (the
// stage itself when none has), bubbling. keyDown can be cancelled; the focused element's
// default action (typing in a text field) runs when it was not.

#include "platform/core/Event.h"
#include "platform/input/PointerEvent.h"

namespace platform {

namespace keys {
inline constexpr unsigned kBackspace = 8;
inline constexpr unsigned kTab = 9;
inline constexpr unsigned kEnter = 13;
inline constexpr unsigned kShift = 16;
inline constexpr unsigned kControl = 17;
inline constexpr unsigned kAlt = 18;
inline constexpr unsigned kEscape = 27;
inline constexpr unsigned kSpace = 32;
inline constexpr unsigned kEnd = 35;
inline constexpr unsigned kHome = 36;
inline constexpr unsigned kLeft = 37;
inline constexpr unsigned kUp = 38;
inline constexpr unsigned kRight = 39;
inline constexpr unsigned kDown = 40;
inline constexpr unsigned kDelete = 46;
inline constexpr unsigned kBack = 0x01000016;  // the device's back key
}  // namespace keys

class KeyboardEvent : public Event {
  PLATFORM_OBJECT(KeyboardEvent)
 public:
  KeyboardEvent(std::string type, unsigned keyCode, unsigned charCode, KeyModifiers keys = {})
      : Event(std::move(type), true, true), keyCode(keyCode), charCode(charCode), keys(keys) {}

  // The key code a character types with (letters as upper case, digits, space; 0 else).
  static unsigned keyCodeFor(char32_t c);

  unsigned keyCode;
  unsigned charCode;  // Unicode code point, 0 for keys that type nothing
  unsigned keyLocation = 0;
  KeyModifiers keys;
};

}  // namespace platform
