#pragma once
// A pointer event: mouseDown, mouseUp, mouseMove, mouseOver, mouseOut, rollOver, rollOut,
// click, doubleClick, mouseWheel (with `delta`), releaseOutside.

#include "platform/input/PointerEvent.h"

namespace platform {

class MouseEvent : public PointerEvent {
  PLATFORM_OBJECT(MouseEvent)
 public:
  MouseEvent(std::string type, bool bubbles, Point stage, KeyModifiers keys = {})
      : PointerEvent(std::move(type), bubbles, stage, keys) {}

  bool buttonDown = false;
  int delta = 0;
  int clickCount = 0;
};

}  // namespace platform
