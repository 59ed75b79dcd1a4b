#pragma once
// The core's flags, states of the user interface (not guards between threads), and the
// name of the current scene. Held by the runtime: one per run.

#include <string>

namespace orv {

struct CoreFlags {
  static CoreFlags& current();

  bool isPaused = true;         // loop entries and input off
  bool isLocked = true;         // input off, overlay shown
  bool isWindowLocked = false;  // a window holds the lock
  bool isOpening = true;        // first display, until the splash has left
  bool sectionEnable = true;    // false while a window is open: scene changes refused
  bool isOpenAndActivated = false;
  std::string actualSceneName = "home";
};

}  // namespace orv
