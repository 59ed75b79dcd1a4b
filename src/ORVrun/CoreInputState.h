#pragma once
// What the core's input dispatch and frame loop keep, held by the runtime: one per run.

#include <memory>
#include <string>
#include <vector>

#include "ORVrun/InputRegistry.h"
#include "platform/value/Record.h"

namespace orv {

// The pointer in design units, with the tap-or-drag decision.
struct MouseRecord {
  double x = 0, y = 0;          // latest move or release
  double xInit = 0, yInit = 0;  // latest press
  double xMemo = 0, yMemo = 0;  // before the latest move
  bool click = false;           // from a press until it moved more than 20 units away
  bool down = false;            // between a press and its release
  bool move = false;            // moved more than 20 units since the press
};

struct CoreInputState {
  static CoreInputState& current();

  InputRegistry loop, down, up, move, touchBegin, touchMove, touchEnd;

  MouseRecord mouse;
  // Touch id (as text) to its record {x, y, id}, or to nothing once the touch ended.
  std::shared_ptr<platform::Record> listTouch = std::make_shared<platform::Record>();
  int numberTouch = 0;
  std::vector<std::string> listAllTouch;  // ids down, in the order they came down
  // Scenes opened so far: a scroll's drag ends with the scene it began on, also when the
  // release that left it never reached the scroll.
  int sceneOpenings = 0;

  // The pointer stands in for one touch (and the wheel for a second) until the first
  // real touch event.
  bool pointerEmulation = true;
  // The stage the core listens to, while it does.
  std::weak_ptr<platform::Object> stage;
  std::vector<std::pair<std::string, platform::Value>> stageListeners;
};

}  // namespace orv
