#pragma once
// The search scene: its constants and the scene template; its content comes with the
// screen itself.

#include "ORVrun/scenes/ScreenSkeleton.h"

namespace orv {

class ORVSearch : public ScreenSkeleton {
  PLATFORM_OBJECT(ORVSearch)
 public:
  std::string name() const override { return "search"; }
  std::string classSection() const override { return "SectionSearch"; }
  // The next search is by step code (true) or by words; the screen rebuilt for it
  // (ORVSearch_Least.cpp until the screen comes).
  static bool& isCode();
  static void refresh();
  // The screen is opened again by the header's return (ORVSearch_BarsLeast.cpp until the
  // screen comes).
  static bool& isOpenFromReturn();

 protected:
  std::string traceLabel() const override { return "> SEARCH"; }
};

}  // namespace orv
