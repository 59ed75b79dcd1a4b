#pragma once
// The header bar, as far as the core drives it: which header is open (home or inner), its
// self-hiding, the zoom button and the contest bar. Its own content comes with the bar.

#include <string>

#include "platform/value/Value.h"

namespace orv {

class ORVHeader {
 public:
  // The header clip, its parent, the home header `_Home`, the inner header `_Intern`, the
  // web view's strip and the inner header's numbered selector.
  static platform::Value& header();
  static platform::Value& parent();
  static platform::Value& home();
  static platform::Value& intern();
  static platform::Value& webview();
  static platform::Value& numero();
  // The mode last opened ("" before any).
  static std::string& actualMode();

  static void openMode(const std::string& scene = "home", bool transition = true,
                       const platform::Value& param = platform::Value(), bool titleOnly = false);
  static void setHide(bool state = true);
  // The header hides itself (setHide).
  static bool isHiding();
  static void displayZoom(bool state = true);
  static void displayScoreGame(bool state = true);
  static void defineEvent() {}
};

}  // namespace orv
