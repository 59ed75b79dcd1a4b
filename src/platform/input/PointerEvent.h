#pragma once
// What pointer and touch events share: the position on the stage, the position in the
// space of the element whose listeners run (localX, localY: computed for each current
// target, or the target outside a dispatch), the modifier keys and the related element
// (the one left or entered, for over/out events).

#include <memory>

#include "platform/core/Event.h"
#include "platform/display/Point.h"

namespace platform {

class InteractiveObject;

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

class PointerEvent : public Event {
  PLATFORM_OBJECT(PointerEvent)
 public:
  PointerEvent(std::string type, bool bubbles, Point stage, KeyModifiers keys = {})
      : Event(std::move(type), bubbles), stageX(stage.x), stageY(stage.y), keys(keys) {}

  Point local() const;
  std::shared_ptr<InteractiveObject> related() const { return relatedObject.lock(); }

  double stageX;
  double stageY;
  KeyModifiers keys;
  std::weak_ptr<InteractiveObject> relatedObject;
};

}  // namespace platform
