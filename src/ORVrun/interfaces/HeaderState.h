#pragma once
// What the header bar keeps, held by the runtime: one per run.

#include <string>

#include "ORVrun/interfaces/ORVHeader.h"
#include "platform/core/Runtime.h"

namespace orv {

struct HeaderState {
  static HeaderState& current() { return platform::Runtime::current().get<HeaderState>(); }

  platform::Value header = platform::Value::null(), parent = platform::Value::null(),
                  home = platform::Value::null(), intern = platform::Value::null(),
                  webview = platform::Value::null(), numero = platform::Value::null(),
                  homeTitle = platform::Value::null();
  platform::Value actualHeader = platform::Value::null();
  std::string actualMode;
  bool isOpen = true;
  bool isButtonEnabled = true;
  bool isBookmarkMode = false;
  ORVHeader::TextScroll valueText;
  ORVHeader::HideState valueHide;
  // The profile line is shown (displayScoreUser).
  bool isProfilShown = false;
  // The title mask's place between the return and home buttons (width < 0: not read yet).
  double titleMaskX = 0, titleMaskWidth = -1;
};

}  // namespace orv
