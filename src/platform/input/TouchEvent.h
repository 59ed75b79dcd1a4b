#pragma once
// A touch point event: touchBegin, touchMove, touchEnd, touchOver, touchOut,
// touchRollOver, touchRollOut, touchTap; with the point's id and whether it is the primary
// point (the first one down, which also drives the pointer events).

#include "platform/input/PointerEvent.h"

namespace platform {

class TouchEvent : public PointerEvent {
  PLATFORM_OBJECT(TouchEvent)
 public:
  TouchEvent(std::string type, bool bubbles, Point stage, int touchPointID, bool isPrimary,
             KeyModifiers keys = {})
      : PointerEvent(std::move(type), bubbles, stage, keys),
        touchPointID(touchPointID),
        isPrimaryTouchPoint(isPrimary) {}

  int touchPointID;
  bool isPrimaryTouchPoint;
  double pressure = 1;
  double sizeX = 1;
  double sizeY = 1;
};

}  // namespace platform
